// The degrees kept fret cells describe after a chord search: in the key and
// chord the submit used, following the cells as later handlers rewrite them,
// and gone in Get Note mode.
#include "form/degrees.h"
#include "form_fixture.h"

#include <map>

namespace tolvane::unit {
namespace {

class DegreesTest : public FormTest {
protected:
    Connection<const Action&> degrees = describeDegrees(f());

    std::string description(int col, int row) const {
        return form->StringGrid1.cellDescription(col, row);
    }

    // Every fret cell's description is `describe` of its note, or empty
    // when blank; column 0 and row 0 describe nothing.
    template <typename F> void expectDescriptions(F describe) {
        std::string wrong;
        for (int row = 0; row <= kStrings; ++row) {
            for (int fret = 0; fret <= kFrets; ++fret) {
                const std::string want = row == 0 || fret == 0 || cell(fret, row).empty()
                                             ? std::string()
                                             : describe(cell(fret, row));
                if (description(fret, row) != want)
                    wrong += " (" + std::to_string(fret) + "," + std::to_string(row) + ")=\"" +
                             description(fret, row) + "\" want \"" + want + "\"";
            }
        }
        EXPECT_EQ(wrong, "");
    }
};

struct DegreeCase {
    const char* name;
    const char* chordButton;
    const char* key;
    std::map<std::string, std::string> descriptions; // of each kept note
};

const std::vector<DegreeCase> kDegreeCases{
    {"CMaj",
     "RadioButton5",
     "C",
     {{"C", "C: R of C Maj"}, {"E", "E: 3 of C Maj"}, {"G", "G: 5 of C Maj"}}},
    {"DMin7th",
     "RadioButton10",
     "D",
     {{"D", "D: R of D Min 7th"},
      {"F", "F: b3 of D Min 7th"},
      {"A", "A: 5 of D Min 7th"},
      {"C", "C: b7 of D Min 7th"}}},
    {"BbPlus9",
     "RadioButton11",
     "Bb",
     {{"Bb", "Bb: R of Bb + 9"},
      {"C", "C: 9 of Bb + 9"},
      {"D", "D: 3 of Bb + 9"},
      {"F", "F: 5 of Bb + 9"}}},
};

class DegreeCasesTest : public DegreesTest, public ::testing::WithParamInterface<DegreeCase> {};

TEST_P(DegreeCasesTest, KeptCellsDescribeTheirDegree) {
    const DegreeCase& c = GetParam();
    chordMode(c.chordButton);
    submit(c.key);
    ASSERT_GT(keptCells(), 0);
    expectDescriptions([&c](const std::string& note) {
        const auto found = c.descriptions.find(note);
        return found == c.descriptions.end() ? "not a chord tone: " + note : found->second;
    });
}

INSTANTIATE_TEST_SUITE_P(Chords, DegreeCasesTest, ::testing::ValuesIn(kDegreeCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(DegreesTest, NothingIsDescribedBeforeAChordSearch) {
    expectDescriptions([](const std::string&) { return std::string(); });
    submit("E"); // Get Note
    expectDescriptions([](const std::string&) { return std::string(); });
}

// A pedal refills every fret; each tone of the chord of the last submit then
// describes its degree, whatever the box holds since, and a note outside the
// chord describes nothing.
TEST_F(DegreesTest, DescriptionsFollowThePedalsInTheSubmittedKey) {
    chordMode("RadioButton5");
    submit("C");
    f().Edit1.userEdit("D");
    click("Button2"); // pedal A: string 5 sounds C# open
    ASSERT_EQ(cell(1, 5), "D");
    EXPECT_EQ(description(1, 5), "");
    ASSERT_EQ(cell(3, 5), "E");
    EXPECT_EQ(description(3, 5), "E: 3 of C Maj");
    ASSERT_EQ(cell(1, 1), "G");
    EXPECT_EQ(description(1, 1), "G: 5 of C Maj");
}

TEST_F(DegreesTest, GetNoteOrAKeyThatIsNoNoteClearsThem) {
    chordMode("RadioButton5");
    submit("C");
    ASSERT_EQ(description(4, 3), "C: R of C Maj");
    submit("H");
    expectDescriptions([](const std::string&) { return std::string(); });
    submit("C");
    ASSERT_EQ(description(4, 3), "C: R of C Maj");
    click("RadioButton3");
    expectDescriptions([](const std::string&) { return std::string(); });
}

} // namespace
} // namespace tolvane::unit
