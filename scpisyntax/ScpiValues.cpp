/*
 * Reads parameter texts and formats answers without the locale. sameWord compares text
 * case-insensitively to an upper-case word. parseDecimal wraps std::from_chars after withoutPlus.
 * parseNumeric first tries the MINimum, MAXimum and DEFault keywords through HeaderPattern, then
 * reads a finite decimal. formatFixed3 and formatSigned give the fixed answer forms.
 */
#include "scpisyntax/ScpiValues.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "scpisyntax/ScpiLine.h"

namespace scpisyntax {
namespace {

// Only text is upper-cased, so upperWord must already be upper case.
bool sameWord(std::string_view text, std::string_view upperWord) {
    if (text.size() != upperWord.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != upperWord[i]) {
            return false;
        }
    }
    return true;
}

// std::from_chars accepts a leading '-' but not '+', so one '+' is stripped here. A lone "+"
// becomes empty and is refused.
std::string_view withoutPlus(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            return {};  // a doubled sign is no number
        }
    }
    return text;
}

// The whole text as one number of the given type, with an optional sign.
template <typename Number>
std::optional<Number> parseDecimal(std::string_view text) {
    const std::string_view digits = withoutPlus(text);
    if (digits.empty()) {
        return std::nullopt;
    }
    Number value{};
    const char* end = digits.data() + digits.size();
    // from_chars skips no blanks, and ptr != end refuses trailing characters, so " 5" and "5V" are
    // no numbers. A long that is out of range gives an error code and so nothing.
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<bool> parseOnOff(std::string_view text) {
    // "1" and "0" are compared exactly, so "01" and "+1" are neither.
    if (sameWord(text, "ON") || text == "1") {
        return true;
    }
    if (sameWord(text, "OFF") || text == "0") {
        return false;
    }
    return std::nullopt;
}

std::optional<double> parseNumberKeyword(std::string_view text, const NumberKeywords& keywords) {
    // Built once, on the first call, and shared by every later call.
    static const HeaderPattern minWord("MINimum");
    static const HeaderPattern maxWord("MAXimum");
    static const HeaderPattern defWord("DEFault");
    if (text.empty() || text.find(':') != std::string_view::npos) {
        return std::nullopt;
    }
    // Each pattern accepts exactly the short or the long form in any case: "min" and "MINIMUM"
    // match, "MINI" does not.
    if (minWord.matches(text)) {
        return keywords.min;
    }
    if (maxWord.matches(text)) {
        return keywords.max;
    }
    if (defWord.matches(text)) {
        return keywords.def;
    }
    return std::nullopt;
}

std::optional<double> parseNumeric(std::string_view text, const NumberKeywords& keywords) {
    // Keywords are tried first, so "MAX" never reaches from_chars.
    if (const std::optional<double> keyword = parseNumberKeyword(text, keywords)) {
        return keyword;
    }
    const std::optional<double> value = parseDecimal<double>(text);
    // from_chars for double also reads "inf" and "nan", which isfinite turns away.
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<long> parseWholeNumber(std::string_view text) {
    return parseDecimal<long>(text);
}

std::string formatFixed3(double value) {
    // Round first so that a tiny negative value does not print as -0.000.
    double rounded = std::round(value * 1000.0) / 1000.0;
    // A tiny negative such as -0.0004 rounds to -0.0, which compares equal to 0; assigning 0 drops
    // the sign.
    if (rounded == 0) {
        rounded = 0;
    }
    std::array<char, 64> buffer{};
    // 12.3456 rounds to 12.346 and prints as "12.346"; 5 prints as "5.000".
    const auto [ptr, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded,
                                         std::chars_format::fixed, 3);
    if (ec != std::errc()) {
        return "0.000";  // only for values beyond 1e60, which no setting can reach
    }
    return {buffer.data(), ptr};
}

std::string formatSigned(long value) {
    // to_string writes the minus itself, so only non-negative values get '+': 3 gives "+3", 0
    // gives "+0", -2 gives "-2".
    return (value >= 0 ? "+" : "") + std::to_string(value);
}

}  // namespace scpisyntax
