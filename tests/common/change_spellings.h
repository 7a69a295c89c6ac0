// How players may write a control's change of a string, and what each
// spelling means: one table for the clipboard chart's tests and the copedent
// editor's, so that the two readers are held to the same spellings.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tolvane::tests {

struct ChangeSpelling {
    const char* why;
    std::string_view text;
    bool accepted;
    std::optional<int> change; // when accepted: nothing for an empty cell
};

inline const std::vector<ChangeSpelling>& changeSpellings() {
    static const std::vector<ChangeSpelling> table{
        {"empty", "", true, std::nullopt},
        {"blanks only", "  ", false, std::nullopt},
        {"a raise", "+2", true, 2},
        {"a lowering", "-1", true, -1},
        {"the largest raise", "+4", true, 4},
        {"the largest lowering", "-4", true, -4},
        {"zero", "0", true, 0},
        {"a signed zero", "+0", false, std::nullopt},
        {"a negative zero", "-0", false, std::nullopt},
        {"an unsigned digit", "3", false, std::nullopt},
        {"blanks around", " +1 ", false, std::nullopt},
        {"a no-break space after", "+2\xC2\xA0", false, std::nullopt},
        {"an ideographic space before", "\xE3\x80\x80-3", false, std::nullopt},
        {"a raise of 5", "+5", false, std::nullopt},
        {"a lowering of 5", "-5", false, std::nullopt},
        {"two digits", "+10", false, std::nullopt},
        {"a leading zero", "+02", false, std::nullopt},
        {"two signs", "++1", false, std::nullopt},
        {"a sign alone", "+", false, std::nullopt},
        {"a blank inside", "+ 1", false, std::nullopt},
        {"a decimal", "1.0", false, std::nullopt},
        {"a word", "up", false, std::nullopt},
        {"a Unicode minus",
         "\xE2\x88\x92"
         "1",
         false, std::nullopt},
        {"a full-width digit", "\xEF\xBC\x92", false, std::nullopt},
    };
    return table;
}

} // namespace tolvane::tests
