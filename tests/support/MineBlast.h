#pragma once
// A mine going off against a ship, as the physics reports it: a "Bomb" just below the point
// it touches, one contact there.

#include "core/GameObject.h"
#include "core/World.h"
#include "game/ship/ShipNew.h"
#include "math/Types.h"
#include "physics/Collision.h"

namespace dm::test {

// `local` is the point of the hull the mine touches, in the ship's own frame.
inline void SetOffMineAt(World& world, ShipNew& ship, const Vec3& local) {
    GameObject& mine = world.CreateObject("Mine");
    mine.tag = "Bomb";
    const Vec3 at = ship.transform().TransformPoint(local);
    mine.transform().SetPosition(at - Vec3{0, 1, 0});
    Collision c;
    c.gameObject = &mine;
    c.transform = &mine.transform();
    c.contacts.push_back({at});
    ship.OnCollisionEnter(c);
}

}  // namespace dm::test
