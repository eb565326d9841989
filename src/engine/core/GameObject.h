#pragma once
// An object of the scene: name, tag, layer, active flag, transform and components.
// The world owns every object; create them with World::CreateObject or Instantiate.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Transform.h"

namespace dm {

class World;

// Moves on with anything that can change whether an object is active in its hierarchy (an
// active flag, a new parent, a destroy); each object keeps its answer until it moves.
struct HierarchyClock {
    std::uint64_t stamp = 1;
};

class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0-31

    GameObject(World& world, std::string objectName);
    ~GameObject() override;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const {
        return activeStamp_ == hierarchy_.stamp ? activeCached_ : WorkOutActive();
    }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    // The first live component that is a T. Each type asked for is remembered until a
    // component comes or goes: hooks ask for the same few every frame, and a cast over each
    // component is dear.
    template <class T>
    T* GetComponent() const {
        const std::type_info& type = typeid(T);
        for (const Found& f : found_) {
            if (*f.type == type) return static_cast<T*>(f.component);
        }
        T* first = nullptr;
        for (const auto& c : components_) {
            if (!c->IsAlive()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) {
                first = t;
                break;
            }
        }
        found_.push_back({&type, const_cast<void*>(static_cast<const void*>(first))});
        return first;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (!c->IsAlive()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        return found;
    }

    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->gameObject().template GetComponent<T>()) return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>())
            found.push_back(t);
        for (Transform* child : transform_.children()) {
            child->gameObject().CollectInChildren(found, includeInactive);
        }
    }

    void Attach(std::unique_ptr<Component> component);
    bool WorkOutActive() const;

    World& world_;
    const HierarchyClock& hierarchy_;
    Transform transform_;
    bool activeSelf_ = true;
    bool surviveLoads_ = false;
    bool destroyQueued_ = false;
    mutable bool activeCached_ = false;
    mutable std::uint64_t activeStamp_ = 0;  // the hierarchy stamp activeCached_ is of
    std::vector<std::unique_ptr<Component>> components_;
    struct Found {
        const std::type_info* type;
        void* component;  // a T*, or nullptr: none is
    };
    mutable std::vector<Found> found_;  // emptied whenever a component comes or goes
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace dm
