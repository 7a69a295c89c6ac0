#include "toggles.h"

namespace tolvane::toggles {

void showIndicator(Label& indicator, int control, bool engaged) {
    const Captions& captions = IndicatorCaptions.at(static_cast<std::size_t>(control));
    indicator.setCaption(engaged ? captions.engaged : captions.released);
    indicator.setColor(engaged ? Color::clLime : Color::clBtnShadow);
}

} // namespace tolvane::toggles
