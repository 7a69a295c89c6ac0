// Lost sound devices, let go of and never deleted: Qt 6.4 crashes destroying
// a PulseAudio stream whose server has gone away. They are kept here,
// reachable, a few hundred bytes once per lost device, so that nothing
// mistakes them for a leak.
#pragma once

#include <QObject>

#include <vector>

namespace tolvane::sound {

inline void abandon(QObject* device) {
    // Never destroyed either: a list freed at exit would leave its devices
    // unreachable again before a leak checker looks.
    static auto* const abandoned = new std::vector<QObject*>;
    device->setParent(nullptr);
    abandoned->push_back(device);
}

} // namespace tolvane::sound
