#pragma once
// The mooring gate: a frame with a solid collider. Lying still in it, lined up with it bow-in
// or stern-in, wins the level; running into it too fast damages the ship.

#include <functional>

#include "core/Component.h"
#include "core/Object.h"
#include "physics/Collision.h"

namespace dm {

class GameDisp;
class Transform;

class TargetGate : public Component {
public:
    static constexpr float kAlignedWithin = 2;        // degrees off the gate's axis
    static constexpr float kInGateWithin = 20;        // metres from the frame's centre
    static constexpr float kStoppedBelow = 0.5f;      // m/s, 1 kt on the speed readout
    static constexpr float kHardContactAbove = 2.5f;  // m/s
    static constexpr float kSpeedLossAbove = 1.5f;    // m/s lost within the check
    static constexpr float kCheckSeconds = 0.2f;
    static constexpr float kSinkPerSpeed = 0.02f;  // flooding strength per m/s

    // Starts the ship's damage routine for one contact: (contact, strength, target flag).
    // Whoever hands the ship over wires it to ShipNew::NewCollision; unwired, contacts with
    // the gate do no damage.
    using NewCollisionHook = std::function<void(const Collision&, float, bool)>;

    Ref<GameDisp> gameDisp;
    Ref<Transform> gateFrame;         // centre of the frame; the gate itself when unset
    Ref<Transform> ship;              // the player's ship; set by level generation
    bool isCollisionChecked = false;  // a contact check runs, or a hard contact happened
    NewCollisionHook newCollision;

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;

    // Whether the ship lies lined up with the gate, bow or stern first, close to its centre.
    bool ShipInGate() const;

private:
    Routine CollisionCheck(Collision contact);
    GameDisp* Display();
    bool ShipCollisionCheck() const;  // the ship takes damage just now
};

}  // namespace dm
