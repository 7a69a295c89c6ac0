#include "tuning_tool.h"

#include "form/sounding.h"
#include "toggles/stance_clicks.h"

namespace tolvane {

SteelTuningHost::SteelTuningHost(TSteelGuitar& form,
                                 std::function<void(const copedent::Copedent&)> edited)
    : form_(form), edited_(std::move(edited)),
      actions_(form.actionFinished, [this](const Action&) { soundChanged.emit(); }),
      tuning_(form.tuningChanged, [this] { tuningChanged.emit(); }) {}

void SteelTuningHost::setTuning(const copedent::Tuning& tuning) {
    if (tuning == form_.copedent().tuning)
        return;
    form_.setTuning(tuning);
    if (edited_)
        edited_(form_.copedent());
}

std::optional<copedent::NeckId> SteelTuningHost::neck() const {
    return checkedNeckId(form_);
}

tuning::Targets SteelTuningHost::targets() const {
    return soundingTargets(form_);
}

copedent::Stance SteelTuningHost::stance() const {
    return engagedStance(form_);
}

// As the chord tools set up a grip: the clicks the window's own handlers
// need, in their order.
bool SteelTuningHost::engage(copedent::Stance stance) {
    const copedent::Neck* neck = form_.checkedNeck();
    if (!neck)
        return false;
    const auto clicks = toggles::clicksToStance(*neck, engagedStance(form_, *neck), stance);
    for (const int control : clicks.value_or(std::vector<int>{}))
        form_.buttonOf(control).userClick();
    return clicks && engagedStance(form_, *neck) == stance;
}

} // namespace tolvane
