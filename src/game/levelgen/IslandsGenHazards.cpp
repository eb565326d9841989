#include "game/levelgen/IslandsGen.h"

namespace dm {

Routine IslandsGen::IcebergsSet() {
    co_await next_frame();
    BombSet();
}

void IslandsGen::BuildingsSet() {}

void IslandsGen::BombSet() {}

}  // namespace dm
