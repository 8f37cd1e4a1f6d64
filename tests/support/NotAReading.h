#pragma once
// What may reach a history for a measurement the instrument could not make: nothing (the
// dispatcher published no value), or a value that is not a reading (the instrument's
// overload and not-a-number codes as a float parsed them, anything infinite or not a
// number). The recorder and the trend are each tested against all of them.

#include <cstdlib>
#include <limits>
#include <optional>

namespace test_support {

struct NotAReading {
    const char* name;
    std::optional<double> value;  // none: not published at all
};

inline const NotAReading kNotReadings[] = {
    {"not published", std::nullopt},
    {"overload 9.9E+37", 9.9e37f},
    {"not a number 9.91E+37", 9.91e37f},
    {"negative overload -9.9E+37", -9.9e37f},
    {"infinity", std::numeric_limits<double>::infinity()},
    {"nan", std::numeric_limits<double>::quiet_NaN()},
    {"1e400, parsed", std::strtod("1e400", nullptr)},
};

}  // namespace test_support
