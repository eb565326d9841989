#include "core/GameObject.h"

#include "core/World.h"

namespace dm {

GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(world), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    // Asked for every component several times a frame; the walk up runs only after a change.
    if (activeStamp_ == world_.hierarchyStamp_) return activeCached_;
    bool active = IsAlive();
    for (const Transform* t = &transform_; t && active; t = t->parent()) {
        active = t->gameObject().activeSelf_;
    }
    activeCached_ = active;
    activeStamp_ = world_.hierarchyStamp_;
    return active;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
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
    world_.AttachComponent(*this, c);
}

}  // namespace dm
