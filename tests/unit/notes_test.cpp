// The note vocabulary: exact names only, the fallback for every other text,
// and the wrap from B to C.
#include "fretboard/notes.h"
#include "tests/common/note_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane {
namespace {

TEST(Notes, EveryNameHasItsNumberWhateverTheFallback) {
    for (int n = 1; n <= 12; ++n) {
        // Numbers start at 1 but kNotes is indexed from 0, hence n - 1; ChromaticNames below takes
        // the number itself as its index.
        const std::string name(tests::kNotes[static_cast<std::size_t>(n - 1)]);
        SCOPED_TRACE(name);
        EXPECT_EQ(noteNumberOf(name, 0), n);
        // The second fallback shows that the result comes from the name: a lookup that missed
        // would return 7 here, which is right only for n = 7, and there the fallback of 0 exposes
        // it.
        EXPECT_EQ(noteNumberOf(name, 7), n);
        EXPECT_EQ(ChromaticNames[n], name);
    }
}

TEST(Notes, AnyOtherTextGivesTheFallbackUnchanged) {
    struct Case {
        const char* why;
        // Must stay a std::string: the case built with length 2 keeps its zero byte, while a C
        // string would end early and read as the valid name "C".
        std::string text;
    };
    const std::vector<Case> cases{
        {"empty", ""},
        {"flat spelling outside the vocabulary", "Db"},
        {"sharp spelling of E flat", "D#"},
        {"lower-case letter", "c"},
        {"upper-case flat sign", "EB"},
        {"leading blank", " C"},
        {"trailing blank", "C "},
        {"longer text that starts with a name", "C#m7"},
        {"two names", "CC"},
        {"name with a terminating zero inside", std::string("C\0", 2)},
        {"non-ASCII sharp sign", "C\xE2\x99\xAF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Several values are needed because "c" wrongly read as C gives 1, which a fallback of 1
        // alone would hide.
        for (int fallback : {0, 1, 5, 12}) {
            EXPECT_EQ(noteNumberOf(c.text, fallback), fallback) << "fallback " << fallback;
        }
    }
}

TEST(Notes, NextNumberWrapsFromTwelveToOne) {
    EXPECT_EQ(nextNoteNumber(11), 12);
    EXPECT_EQ(nextNoteNumber(12), 1);
    // If "B" were unknown, the fallback 1 would lead to 2, not to C.
    EXPECT_EQ(ChromaticNames[nextNoteNumber(noteNumberOf("B", 1))], "C");
    for (int start = 1; start <= 12; ++start) {
        SCOPED_TRACE(start);
        int n = start;
        for (int step = 1; step <= 24; ++step) {
            const int before = n;
            n = nextNoteNumber(n);
            EXPECT_EQ(n, before % 12 + 1);
            if (step == 12) {
                EXPECT_EQ(n, start) << "an octave up";
            }
        }
        EXPECT_EQ(n, start) << "two octaves up";
    }
}

} // namespace
} // namespace tolvane
