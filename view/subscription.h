// Ties a widget to one signal of its control for as long as the widget lives.
#pragma once

#include "controls/signal.h"

namespace tolvane::view {

template <typename... Args> using Subscription = Connection<Args...>;

} // namespace tolvane::view
