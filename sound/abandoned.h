// Lost sound devices, let go of and never deleted: Qt 6.4 crashes destroying
// a PulseAudio stream whose server has gone away. They are kept here,
// reachable, a few hundred bytes once per lost device, so that nothing
// mistakes them for a leak.
#pragma once

#include <QObject>

#include <vector>

namespace tolvane::sound {

inline void abandon(QObject* device) {
    static std::vector<QObject*> abandoned;
    device->setParent(nullptr);
    abandoned.push_back(device);
}

} // namespace tolvane::sound
