#pragma once
// What the recorder tests share: a scratch folder, a publisher on a virtual clock fed the
// way the dispatcher feeds it, and the file read back.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "session/LinkHealth.h"
#include "session/MeasurementSamples.h"

// A folder of its own under /tmp, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = "/tmp/recording-test-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool Made() const { return !path_.empty(); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// One polling cycle as the dispatcher publishes it, 100 ms per reply.
inline void PublishCycle(samples::SamplePublisher& publisher, platform::VirtualClock& clock,
                         double volts, double amps) {
    using samples::Quantity;
    const auto reply = [&](Quantity quantity, double value) {
        clock.advance(100);
        publisher.Publish(quantity, value);
    };
    reply(Quantity::OutputOn, 1);
    reply(Quantity::OcpTripped, 0);
    reply(Quantity::OvpTripped, 0);
    reply(Quantity::Voltage, volts);
    reply(Quantity::Current, amps);
    reply(Quantity::Power, static_cast<float>(volts * amps));
    publisher.CycleComplete();
}
