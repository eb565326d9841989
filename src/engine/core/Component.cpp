/*
 * Reaches the world through the owning object, tells it when the enabled flag flips, and keeps
 * handles of started routines so they can be stopped together.
 */
#include "core/Component.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/World.h"

namespace dm {

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}
const std::string& Component::name() const {
    return owner_->name;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Without an owner there is no world to reach, so only the flag is kept.
    if (!owner_) return;
    world().HooksMayChange();
    if (IsAlive()) world().UpdateLiveState(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && IsAlive() && owner_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsAlive()) return {};
    // Finished routines leave the list here; otherwise it would grow with each start.
    std::erase_if(routines_, [this](RoutineHandle h) { return !world().routines().IsRunning(h); });
    RoutineHandle handle = world().routines().Start(this, std::move(routine));
    if (handle.IsSet() && world().routines().IsRunning(handle)) routines_.push_back(handle);
    return handle;
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle.IsSet()) world().routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() {
    // Moved out first, so a change to routines_ during Stop cannot upset this loop.
    const std::vector<RoutineHandle> running = std::move(routines_);
    routines_.clear();
    for (RoutineHandle h : running)
        world().routines().Stop(h);
}

}  // namespace dm
