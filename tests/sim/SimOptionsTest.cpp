// The option parser that the tool and the panel share.

#include <gtest/gtest.h>

#include "sim/SimOptions.h"

namespace {

using sim::SimOptions;

// One case of the accepted-arguments test: the argument list, a predicate over the parsed options,
// and the label shown when it fails.
struct AcceptedCase {
    std::vector<std::string> args;
    std::function<bool(const SimOptions&)> holds;
    const char* what;
};

TEST(SimOptions, AcceptedArgumentsSetTheirFields) {
    // Each case starts from default options, so a predicate checks only what its arguments set;
    // "--battery 1.5" alone must still give a resistance of 0.1 ohm.
    const AcceptedCase cases[] = {
        {{},
         [](const SimOptions& o) {
             return o.line == sim::LineSettings{} && o.replyLatencyMs == 5 && o.loadOhms == 10.0 &&
                    o.faults == sim::FaultSettings{};
         },
         "defaults"},
        {{"--baud", "19200"}, [](const SimOptions& o) { return o.line.baud == 19200; }, "baud"},
        {{"--baud=115200"},
         [](const SimOptions& o) { return o.line.baud == 115200; },
         "name=value"},
        {{"--format", "7e2"},
         [](const SimOptions& o) {
             // The lower-case "7e2" must still yield seven data bits, parity 'E' and two stop
             // bits.
             return o.line.dataBits == 7 && o.line.parity == 'E' && o.line.stopBits == 2;
         },
         "format, any case"},
        {{"--latency", "0"}, [](const SimOptions& o) { return o.replyLatencyMs == 0; }, "latency"},
        {{"--load", "2.5"}, [](const SimOptions& o) { return o.loadOhms == 2.5; }, "load"},
        {{"--noise", "0.01", "--seed", "42"},
         [](const SimOptions& o) { return o.noise == 0.01 && o.seed == 42u; },
         "noise and seed"},
        {{"--link", "/tmp/x"}, [](const SimOptions& o) { return o.linkPath == "/tmp/x"; }, "link"},
        {{"--battery", "1.5"},
         [](const SimOptions& o) { return o.batteryAh == 1.5 && o.batteryOhms == 0.1; },
         "battery"},
        {{"--battery=0.002,0.2"},
         [](const SimOptions& o) { return o.batteryAh == 0.002 && o.batteryOhms == 0.2; },
         "battery with resistance"},
        {{"--silent", "--split", "--garble", "--twice", "--flaky"},
         [](const SimOptions& o) {
             // Each switch takes no value and sets only its own flag; all five are given together
             // here.
             return o.faults.silent && o.faults.split && o.faults.garble && o.faults.twice &&
                    o.faults.flaky;
         },
         "switches"},
        {{"--late", "250", "--drop-after", "3"},
         [](const SimOptions& o) {
             return o.faults.lateMs == 250 && o.faults.dropAfterCommands == 3;
         },
         "valued faults"},
    };
    for (const AcceptedCase& c : cases) {
        SimOptions options;
        std::string error;
        // The error text is printed next to the label, so a rejected case shows the parser's
        // reason.
        EXPECT_TRUE(sim::parseSimArguments(c.args, options, &error)) << c.what << ": " << error;
        EXPECT_TRUE(c.holds(options)) << c.what;
    }
}

// Each case must fail and its error text must contain the given fragment, mostly the option's
// name; bad, missing or negative values, a value on a switch, an unknown option and a stray
// positional argument are all covered.
TEST(SimOptions, RejectedArgumentsSayWhatIsWrong) {
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--baud", "9601"}, "--baud"},       {{"--baud"}, "needs a value"},
        {{"--format", "9N1"}, "--format"},    {{"--format", "8X1"}, "--format"},
        {{"--latency", "-1"}, "--latency"},   {{"--latency", "5ms"}, "--latency"},
        {{"--load", "0"}, "--load"},          {{"--load", "nan"}, "--load"},
        {{"--noise", "0.6"}, "--noise"},      {{"--seed", "-3"}, "--seed"},
        {{"--silent=yes"}, "takes no value"}, {{"--bogus"}, "unknown option --bogus"},
        {{"stray"}, "unexpected argument"},   {{"--link="}, "--link"},
        {{"--battery", "0"}, "--battery"},    {{"--battery", "1,"}, "--battery"},
        {{"--battery", "1,-2"}, "--battery"}, {{"--battery", "1;2"}, "--battery"},
    };
    for (const auto& c : cases) {
        SimOptions options;
        std::string error;
        // Every case has at least one argument, so its first one serves as the label.
        EXPECT_FALSE(sim::parseSimArguments(c.args, options, &error)) << c.args.front();
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.args.front() << ": " << error;
    }
}

// For each entry of the option table, the help text must contain "--" and its name, followed by a
// space and the value name when the option takes a value.
TEST(SimOptions, HelpListsEveryOptionWithItsValue) {
    const std::string help = sim::simOptionsHelp();
    for (const sim::SimOptionInfo& option : sim::simOptionTable()) {
        std::string spelled = "--" + std::string(option.name);
        if (option.valueName != nullptr) {
            spelled += " " + std::string(option.valueName);
        }
        EXPECT_NE(help.find(spelled), std::string::npos) << spelled;
    }
}

}  // namespace
