// The starting curves a scene gets when it has none of its own.

#include <gtest/gtest.h>

#include "game/sky/DayCycleManager.h"
#include "game/sky/SkyCurves.h"

namespace dm {
namespace {

TEST(SkyCurves, SunIsFullAtNoonDarkAtMidnightAndWrapsAround) {
    const Curve sun = DefaultSunCurve();
    EXPECT_GE(sun.Evaluate(0.25f), 0.95f);  // noon: windows dark, no dust
    EXPECT_EQ(sun.Evaluate(0.75f), 0);      // midnight
    EXPECT_EQ(sun.Evaluate(0), sun.Evaluate(1));
    EXPECT_EQ(sun.Evaluate(1.02f), sun.Evaluate(1));  // a step past the end holds the end
    int crossings = 0;
    float previous = sun.Evaluate(0);
    for (int i = 1; i <= 1000; ++i) {
        const float v = sun.Evaluate(static_cast<float>(i) / 1000);
        EXPECT_GE(v, 0) << i;
        EXPECT_LE(v, 1) << i;
        if ((previous < DayCycleManager::kDayThreshold) != (v < DayCycleManager::kDayThreshold)) {
            ++crossings;
        }
        previous = v;
    }
    EXPECT_EQ(crossings, 2);  // one dusk, one dawn
}

TEST(SkyCurves, AtmosphereThickestAtSunriseAndSunset) {
    const Curve a = DefaultAtmosphereThick();
    EXPECT_EQ(a.Evaluate(0), a.Evaluate(1));
    EXPECT_GT(a.Evaluate(0.5f), a.Evaluate(0.25f));
    EXPECT_GT(a.Evaluate(0), a.Evaluate(0.75f));
    for (int i = 0; i <= 100; ++i)
        EXPECT_GT(a.Evaluate(static_cast<float>(i) / 100), 0) << i;
}

TEST(SkyCurves, ADayCycleStartsWithThem) {
    DayCycleManager day;
    EXPECT_EQ(day.sunCurve.Evaluate(0.25f), DefaultSunCurve().Evaluate(0.25f));
    EXPECT_EQ(day.atmosphereThick.Evaluate(0.5f), DefaultAtmosphereThick().Evaluate(0.5f));
    EXPECT_EQ(day.dayDuration, 30);
}

}  // namespace
}  // namespace dm
