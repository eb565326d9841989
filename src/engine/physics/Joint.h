#pragma once
// A joint ties the rigid body on its own object to a connected body, or to a fixed point of the
// world when there is none. `anchor` is a point in this body's local frame; `connectedAnchor` a
// point in the connected body's local frame, or a world point when there is no connected body.
// With automatic configuration on, the connected anchor is worked out whenever the joint is
// (re)built so that both anchors start on the same world point. Setting the connected anchor by
// hand switches automatic configuration off, so the value set is the value kept.
// Any change is taken up at the next physics step; removing the component frees the body. A
// joint whose connected body is gone or inactive holds nothing. Joined bodies do not collide.

#include "core/Component.h"
#include "core/Object.h"
#include "math/Types.h"

namespace dm {

class Rigidbody;

namespace physics_detail {
class Scene;
struct JointRecord;
}  // namespace physics_detail

class Joint : public Component {
public:
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    Vec3 anchor() const { return anchor_; }
    void SetAnchor(const Vec3& local);
    Vec3 connectedAnchor() const;
    void SetConnectedAnchor(const Vec3& point);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on);

    // The body this joint moves: the one on its own object.
    Rigidbody* body() const;

    void Awake() override;
    void OnDestroy() override;

protected:
    Joint() = default;
    void Changed();  // rebuild at the next step

private:
    friend class physics_detail::Scene;

    Vec3 AutoConnectedAnchor() const;

    Ref<Rigidbody> connectedBody_;
    bool hadConnectedBody_ = false;  // tells "connected body destroyed" from "none"
    Vec3 anchor_{0, 0, 0};
    Vec3 connectedAnchor_{0, 0, 0};
    bool autoConfigure_ = true;
    bool built_ = false;  // connectedAnchor_ holds the automatic value of the current build
    physics_detail::JointRecord* record_ = nullptr;
};

}  // namespace dm
