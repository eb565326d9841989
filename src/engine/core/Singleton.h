#pragma once
// Single-instance access to a scene component: Singleton<GameDisp>::instance().
// The first read, or any read after the remembered component is gone (a scene change),
// searches the loaded scenes; when none exists it logs "Can't find <Type>!" and gives nullptr.
// KeepOnlyFirstAcrossLoads: an overlay built with the menu lives across scene loads, and the
// copy a later build of the menu brings is destroyed at once.

#include "core/Log.h"
#include "core/Object.h"
#include "core/TypeName.h"
#include "core/World.h"

namespace dm {

template <class T>
class Singleton {
public:
    static T* instance() {
        if (T* live = remembered_.get()) return live;
        World* world = World::CurrentOrNull();
        T* found = world ? world->FindObjectOfType<T>() : nullptr;
        if (!found) {
            Log::Error("Can't find " + TypeName<T>() + "!");
            return nullptr;
        }
        remembered_ = found;
        return found;
    }

private:
    static inline Ref<T> remembered_;
};

// In `self`'s Awake: true when `self` is the one kept (it is marked to survive scene loads);
// false when `isKept` says another is already kept, and `self`'s object has been destroyed.
template <class T, class IsKept>
bool KeepOnlyFirstAcrossLoads(T& self, IsKept isKept) {
    for (T* other : self.world().template FindObjectsOfType<T>()) {
        if (other != &self && isKept(*other)) {
            self.world().DestroyImmediate(self.gameObject());
            return false;
        }
    }
    self.world().DontDestroyOnLoad(self.gameObject());
    return true;
}

}  // namespace dm
