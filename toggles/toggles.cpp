#include "toggles.h"

#include "fretboard/fretboard.h"

namespace tolvane::toggles {

namespace {

const Captions& captionsOf(int control) {
    return IndicatorCaptions.at(static_cast<std::size_t>(control));
}

} // namespace

bool isEngaged(const Label& indicator, int control) {
    return indicator.caption() != captionsOf(control).released;
}

void release(Label& indicator, int control) {
    indicator.setCaption(captionsOf(control).released);
    indicator.setColor(Color::clBtnShadow);
}

std::optional<copedent::Pitch> writtenPitch(const copedent::Neck& neck, int control, int string,
                                            bool engage) {
    const auto change = neck.change(control, string);
    if (!change)
        return std::nullopt;
    const copedent::Pitch open = neck.open(string);
    return engage ? open.transposed(*change) : open;
}

void toggle(const copedent::Neck& neck, int control, Label& indicator, StringGrid& grid) {
    if (!neck.acts(control))
        return;
    const bool engage = !isEngaged(indicator, control);
    indicator.setCaption(engage ? captionsOf(control).engaged : captionsOf(control).released);
    indicator.setColor(engage ? Color::clLime : Color::clBtnShadow);
    // Each string is written once, so the order decides nothing; highest
    // string first is the order the window has always written them in.
    for (int string = copedent::StringCount; string >= 1; --string) {
        if (const auto pitch = writtenPitch(neck, control, string, engage))
            grid.setCell(0, string, noteName(*pitch));
    }
    fillFrets(grid);
}

} // namespace tolvane::toggles
