/*
 * Copies text byte by byte or character by character, writing out what a terminal could act on.
 * ASCII is decided from the byte alone; anything from 0x80 up goes through the UTF-8 check, which
 * says how many bytes belong together. Each branch moves the index past what it consumed.
 */
#include "platform/terminal_text.h"

#include <cstdint>

namespace orvenda {

namespace {

// Four characters for a byte, high half first: 0x1B becomes \x1B.
void AppendEscaped(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

// Length of the well-formed UTF-8 sequence at text[i] (2 to 4), or 0. Overlong forms,
// surrogates and values past U+10FFFF are not well formed.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    std::size_t length = 0;
    // Only the second byte's range depends on the lead. After 0xE0 it starts at 0xA0 and after
    // 0xF0 at 0x90, which shuts out overlong forms; after 0xED it ends at 0x9F (surrogates) and
    // after 0xF4 at 0x8F (past U+10FFFF).
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test comes first, so a sequence cut off by the end of the text is never read past
    // it.
    if (i + length > text.size() || at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF)
            return 0;
    return length;
}

} // namespace

std::string EscapedForTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            out += "\\\\";
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            AppendEscaped(out, byte);
            ++i;
        } else if (byte < 0x80) {
            out += char(byte);
            ++i;
        } else if (const std::size_t n = Utf8Length(text, i);
                   n > 0 && !(byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            // Not UTF-8, or a C1 control such as CSI (U+009B): each byte written out.
            const std::size_t n2 = n > 0 ? n : 1;
            for (std::size_t k = 0; k < n2; ++k)
                AppendEscaped(out, static_cast<unsigned char>(text[i + k]));
            i += n2;
        }
    }
    return out;
}

} // namespace orvenda
