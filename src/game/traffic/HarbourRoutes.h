#pragma once
// What a harbour generator publishes for its traffic: the outbound and inbound routes, as
// corner points in world space. The harbour generator of a level derives from it; a traffic
// ship finds it as the scene's one HarbourRoutes and copies the route its kind sails.

#include <vector>

#include "core/Component.h"
#include "math/Types.h"

namespace dm {

class HarbourRoutes : public Component {
public:
    std::vector<Vec3> shipPathExit;   // from the berths out to sea
    std::vector<Vec3> shipPathEnter;  // from sea up the channel to the berths
};

}  // namespace dm
