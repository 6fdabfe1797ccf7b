/*
 * Turns the text of one settings value into a 32-bit integer or a boolean. ParseIniInteger strips
 * prefix, blanks and sign, then hands the rest to Digits with a base and an upper limit. Digits
 * gets each character's worth from DigitValue, and a nullopt from either ends as the caller's
 * default.
 */
#include "settings/ini_integer.h"

#include <optional>

namespace orvenda {

namespace {

std::optional<int> DigitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    // Letters are valued before the base is known to allow them, so 'a' in decimal gives 10 and is
    // refused here.
    if (v < 0 || v >= base)
        return std::nullopt;
    return v;
}

// Digits of text from pos to its end; nullopt when there are none, a character is not a
// digit, or the value exceeds limit.
std::optional<std::uint64_t> Digits(const std::string& text, std::size_t pos, int base,
                                    std::uint64_t limit) {
    if (pos >= text.size())
        return std::nullopt;
    std::uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const auto digit = DigitValue(text[pos], base);
        if (!digit)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(*digit);
        // Checking after each digit keeps value within limit, which is below 2^32 for both
        // callers, so the next multiplication cannot overflow 64 bits however long the text is.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

} // namespace

std::int32_t ParseIniInteger(const std::string& input, std::int32_t def) {
    std::string text = input;
    // Only at the very start of the text: "-0x1F" keeps its "0x", is read as decimal and gives def
    // at the 'x'. "0x" alone is too short and ends the same way.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.replace(0, 2, 1, '$'); // "0x1F" reads as "$1F"

    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    if (pos < text.size() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X')) {
        const auto value = Digits(text, pos + 1, 16, 0xFFFF'FFFFull);
        if (!value)
            return def;
        auto pattern = static_cast<std::uint32_t>(*value);
        // Unsigned negation wraps, so "-$1" becomes FFFFFFFF and is returned as -1.
        if (negative)
            pattern = 0u - pattern;
        return static_cast<std::int32_t>(pattern);
    }

    // The negative range reaches one further, so "-2147483648" is accepted while "2147483648"
    // gives def.
    const std::uint64_t limit = negative ? 2'147'483'648ull : 2'147'483'647ull;
    const auto value = Digits(text, pos, 10, limit);
    if (!value)
        return def;
    // Negated in 64 bits because 2147483648 has no positive 32-bit form.
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(*value))
                    : static_cast<std::int32_t>(*value);
}

bool ParseIniBool(const std::string& text, bool def) {
    return ParseIniInteger(text, def ? 1 : 0) != 0;
}

} // namespace orvenda
