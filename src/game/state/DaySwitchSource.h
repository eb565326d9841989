#pragma once
// Day and night as the scene's day cycle announces them. The cycle provides itself as a world
// service through this interface, so that components built below it — the ships, the sea —
// can hear the crossings without depending on it.

#include <vector>

#include "core/Notification.h"
#include "core/Object.h"
#include "core/Routine.h"

namespace dm {

class ParticleSystem;

class DaySwitchSource {
public:
    virtual ~DaySwitchSource() = default;
    // Raised with isDay at each crossing between day and night.
    virtual Notification<bool>& DaySwitch() = 0;
    virtual bool IsDay() const = 0;
    // Fades funnel smoke to its day or night colour; the owner of the smoke runs it.
    virtual Routine SmokeColorChange(bool toDay, std::vector<Ref<ParticleSystem>> systems) = 0;
};

}  // namespace dm
