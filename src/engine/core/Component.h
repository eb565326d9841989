#pragma once
// A component: behaviour attached to an object. The world calls its hooks:
//   Awake       when created (or when its object first becomes active)
//   OnEnable    after Awake, and whenever it becomes active and enabled again
//   OnDisable   whenever it stops being active and enabled, and before OnDestroy
//   Start       before its first frame, after every Awake of the same scene load
//   FixedUpdate each physics step          Update      each frame
//   LateUpdate  after the frame's routines  OnDestroy   when it or its object is destroyed
// and the contact and trigger callbacks that the physics module raises.
// Inactive objects and disabled components get no hooks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/Routine.h"

namespace dm {

class GameObject;
class Transform;
class World;
struct Collision;  // defined by the physics module
class Collider;    // defined by the physics module

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);  // clears the handle
    void StopAllRoutines();

    // A copy of this component for a run-time copy of its object; nullptr: not copied.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The per-step and per-frame hooks. The base ones note that they were reached, so that
    // the world stops calling a hook the component does not have: most of a scene's
    // components have one or two of the three, and a frame would otherwise make a call to
    // each of them for each hook.
    virtual void FixedUpdate() { unusedHooks_ |= 1u << 0; }
    virtual void Update() { unusedHooks_ |= 1u << 1; }
    virtual void LateUpdate() { unusedHooks_ |= 1u << 2; }
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

private:
    friend class World;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool awakeQueued_ = false;
    bool liveState_ = false;  // OnEnable was the last of OnEnable / OnDisable it received
    // Bit k: hook k of World::HookKind found to be the base's own, which does nothing.
    std::uint8_t unusedHooks_ = 0;
    std::size_t registryIndex_ = 0;
    std::vector<RoutineHandle> routines_;
};

// A component that copies itself by its copy constructor when its object is copied.
template <class Derived>
class CopyableComponent : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    CopyableComponent() = default;
    CopyableComponent(const CopyableComponent&) : Component() {}
};

}  // namespace dm
