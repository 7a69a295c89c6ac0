// The program's texts are UTF-8 in std::string; Qt's are QString. One
// spelling of the crossing, for every widget and every page.
#pragma once

#include <QString>

#include <string_view>

namespace tolvane::view {

inline QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace tolvane::view
