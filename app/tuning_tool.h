// The Tuning panel over the form: a TuningHost made of TSteelGuitar, whose
// copedent carries the tuning and whose column 0 and indicators tell what
// each string sounds now. Glue between the form and the view, at the level
// of the entry: it sees both.
#pragma once

#include "form/steel.h"
#include "view/tuning/tuning_host.h"

#include <functional>

namespace tolvane {

class SteelTuningHost : public view::TuningHost {
public:
    // `edited` hears of each tuning a person puts in force through the panel.
    explicit SteelTuningHost(TSteelGuitar& form,
                             std::function<void(const copedent::Copedent&)> edited = {});

    const copedent::Copedent& copedent() const override { return form_.copedent(); }
    void setTuning(const copedent::Tuning& tuning) override;
    std::optional<copedent::NeckId> neck() const override;
    tuning::Targets targets() const override;
    copedent::Stance stance() const override;
    bool engage(copedent::Stance stance) override;

private:
    TSteelGuitar& form_;
    std::function<void(const copedent::Copedent&)> edited_;
    Connection<const Action&> actions_;
    Connection<> tuning_;
};

} // namespace tolvane
