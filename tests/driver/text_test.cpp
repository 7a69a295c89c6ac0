// The driver's text handling: what counts as valid UTF-8 and as one
// character, and the JSON strings a dump prints.
#include "tools/driver/text.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane::driver {
namespace {

// Checks the text helpers against tables of exact bytes. decodeUtf8 turns bytes into code points
// or refuses the whole text, and encodeUtf8 must undo it; the remaining tests cover deleting the
// last code point, classing control characters and quoting text for JSON.
struct Utf8Case {
    const char* what;
    std::string bytes;
    std::u32string codePoints; // empty with valid = false
    bool valid;
};

TEST(DecodeUtf8, AcceptsWellFormedAndRejectsMalformedText) {
    // Some refused rows have well-shaped bytes but a forbidden value: C0 AF and E0 80 AF both
    // spell U+002F in more bytes than it needs, ED A0 80 would be the surrogate U+D800, and F4 90
    // 80 80 would be U+110000, one past the highest code point.
    const Utf8Case cases[] = {
        {"empty", "", U"", true},
        {"ASCII with a NUL", std::string("a\0b", 3), std::u32string(U"a\0b", 3), true},
        {"two bytes", "\xc3\xa9", U"\u00e9", true},
        {"three bytes", "\xe2\x82\xac", U"\u20ac", true},
        {"four bytes", "\xf0\x9f\x98\x80", U"\U0001F600", true},
        {"highest code point", "\xf4\x8f\xbf\xbf", U"\U0010FFFF", true},
        {"letter and combining accent", "e\xcc\x81", U"e\u0301", true},
        {"lone continuation byte", "\x80", U"", false},
        {"0xff", "a\xff", U"", false},
        {"truncated sequence", "\xe2\x82", U"", false},
        {"sequence cut by ASCII", "\xc3(", U"", false},
        {"overlong slash", "\xc0\xaf", U"", false},
        {"overlong three bytes", "\xe0\x80\xaf", U"", false},
        {"surrogate", "\xed\xa0\x80", U"", false},
        {"above U+10FFFF", "\xf4\x90\x80\x80", U"", false},
        {"five-byte lead", "\xf8\x88\x80\x80\x80", U"", false},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto decoded = decodeUtf8(c.bytes);
        // Must be an ASSERT: a valid row that failed to decode would otherwise dereference an
        // empty optional below.
        ASSERT_EQ(decoded.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(*decoded, c.codePoints);
            std::string encoded;
            for (const char32_t cp : *decoded)
                encoded += encodeUtf8(cp);
            EXPECT_EQ(encoded, c.bytes) << "encoding the code points gives the bytes back";
        }
    }
}

TEST(WithoutLastCodePoint, RemovesOneCodePointNotOneByteOrOneGlyph) {
    // The two bytes of U+00E9 go together, since cutting one would leave malformed text.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"C", ""}, {"C#", "C"}, {"\xc3\xa9", ""}, {"a\xf0\x9f\x98\x80", "a"},
        {"e\xcc\x81", "e"}, // the accent goes, the letter under it stays
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(withoutLastCodePoint(text), want) << text;
}

TEST(ControlCharacter, IsC0AndDeleteOnly) {
    for (char32_t c = 0; c < 0x20; ++c)
        EXPECT_TRUE(isControlCharacter(c)) << static_cast<unsigned>(c);
    EXPECT_TRUE(isControlCharacter(0x7f));
    // C1 controls such as U+0085 do not count here, though the copedent name rule refuses that
    // one.
    for (const char32_t c : {U' ', U'~', U'\u0080', U'\u0085', U'\u00a0', U'\U0010FFFF'})
        EXPECT_FALSE(isControlCharacter(c)) << static_cast<unsigned>(c);
}

TEST(JsonString, EscapesQuotesBackslashesAndC0Only) {
    const std::pair<std::string, std::string> cases[] = {
        {"", R"("")"},
        {"E9th Tuning", R"("E9th Tuning")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"a\\b", R"("a\\b")"},
        {"\n\r\t", R"("\n\r\t")"},
        {std::string("\0\x01\x08\x0c\x1f", 5), R"("\u0000\u0001\u0008\u000c\u001f")"},
        {"\x7f", "\"\x7f\""},         // DEL as its byte
        {"\xc2\x85", "\"\xc2\x85\""}, // a C1 control as its bytes
        {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
        {"/", R"("/")"},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(jsonString(text), want);
}

} // namespace
} // namespace tolvane::driver
