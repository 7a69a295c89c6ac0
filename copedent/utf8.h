// UTF-8 checks that the copedent readers and the name rule share: where a text
// stops being well-formed UTF-8, and how many characters a well-formed one
// holds. Decoding for display is the view's business (QString), not this.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tolvane::copedent::utf8 {

// The offset of the first byte that does not belong to a well-formed UTF-8
// sequence (overlong forms, surrogates and code points past U+10FFFF
// included), or nothing when the whole text is well-formed.
std::optional<std::size_t> firstInvalidByte(std::string_view text);

// The number of code points in a well-formed UTF-8 text.
std::size_t characterCount(std::string_view text);

// The text without the white space at its ends: the ASCII blanks, tabs and
// line breaks, NEL, and the Unicode space and line/paragraph separators
// (U+00A0 no-break space among them, which web pages put in table cells).
std::string_view trimmed(std::string_view text);

} // namespace tolvane::copedent::utf8
