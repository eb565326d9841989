#pragma once
// Single-instance access to a scene component: Singleton<GameDisp>::instance().
// The first read, or any read after the remembered component is gone (a scene change),
// searches the loaded scenes; when none exists it logs "Can't find <Type>!" and gives nullptr.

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

}  // namespace dm
