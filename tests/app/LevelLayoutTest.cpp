#include <gtest/gtest.h>
#include <chrono>
#include "LevelFixture.h"
namespace dm::app {
namespace {
TEST(Probe, Times) {
    struct C { int level; int scene; };
    for (C c : {C{0, 1}, C{4, 1}, C{18, 1}, C{19, 1}, C{27, 1}, C{29, 1}, C{8, 3}, C{7, 4}}) {
        auto t0 = std::chrono::steady_clock::now();
        LevelOptions o; o.level = c.level; o.scene = c.scene;
        SeaLevel s(o);
        auto t1 = std::chrono::steady_clock::now();
        std::printf("level %d scene %d: %.3f s kDiff %g\n", c.level, c.scene,
                    std::chrono::duration<double>(t1 - t0).count(), s.builder().kDiff);
    }
}
}  // namespace
}  // namespace dm::app
