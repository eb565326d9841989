// Every ship of the templates, measured on calm water as a yard would on delivery, meets the
// usual manoeuvrability criteria for merchant ships — and still handles like itself.

#include <gtest/gtest.h>

#include "SeaTrial.h"
#include "content/ships/ShipCatalog.h"

namespace dm::app {
namespace {

class EveryShip : public ::testing::TestWithParam<int> {};

TEST_P(EveryShip, MeetsTheManoeuvringCriteriaAtItsServiceSpeed) {
    const content::ShipParticulars& particulars = content::ShipCatalog()[static_cast<std::size_t>(GetParam())];
    const TrialResult r = RunSeaTrial(GetParam());
    ASSERT_TRUE(r.turned && r.stopped) << particulars.name;
    EXPECT_LE(r.advance, 4.5f) << particulars.name;
    EXPECT_LE(r.tactical, 5.f) << particulars.name;
    EXPECT_LE(r.stopping, 15.f) << particulars.name;
    EXPECT_NEAR(r.knots, particulars.knots, 0.1f * particulars.knots) << particulars.name;
}

INSTANTIATE_TEST_SUITE_P(Templates, EveryShip,
                         ::testing::Range(0, static_cast<int>(content::ShipCatalog().size())));

TEST(SeaTrialOrder, SmallShipsTurnTighterThanLiners) {
    constexpr int kYacht = 3, kLiner = 14;
    EXPECT_LT(RunSeaTrial(kYacht).tactical, RunSeaTrial(kLiner).tactical);
}

}  // namespace
}  // namespace dm::app
