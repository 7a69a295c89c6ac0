#include "stance_clicks.h"

namespace tolvane::toggles {

std::optional<std::vector<int>> clicksToStance(const copedent::Neck& neck, copedent::Stance engaged,
                                               copedent::Stance wanted) {
    std::vector<int> releases;
    std::vector<int> engagements;
    for (int control = 0; control < copedent::MaxControls; ++control) {
        const bool now = copedent::engaged(engaged, control);
        const bool want = copedent::engaged(wanted, control);
        if (!neck.acts(control)) {
            if (want)
                return std::nullopt;
            continue;
        }
        if (now && !want)
            releases.push_back(control);
        else if (!now && want)
            engagements.push_back(control);
    }
    releases.insert(releases.end(), engagements.begin(), engagements.end());
    return releases;
}

} // namespace tolvane::toggles
