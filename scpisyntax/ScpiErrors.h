/*
 * Constant code and text pairs for standard SCPI errors; ErrorQueue copies them into its ScpiError
 * entries for an empty pop or a full push.
 */
#pragma once
// The standard SCPI errors that the simulated instrument and the panel's automation port
// report, as ":SYST:ERR?" gives them: code and text.

namespace scpisyntax {

// A plain aggregate pointing at a string literal, so each constant is usable in constant
// expressions and is copied into a std::string only when queued.
struct ScpiErrorCode {
    int code;
    const char* message;
};

// clang-format off
inline constexpr ScpiErrorCode kNoError               {   0, "No error"};
// The codes are negative as SCPI numbers them; only kNoError is 0.
inline constexpr ScpiErrorCode kDataTypeError         {-104, "Data type error"};
inline constexpr ScpiErrorCode kParameterNotAllowed   {-108, "Parameter not allowed"};
inline constexpr ScpiErrorCode kMissingParameter      {-109, "Missing parameter"};
inline constexpr ScpiErrorCode kUndefinedHeader       {-113, "Undefined header"};
inline constexpr ScpiErrorCode kNumericDataError      {-120, "Numeric data error"};
inline constexpr ScpiErrorCode kExecutionError        {-200, "Execution error"};
inline constexpr ScpiErrorCode kCommandProtected      {-203, "Command protected"};
inline constexpr ScpiErrorCode kSettingsConflict      {-221, "Settings conflict"};
inline constexpr ScpiErrorCode kDataOutOfRange        {-222, "Data out of range"};
inline constexpr ScpiErrorCode kTooMuchData           {-223, "Too much data"};
inline constexpr ScpiErrorCode kIllegalParameterValue {-224, "Illegal parameter value"};
inline constexpr ScpiErrorCode kDataStale             {-230, "Data corrupt or stale"};
// ErrorQueue::push writes this into the last slot of a full queue.
inline constexpr ScpiErrorCode kQueueOverflow         {-350, "Queue overflow"};
inline constexpr ScpiErrorCode kInputBufferOverrun    {-363, "Input buffer overrun"};
// clang-format on

}  // namespace scpisyntax
