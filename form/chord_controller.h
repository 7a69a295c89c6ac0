// The chord tools' controller over the main window: it gives a person's
// writes to the tools' controls (theory/chord_controls.h) their meaning and
// keeps the rest of the controls in step with the form. Ticks, the fret and
// the board's selection name what they sound, under the pedals and levers
// engaged; the chord and the filters list its grips on the checked neck; a
// grip chosen is set up in the window as a person would, by clicks on the
// pedal and lever buttons, and named.
//
// It owns no widget and knows no toolkit. A view mirrors the controls; the
// board's highlight is the `cells` control, which whoever shows the grid
// mirrors and writes a person's selection into.
#pragma once

#include "form/steel.h"
#include "theory/chord_controls.h"

#include <memory>
#include <optional>
#include <string>

namespace tolvane {

class ChordToolsController {
public:
    // The form outlives the controller.
    explicit ChordToolsController(TSteelGuitar& form);
    ~ChordToolsController();
    ChordToolsController(const ChordToolsController&) = delete;
    ChordToolsController& operator=(const ChordToolsController&) = delete;

    theory::ChordTools& tools() { return tools_; }
    const theory::ChordTools& tools() const { return tools_; }

    // "E9th (Classic)": the checked neck and the copedent in force.
    std::string neckAndCopedent() const;

private:
    void nameTicked();
    void nameSelection();
    void name();
    void followNeck();
    void findGrips();
    void applyGrip();

    TSteelGuitar& form_;
    theory::ChordTools tools_;
    std::optional<copedent::Neck> neck_;
    // The grips of the necks met so far: a tuning switch back and forth
    // finds its lists kept.
    theory::GripLibrary grips_;
    // While a grip's clicks run, the strings are named once, at their end.
    bool showingGrip_ = false;
    Connection<const Action&> actions_;
    Connection<> copedent_;
};

} // namespace tolvane
