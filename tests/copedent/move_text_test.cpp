// A move's text in a chart's cell or the editor's table, any guitar.
#include "copedent/move_text.h"

#include <gtest/gtest.h>

namespace tolvane::copedent {
namespace {

// Runs parseMove on accepted and refused texts and, for the accepted ones, turns the result back
// with moveText, which must give the same text. Empty text is a success without a move, unlike
// "0", which is a move by 0. In a pair the half stop is written first but stored second: "-1/-2"
// becomes Move{-2, -1}.
TEST(MoveText, ReadsEveryShapeAMoveTakes) {
    struct Case {
        std::string_view text;
        std::optional<Move> move;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"0", Move{0, std::nullopt}},
        {"+1", Move{1, std::nullopt}},
        {"-6", Move{-6, std::nullopt}},
        {"+6", Move{6, std::nullopt}},
        {"-1/-2", Move{-2, -1}},
        {"0/-2", Move{-2, 0}},
        {"+2/+5", Move{5, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedMove parsed = parseMove(c.text);
        ASSERT_TRUE(parsed.ok) << parsed.problem;
        EXPECT_EQ(parsed.move, c.move);
        EXPECT_EQ(moveText(parsed.move), c.text);
    }
}

TEST(MoveText, RefusesWhatIsNoMoveAndSaysWhy) {
    struct Case {
        std::string_view text;
        std::string_view problem;
    };
    // Shared by all texts that do not have the form of a move at all.
    const std::string_view shape = "a move is empty, 0, or signed from -6 to +6, or a half-stop "
                                   "pair such as -1/-2";
    // The last three have the right form and fail on their values, each with its own message: in
    // "-2/-1" the half stop moves 2 and the full stop only 1.
    const Case cases[] = {
        {"+7", shape},
        {"3", shape},
        {"+0", shape},
        {"+02", shape},
        {" +1", shape},
        {"-1/", shape},
        {"/-2", shape},
        {"-1/-2/-3", shape},
        {"-2/-1", "a half-stop pair moves less at the half stop than at the full stop"},
        {"+1/-2", "a half-stop pair does not move both ways"},
        {"0/0", "a half-stop pair does not move by 0 at both stops"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedMove parsed = parseMove(c.text);
        EXPECT_FALSE(parsed.ok);
        EXPECT_EQ(parsed.problem, c.problem);
    }
}

} // namespace
} // namespace tolvane::copedent
