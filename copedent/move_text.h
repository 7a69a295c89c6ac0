// A control's move of a string as players write it in a chart's cell and
// in the editor's table, for any guitar: empty for no move, "0", a sign and
// a number of semitones up to a tritone ("+2", "-6"), or a half-stop pair as
// its half and full moves joined by '/' ("-1/-2", "0/-2"). The ten-string
// chart's narrower cells are parseChange's (copedent.h).
#pragma once

#include "copedent.h"

#include <optional>
#include <string>
#include <string_view>

namespace tolvane::copedent {

struct ParsedMove {
    bool ok = false;            // false: the text is no move
    std::optional<Move> move{}; // nothing for an empty cell
    // Why the text is no move, in words; empty when it is one.
    std::string problem{};
};
ParsedMove parseMove(std::string_view text);
// The move as a chart and the editor write it: "" for none, "+2", "-1/-2".
std::string moveText(std::optional<Move> move);

} // namespace tolvane::copedent
