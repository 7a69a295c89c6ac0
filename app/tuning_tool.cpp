#include "tuning_tool.h"

#include "form/sounding.h"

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

} // namespace tolvane
