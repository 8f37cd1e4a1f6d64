/*
 * Turns the instrument's reply bytes into values: small text checks, decimal and integer parsing,
 * field splitting, and readers for particular replies built on them. ParseNumberReply and
 * ParseApplyReply go through ParseDecimal, which checks the syntax with IsDecimalSyntax before
 * std::from_chars converts it. The status and memory readers trim characters and hand the rest to
 * ParseInteger. A reply that cannot be read gives an empty optional, never an exception.
 */
#include "session/ReplyParsing.h"

#include <charconv>
#include <limits>

#include "ProgramInfo.h"

#include "session/ReplyForms.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Codes 1 to 32 separate fields; compare as unsigned so bytes above 127 are not blanks.
bool IsSeparatorByte(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

// Returns the first index at or after at that holds no digit, or text.size(); an at already past
// the end comes back unchanged.
std::size_t SkipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
    }
    return at;
}

// True when text is [sign] digits [. digits] [e [sign] digits] with at least one mantissa digit.
bool IsDecimalSyntax(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    const std::size_t intStart = at;
    at = SkipDigits(text, at);
    // Integer and fraction digits count together, so ".5" and "5." pass while "." alone or a bare
    // sign fail.
    std::size_t mantissaDigits = at - intStart;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fracStart = ++at;
        at = SkipDigits(text, at);
        mantissaDigits += at - fracStart;
    }
    if (mantissaDigits == 0) {
        return false;
    }
    // An exponent marker needs at least one digit after its optional sign: "1e" and "1e+" fail.
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        const std::size_t expStart = at;
        at = SkipDigits(text, at);
        if (at == expStart) {
            return false;
        }
    }
    // Any byte left over fails the whole text, a line feed or blank included: "1.5\n" is not a
    // decimal.
    return at == text.size();
}

// One hexadecimal digit of either case as 0 to 15, e.g. 'c' gives 12; any other character gives
// nullopt.
std::optional<int> HexDigitValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

}  // namespace

// The comparison is exact, so "ON\r\n" or "ON" without its line feed reads as off.
bool IsOnReply(std::string_view reply) {
    return reply == "ON\n";
}

std::optional<float> ParseDecimal(std::string_view text) {
    if (!IsDecimalSyntax(text)) {
        return std::nullopt;
    }
    // from_chars takes no leading '+'; the syntax check already accepted it.
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    float value = 0;
    // "1e50" passes the syntax check but does not fit a float, so from_chars reports
    // result_out_of_range here.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;  // out of a float's range
    }
    return value;
}

std::optional<float> ParseNumberReply(std::string_view reply) {
    // Strips any mix of trailing line feeds and carriage returns, e.g. "12.345\r\n" gives
    // "12.345"; leading blanks stay and make ParseDecimal fail.
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) {
        reply.remove_suffix(1);
    }
    return ParseDecimal(reply);
}

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    std::size_t at = 0;
    // Only spaces are skipped, and only before the sign; trailing blanks are not, so "12 " fails.
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    int base = 10;
    // The sign comes before the prefix: "-$1F" gives -31, while "$-1F" fails on the '-' digit.
    if (at < text.size() && (text[at] == '$' || text[at] == 'x' || text[at] == 'X')) {
        base = 16;
        ++at;
    } else if (at + 1 < text.size() && text[at] == '0' &&
               (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    // Nothing left after the sign or prefix ("", "-", "0x") is not a number.
    if (at == text.size()) {
        return std::nullopt;
    }
    // Accumulate the magnitude in 64 bits; the limit allows -2147483648.
    const std::int64_t limit =
        static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        const auto digit =
            base == 16 ? HexDigitValue(text[at])
                       : (IsDigit(text[at]) ? std::optional<int>(text[at] - '0') : std::nullopt);
        if (!digit) {
            return std::nullopt;
        }
        // The limit is checked after every digit, so the 64-bit magnitude cannot overflow;
        // "2147483648" passes only with a leading '-'.
        magnitude = magnitude * base + *digit;
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    // Negating in 64 bits before the cast lets -2147483648 come out exactly.
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::vector<std::string> SplitReplyFields(std::string_view reply) {
    if (const auto nul = reply.find('\0'); nul != std::string_view::npos) {
        reply = reply.substr(0, nul);
    }
    std::vector<std::string> fields;
    std::size_t at = 0;
    // The lambda moves the shared at, so each call continues where the field loop stopped.
    const auto skipSeparators = [&] {
        while (at < reply.size() && IsSeparatorByte(reply[at])) {
            ++at;
        }
    };
    skipSeparators();
    while (at < reply.size()) {
        std::string field;
        // The opening quote is skipped, a doubled quote gives one, e.g. "a""b" in quotes becomes
        // a"b; without a closing quote the field takes the rest of the reply, and text right after
        // a closing quote starts a new field.
        if (reply[at] == '"') {
            ++at;
            while (at < reply.size()) {
                if (reply[at] == '"') {
                    if (at + 1 < reply.size() && reply[at + 1] == '"') {
                        field.push_back('"');
                        at += 2;
                        continue;
                    }
                    ++at;  // the closing quote
                    break;
                }
                field.push_back(reply[at++]);
            }
        } else {
            // An unquoted field stops at a comma or separator byte; a quote inside it is kept as
            // written.
            while (at < reply.size() && reply[at] != ',' && !IsSeparatorByte(reply[at])) {
                field.push_back(reply[at++]);
            }
        }
        fields.push_back(std::move(field));
        skipSeparators();
        // One comma is taken per field, so "a,,b" gives "a", "" and "b", and a leading comma gives
        // an empty first field.
        if (at < reply.size() && reply[at] == ',') {
            // Only a comma as the very last byte adds the empty field: "1,2," gives three fields,
            // but "1,2,\n" gives two because the line feed follows the comma.
            if (at + 1 == reply.size()) {
                fields.emplace_back();  // a trailing comma ends with an empty field
            }
            ++at;
            skipSeparators();
        }
    }
    return fields;
}

std::optional<SetPoints> ParseApplyReply(std::string_view reply) {
    const auto fields = SplitReplyFields(reply);
    // "12.000,1.500\n" splits into two fields, the line feed being a separator, and gives 12 and
    // 1.5.
    if (fields.size() != 2) {
        return std::nullopt;
    }
    const auto voltage = ParseDecimal(fields[0]);
    const auto current = ParseDecimal(fields[1]);
    if (!voltage || !current) {
        return std::nullopt;
    }
    return SetPoints{*voltage, *current};
}

std::optional<std::int32_t> ParseOperationStatusReply(std::string_view reply) {
    // Fewer than two bytes would leave substr a negative length; exactly two leave an empty middle
    // that ParseInteger rejects.
    if (reply.size() < 2) {
        return std::nullopt;
    }
    return ParseInteger(reply.substr(1, reply.size() - 2));
}

std::optional<std::int32_t> ParseMemoryReply(std::string_view reply) {
    // The empty check keeps size() - 1 from wrapping; "3\n" becomes "3".
    if (reply.empty()) {
        return std::nullopt;
    }
    return ParseInteger(reply.substr(0, reply.size() - 1));
}

// "%3f" is a width of 3 with the default six decimals, so limits of 30 and 5 give
// "30.000V,5.000000A" after the program name.
QString LimitsCaption(double voltageMax, double currentMax) {
    // QString::asprintf formats numbers in the C locale.
    return QString::asprintf("%s      %.3fV,%3fA", kProgramName, voltageMax, currentMax);
}

bool IsLowRangeReply(std::string_view reply) {
    return OneLineText(reply) == std::string_view("LOW");
}
