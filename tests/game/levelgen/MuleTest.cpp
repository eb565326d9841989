// The ship spawn marker: which ship it places, in which role, where, and how often.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/World.h"
#include "game/levelgen/Mule.h"
#include "game/ship/ShipNew.h"
#include "game/state/GameManager.h"
#include "math/Angles.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "support/HeadlessWorld.h"

namespace dm::test {
namespace {

// All berths are this wide, which fixes how far a moored ship sits from its marker: half of what
// the hull leaves free, so 0.5 * (30 - 10) = 10 for a 10 m hull.
constexpr float kBerthWidth = 30;
constexpr int kMarkers = 200;
// Wide enough that a ship's x, divided by this and rounded, gives back the index of the marker
// that placed it.
constexpr float kMarkerSpacing = 1000;

// Holds a game manager with three hull templates and the markers under test. Each test calls
// Place, runs one frame so that the markers act, and then looks at the ships and at the refs in
// markers.
struct MuleScene {
    HeadlessWorld h;
    GameManager* gm = nullptr;
    std::vector<Ref<GameObject>> markers;  // empty once a marker has gone

    // Three hulls: a 10 m box, a 10 m box inside 12 m capsules, and one with no hull shape.
    MuleScene() {
        gm = &h.world.CreateObject("GameManager").AddComponent<GameManager>();
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value because the template runs later, once a marker asks
            // for its ship. It also goes into the name, which lets a test match a ship's
            // templateInd to the hull really built.
            gm->shipTemplates.emplace_back(
                "Hull" + std::to_string(i), [i](World& w) -> GameObject& {
                    GameObject& hull = w.CreateObject("Hull" + std::to_string(i));
                    // The marker only chooses the ship's role; the ship's own set-up is not under
                    // test.
                    hull.AddComponent<ShipNew>().SetEnabled(false);
                    if (i < 2) hull.AddComponent<BoxCollider>(Vec3{10, 4, 60});
                    if (i == 1) {
                        GameObject& side = w.CreateObject("Fender", &hull.transform());
                        // A radius of 6 makes this capsule 12 m across, wider than the 10 m box
                        // and the second capsule of 8 m. The hull's width must therefore come from
                        // the widest collider, including those on child objects.
                        side.AddComponent<CapsuleCollider>(6.f, 60.f,
                                                           CapsuleCollider::Direction::Z);
                        side.AddComponent<CapsuleCollider>(4.f, 60.f,
                                                           CapsuleCollider::Direction::Z);
                    }
                    return hull;
                });
        }
    }

    // Markers in a row along x, each turned 90 degrees and as wide as its berth.
    void Place(bool isStatic, bool isRandomOn, int count = kMarkers, unsigned seed = 3) {
        // A fixed seed makes the random choices repeat from run to run, so the ranges that the
        // tests allow for counts can't fail by chance.
        Random::InitState(seed);
        // The batch stays open for the whole loop, so both flags of a marker are set before it
        // closes.
        World::CreationBatch batch(h.world);
        for (int k = 0; k < count; ++k) {
            GameObject& m = h.world.CreateObject("Mule");
            m.transform().SetPositionAndRotation({kMarkerSpacing * static_cast<float>(k), 0, 50},
                                                 math::FromEuler(0, 90, 0));
            m.transform().localScale = {kBerthWidth, 1, 1};
            Mule& mule = m.AddComponent<Mule>();
            mule.isStatic = isStatic;
            mule.isRandomOn = isRandomOn;
            markers.emplace_back(&m);
        }
    }

    // The templates switch their ShipNew off, and the tests rely on this search finding such ships
    // too.
    std::vector<ShipNew*> Ships() const { return h.world.FindObjectsOfType<ShipNew>(true); }
};

// The hull widths the marker should measure, by template. The hull without colliders counts as 0
// wide, so its centre lands right on the berth edge, 15 from the marker.
float WidthOf(int templateInd) {
    return templateInd == 0 ? 10.f : templateInd == 1 ? 12.f : 0.f;
}

TEST(Mule, AStaticMarkerMoorsItsShipAgainstTheBerthEdgeEitherWayRound) {
    MuleScene scene;
    scene.Place(true, false);
    scene.h.Frames(1);
    const std::vector<ShipNew*> ships = scene.Ships();
    ASSERT_EQ(ships.size(), static_cast<std::size_t>(kMarkers));
    int turned = 0;
    std::vector<int> byTemplate(3, 0);
    // A marker turned 90 degrees about y has its right side along world z. The mooring shift
    // therefore leaves x alone, and x can still tell which marker a ship came from.
    const Vec3 berthRight = math::FromEuler(0, 90, 0) * axis::right;
    for (ShipNew* s : ships) {
        EXPECT_TRUE(s->isStatic);
        EXPECT_FALSE(s->isActive);
        ASSERT_GE(s->templateInd, 0);
        ASSERT_LT(s->templateInd, 3);
        ++byTemplate[static_cast<std::size_t>(s->templateInd)];
        EXPECT_EQ(s->gameObject().name, "Hull" + std::to_string(s->templateInd));
        const Vec3 at = s->transform().position();
        const float k = std::round(at.x / kMarkerSpacing);
        const Vec3 marker{kMarkerSpacing * k, 0, 50};
        // The shift is 10 for template 0, 9 for template 1 and 15 for template 2.
        const Vec3 expected =
            marker + berthRight * (0.5f * (kBerthWidth - WidthOf(s->templateInd)));
        EXPECT_NEAR(glm::distance(at, expected), 0, 1e-3f) << "template " << s->templateInd;
        const float yaw = s->transform().eulerAngles().y;
        // A moored ship keeps the marker's yaw of 90 or is turned half round to 270; no other
        // heading is allowed.
        EXPECT_TRUE(std::abs(yaw - 90) < 0.01f || std::abs(yaw - 270) < 0.01f) << yaw;
        if (std::abs(yaw - 270) < 0.01f) ++turned;
    }
    // An even choice among three templates gives about 67 ships each out of 200, so more than 30
    // leaves ample room for chance.
    for (int n : byTemplate)
        EXPECT_GT(n, 30);
    // An even chance of turning gives about 100 of 200.
    EXPECT_GT(turned, 60);
    EXPECT_LT(turned, 140);
    // A ref tests false once its object is destroyed, so this shows that each marker removes
    // itself.
    for (const Ref<GameObject>& m : scene.markers)
        EXPECT_FALSE(m);
}

TEST(Mule, AnActiveMarkerSetsATrafficShipUnderWayAtItsPose) {
    MuleScene scene;
    scene.Place(false, false, 20);
    scene.h.Frames(1);
    const std::vector<ShipNew*> ships = scene.Ships();
    ASSERT_EQ(ships.size(), 20u);
    for (ShipNew* s : ships) {
        EXPECT_TRUE(s->isActive);
        EXPECT_FALSE(s->isStatic);
        const Vec3 at = s->transform().position();
        // A whole multiple of the spacing leaves 0, so x is checked without working out which
        // marker placed the ship. Unlike a moored ship, this one gets no sideways shift.
        EXPECT_NEAR(std::fmod(at.x, kMarkerSpacing), 0, 1e-3f);
        EXPECT_FLOAT_EQ(at.z, 50);
        EXPECT_NEAR(s->transform().eulerAngles().y, 90, 0.01f);
    }
}

TEST(Mule, ARandomMarkerPlacesAShipAboutHalfTheTime) {
    MuleScene scene;
    scene.Place(false, true);
    scene.h.Frames(1);
    const auto placed = static_cast<int>(scene.Ships().size());
    EXPECT_GT(placed, 70);
    EXPECT_LT(placed, 130);
    for (const Ref<GameObject>& m : scene.markers)
        EXPECT_FALSE(m);
}

TEST(Mule, WithoutShipTemplatesTheMarkerOnlyGoes) {
    MuleScene scene;
    // The templates go before any marker exists. The markers are static and not random, a kind
    // that otherwise places a ship each time, so an empty result comes from the missing templates
    // alone.
    scene.gm->shipTemplates.clear();
    scene.Place(true, false, 3);
    scene.h.Frames(1);
    EXPECT_TRUE(scene.Ships().empty());
    for (const Ref<GameObject>& m : scene.markers)
        EXPECT_FALSE(m);
}

}  // namespace
}  // namespace dm::test
