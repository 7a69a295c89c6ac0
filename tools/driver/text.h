// Text handling the driver's protocol is made of: strict UTF-8 decoding (one
// character is one code point), and the JSON string literals a dump prints.
// Nothing here knows the form or any widget toolkit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::driver {

// The code points of a UTF-8 text, or nullopt when the text is not valid
// UTF-8 (a stray or missing continuation byte, an overlong form, a surrogate,
// or a value above U+10FFFF).
std::optional<std::u32string> decodeUtf8(std::string_view text);

std::string encodeUtf8(char32_t codePoint);

// The text with its last code point removed; the empty text stays empty.
// The text must be valid UTF-8.
std::string withoutLastCodePoint(std::string_view text);

// A character a person cannot type: U+0000 to U+001F and U+007F.
constexpr bool isControlCharacter(char32_t c) {
    return c < 0x20 || c == 0x7f;
}

// The text as a JSON string literal: \" \\ \n \r \t, \u00xx (lower-case hex)
// for the other characters below U+0020, every other byte as it is.
std::string jsonString(std::string_view text);

} // namespace tolvane::driver
