/*
 * Works out and caches whether an object is active under its parents, and hands new components to
 * the world.
 */
#include "core/GameObject.h"

#include "core/World.h"

namespace dm {

GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(world), hierarchy_(world.hierarchy_), transform_(*this) {}

GameObject::~GameObject() = default;

// Asked for every component several times a frame; the walk up runs only after a change.
bool GameObject::WorkOutActive() const {
    bool active = IsAlive();
    for (const Transform* t = &transform_; t && active; t = t->parent()) {
        active = t->gameObject().activeSelf_;
    }
    activeCached_ = active;
    activeStamp_ = hierarchy_.stamp;
    return active;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Must come before activeInHierarchy below, which would otherwise return the answer cached
    // under the old flag.
    world_.HierarchyChanged();
    if (active && activeInHierarchy()) world_.WakeHierarchy(*this);
    world_.UpdateLiveStates(*this);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    Attach(std::move(component));
    return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    // A remembered lookup, even one that found nothing, may be wrong now; cleared before the world
    // hears of the component.
    found_.clear();
    world_.AttachComponent(*this, c);
}

}  // namespace dm
