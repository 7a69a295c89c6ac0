/*
 * Decides the captions and keys of a copedent's controls and draws their indicators. Controls with
 * a default name take their entries from the tables in the header, indexed by controlIndex; others
 * get theirs from their kind. indicatorText supplies the text that the first showIndicator draws,
 * while the second reads the default table itself.
 */
#include "toggles.h"

namespace tolvane::toggles {

IndicatorText indicatorText(const copedent::Control& control) {
    // Only the name counts here, so a default control whose changes were edited still keeps its
    // usual captions.
    if (const std::optional<int> seed = copedent::controlIndex(control.name)) {
        const Captions& captions = IndicatorCaptions.at(static_cast<std::size_t>(*seed));
        return {std::string(captions.released), std::string(captions.engaged)};
    }
    switch (control.kind) {
    case copedent::ControlKind::Pedal:
        return {"UP", "DN"};
    case copedent::ControlKind::Lock:
        return {"OPEN", "LOCKED"};
    default:
        return {control.name, "ACTIVE"};
    }
}

// Two passes are needed: default keys are reserved first, so a new pedal listed before pedal 4
// cannot take "4". With pedals 4 to 8 present, extra pedals get 1, 2, 3, 9, then 0.
std::vector<char> controlKeys(const copedent::Controls& controls) {
    std::vector<char> keys(controls.size(), 0);
    std::string taken;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (const std::optional<int> seed = copedent::controlIndex(controls[i].name)) {
            keys[i] = DefaultKeys.at(static_cast<std::size_t>(*seed));
            taken += keys[i];
        }
    }
    // Each call also records the key it hands out, so no two controls share one.
    const auto first = [&taken](std::string_view pool) -> char {
        for (const char key : pool) {
            if (taken.find(key) == std::string::npos) {
                taken += key;
                return key;
            }
        }
        return 0;
    };
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Zero means "no key yet" here and "no key left" in the result.
        if (keys[i] == 0)
            keys[i] = controls[i].kind == copedent::ControlKind::Pedal
                          ? first("1234567890")
                          : first("QWERTYUIOPDFGHJLSV");
    }
    return keys;
}

void showIndicator(Label& indicator, const IndicatorText& text, copedent::ControlState state) {
    using enum copedent::ControlState;
    // Both strings are viewed as string_view so that the branches share one type with HalfCaption.
    indicator.setCaption(state == Half      ? HalfCaption
                         : state == Engaged ? std::string_view(text.engaged)
                                            : std::string_view(text.released));
    indicator.setColor(state == Half      ? Color::clYellow
                       : state == Engaged ? Color::clLime
                                          : Color::clBtnShadow);
}

// The control is a default index from 0 to 12; at() throws beyond that. A bool cannot express the
// half stop.
void showIndicator(Label& indicator, int control, bool engaged) {
    const Captions& captions = IndicatorCaptions.at(static_cast<std::size_t>(control));
    indicator.setCaption(engaged ? captions.engaged : captions.released);
    indicator.setColor(engaged ? Color::clLime : Color::clBtnShadow);
}

} // namespace tolvane::toggles
