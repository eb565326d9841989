#pragma once
// The departure line: a trigger volume across the harbour mouth. The level is won when the
// ship has crossed it from the side its forward axis points to, to the other side, and the
// last of the ship's colliders has left it.

#include <cstdint>

#include "core/Component.h"
#include "math/Types.h"

namespace dm {

class DepartureTrigger : public Component {
public:
    bool correctEnter = false;       // the ship came in from the front side; never reset
    std::int32_t colliderCount = 0;  // ship colliders inside the volume now

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    // Which side of the line the ship is on: positive in front, negative behind.
    float Side(const Collider& other) const;
};

}  // namespace dm
