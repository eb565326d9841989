#pragma once
// What the player's ship hands each tug of its level at set-up: the tugs are built above the
// ship, so the ship reaches them through this face of theirs, found on the objects the display
// names as its tugs.

#include "math/Types.h"

namespace dm {

class GameObject;
class Rigidbody;
class Transform;

class TugHitch {
public:
    struct Wiring {
        Transform* ship = nullptr;
        Rigidbody* shipRigid = nullptr;    // the line's other end
        Transform* cableEnd = nullptr;     // where the drawn cable ends: cableBow or cableStern
        GameObject* lineMarker = nullptr;  // the attachment marker on the ship's side
        float tugShiftNew = 0;             // the station along the ship: the marker's local z
        float aroundShift = 0;             // how far ahead or astern a tug rounds the ship
        float cableHeight = 0;             // the bow cable point's local y, used by both lines
    };

    virtual ~TugHitch() = default;
    virtual void Hitch(const Wiring& wiring) = 0;
    // The line moves to another body (the stern section of a ship broken in two): the
    // connected anchor is in that body's frame, the drawn cable ends at `cableEnd`.
    virtual void MoveLine(Rigidbody& body, const Vec3& connectedAnchor, Transform& cableEnd) = 0;
    // Made fast to the ship and not yet let go: its line holds.
    virtual bool IsFast() const = 0;

protected:
    TugHitch() = default;
    TugHitch(const TugHitch&) = default;
    TugHitch& operator=(const TugHitch&) = default;
};

}  // namespace dm
