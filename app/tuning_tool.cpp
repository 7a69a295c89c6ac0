/*
 * Hands the controller's current copedent to the callback whenever the controller reports an edit.
 */
#include "tuning_tool.h"

namespace tolvane {

SteelTuningHost::SteelTuningHost(TSteelGuitar& form,
                                 std::function<void(const copedent::Copedent&)> edited)
    : controller_(form), edited_(controller_.edited, [this, edited = std::move(edited)] {
          // Calling an empty std::function throws.
          if (edited)
              edited(controller_.copedent());
      }) {}

} // namespace tolvane
