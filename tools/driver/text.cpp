/*
 * Turns UTF-8 bytes into code points and back, cuts a text by one character, and quotes a text for
 * JSON. The functions share no state; only decodeUtf8 checks its input, and the others take theirs
 * as valid.
 */
#include "text.h"

namespace tolvane::driver {

std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t value = 0;
        // The smallest value that needs this many bytes. The bytes C0 80 decode to 0, below 0x80,
        // and are refused as overlong.
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if ((lead & 0xe0) == 0xc0) {
            length = 2;
            value = lead & 0x1f;
            minimum = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            value = lead & 0x0f;
            minimum = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            value = lead & 0x07;
            minimum = 0x10000;
        } else {
            return std::nullopt; // a continuation byte or 0xf8..0xff where a character starts
        }
        // Tested before the continuation bytes are read, so a character cut off at the end of the
        // text is refused and not read past.
        if (i + static_cast<std::size_t>(length) > text.size())
            return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((byte & 0xc0) != 0x80)
                return std::nullopt;
            // Each continuation byte adds six low bits: C3 A9 starts as 3 and becomes 0xE9.
            value = (value << 6) | (byte & 0x3f);
        }
        if (value < minimum || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
            return std::nullopt;
        out.push_back(value);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// The inverse of decodeUtf8 for one code point, with the lead byte holding the top bits: 0xE9
// gives C3 A9. The range is not checked here.
std::string encodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
    return out;
}

std::string withoutLastCodePoint(std::string_view text) {
    std::size_t end = text.size();
    if (end == 0)
        return {};
    --end;
    // Steps back over continuation bytes to the lead byte, which is cut as well: 61 C3 A9 leaves
    // 61.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

std::string jsonString(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control
        // character below; as unsigned it goes out unchanged.
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 0x0f];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

} // namespace tolvane::driver
