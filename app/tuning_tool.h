// The Tuning panel over the form: a TuningHost made of the form's Tuning
// panel controller (form/tuning_controller.h). Glue between the form and the
// view, at the level of the entry: it sees both.
#pragma once

#include "form/steel.h"
#include "form/tuning_controller.h"
#include "view/tuning/tuning_host.h"

#include <functional>

namespace tolvane {

class SteelTuningHost : public view::TuningHost {
public:
    // `edited` hears of each tuning a person puts in force through the panel.
    explicit SteelTuningHost(TSteelGuitar& form,
                             std::function<void(const copedent::Copedent&)> edited = {});

    tuning::TuningControls& controls() override { return controller_.controls(); }
    const copedent::Copedent& copedent() const override { return controller_.copedent(); }

private:
    TuningController controller_;
    Connection<> edited_;
};

} // namespace tolvane
