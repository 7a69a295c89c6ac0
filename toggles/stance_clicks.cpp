#include "stance_clicks.h"

#include "toggles.h"

#include <algorithm>

namespace tolvane::toggles {

namespace {

using copedent::Neck;
using copedent::Stance;

std::vector<int> controlsOf(Stance stance) {
    std::vector<int> controls;
    for (int control = 0; control < copedent::ControlCount; ++control) {
        if (copedent::engaged(stance, control))
            controls.push_back(control);
    }
    return controls;
}

Stance actingControls(const Neck& neck) {
    Stance acting = 0;
    for (int control = 0; control < copedent::ControlCount; ++control) {
        if (neck.acts(control))
            acting = static_cast<Stance>(acting | (1U << control));
    }
    return acting;
}

// The click on pitch classes.
void click(const Neck& neck, int control, bool engage, OpenColumn& column) {
    for (int string = 1; string <= copedent::StringCount; ++string) {
        if (const auto pitch = writtenPitch(neck, control, string, engage))
            column[static_cast<std::size_t>(string - 1)] = pitch->pitchClass();
    }
}

// Releases in the window's order (they all write open notes, so their order
// decides nothing), then the first order of engagements that leaves column 0
// as wanted.
std::optional<std::vector<int>> tryPlan(const Neck& neck, const OpenColumn& from,
                                        const OpenColumn& goal, Stance release, Stance engage) {
    const std::vector<int> releases = controlsOf(release);
    OpenColumn released = from;
    for (const int control : releases)
        click(neck, control, false, released);
    std::vector<int> engagements = controlsOf(engage); // ascending: the first permutation
    do {
        OpenColumn column = released;
        for (const int control : engagements)
            click(neck, control, true, column);
        if (column == goal) {
            std::vector<int> clicks = releases;
            clicks.insert(clicks.end(), engagements.begin(), engagements.end());
            return clicks;
        }
    } while (std::next_permutation(engagements.begin(), engagements.end()));
    return std::nullopt;
}

} // namespace

std::optional<OpenColumn> stanceColumn(const Neck& neck, Stance stance) {
    OpenColumn column{};
    for (int string = 1; string <= copedent::StringCount; ++string) {
        const auto change = copedent::stanceChange(neck, stance, string);
        if (!change)
            return std::nullopt;
        column[static_cast<std::size_t>(string - 1)] =
            neck.open(string).transposed(*change).pitchClass();
    }
    return column;
}

std::optional<std::vector<int>> clicksToStance(const Neck& neck, Stance engaged,
                                               const OpenColumn& column, Stance wanted) {
    const Stance acting = actingControls(neck);
    if ((wanted & ~acting) != 0)
        return std::nullopt;
    const auto goal = stanceColumn(neck, wanted);
    if (!goal)
        return std::nullopt;
    const auto now = static_cast<Stance>(engaged & acting);
    // Keep what is engaged and wanted; failing that, release everything
    // engaged and engage the whole stance afresh.
    if (auto clicks = tryPlan(neck, column, *goal, static_cast<Stance>(now & ~wanted),
                              static_cast<Stance>(wanted & ~now)))
        return clicks;
    return tryPlan(neck, column, *goal, now, wanted);
}

} // namespace tolvane::toggles
