// The harbour generator's pieces on their own: the coast's and the channel's triangles, the
// stretch that lays a border or a coast segment between two points, the berth slots a basin
// holds, and the land's day and night.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/World.h"
#include "game/levelgen/ProcHarbour.h"
#include "game/state/DaySwitchSource.h"
#include "math/MeshBuilder.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "support/HeadlessWorld.h"

namespace dm::test {
namespace {

struct Days : DaySwitchSource {
    Notification<bool> list;
    bool day = true;
    Notification<bool>& DaySwitch() override { return list; }
    bool IsDay() const override { return day; }
    Routine SmokeColorChange(bool, std::vector<Ref<ParticleSystem>>) override { co_return; }
};

using Triangles = std::vector<std::int32_t>;

// Appends `n` vertices, triangles asked for on the last only, and gives what was added.
template <class Append>
Triangles Added(int n, Append append) {
    MeshBuilder b;
    for (int i = 0; i < 8; ++i)
        b.vertices.push_back({0, 0, 0});  // two earlier rows' worth
    const std::size_t before = b.indices.size();
    for (int i = 0; i < n; ++i)
        append(b, i == n - 1);
    return {b.indices.begin() + static_cast<std::ptrdiff_t>(before), b.indices.end()};
}

TEST(ProcHarbour, TheCoastAndTheChannelJoinTheirVerticesToTheOnesBefore) {
    HeadlessWorld h;
    ProcHarbour& harbour = h.world.CreateObject("Harbour").AddComponent<ProcHarbour>();
    // After 8 earlier vertices the coast's third vertex is n = 11 and the channel's n = 9.
    const Triangles coast = Added(3, [&](MeshBuilder& b, bool last) {
        harbour.BuildShoreline(b, {0, 0, 0}, {0, 0}, last);
    });
    EXPECT_EQ(coast, (Triangles{9, 8, 6, 8, 5, 6, 10, 9, 6}));
    const Triangles channel = Added(1, [&](MeshBuilder& b, bool last) {
        harbour.BuildChannel(b, {0, 0, 0}, {0, 0}, last);
    });
    EXPECT_EQ(channel, (Triangles{8, 7, 1, 8, 1, 2}));
    EXPECT_TRUE(Added(1, [&](MeshBuilder& b, bool) {
                    harbour.BuildChannel(b, {0, 0, 0}, {0, 0}, false);
                }).empty());
}

TEST(ProcHarbour, AStretchLiesHalfwayLooksAtItsFarEndAndIsAsLongAsTheGap) {
    HeadlessWorld h;
    GameObject& from = h.world.CreateObject("From");
    GameObject& to = h.world.CreateObject("To");
    GameObject& border = h.world.CreateObject("Border");
    from.transform().SetPosition({100, 0, -200});
    to.transform().SetPosition({130, 0, -160});
    ProcHarbour::SetBetwee(border, from, to);
    const Transform& t = border.transform();
    EXPECT_NEAR(t.position().x, 115, 1e-3f);
    EXPECT_NEAR(t.position().z, -180, 1e-3f);
    EXPECT_NEAR(t.forward().x, 0.6f, 1e-4f);
    EXPECT_NEAR(t.forward().z, 0.8f, 1e-4f);
    EXPECT_NEAR(t.localScale.x, ProcHarbour::kStretchThickness, 1e-5f);
    EXPECT_NEAR(t.localScale.y, ProcHarbour::kStretchThickness, 1e-5f);
    EXPECT_NEAR(t.localScale.z, 25, 1e-3f);  // half of 50 m: a piece is 2 units long
}

TEST(ProcHarbour, TheBasinHoldsTwentyBerthSlotsClearOfItsBanks) {
    const std::int32_t slots = ProcHarbour::BerthSlots();
    EXPECT_EQ(slots, 20);
    const float last = ProcHarbour::kEnterTo.x + ProcHarbour::kBerthSlotFirst +
                       ProcHarbour::kBerthSlotStep * static_cast<float>(slots - 1);
    EXPECT_LE(last, ProcHarbour::kBasinHalfWidth - ProcHarbour::kSlotBankClearance);
    EXPECT_GT(last + ProcHarbour::kBerthSlotStep,
              ProcHarbour::kBasinHalfWidth - ProcHarbour::kSlotBankClearance);
}

TEST(ProcHarbour, TheLandTakesItsNightMaterialAtDuskAndItsOwnAgainAtDawn) {
    HeadlessWorld h;
    Days days;
    h.world.ProvideService<DaySwitchSource>(&days);
    GameObject& land = h.world.CreateObject("Harbour");
    MeshRenderer& drawn = land.AddComponent<MeshRenderer>();
    ProcHarbour& harbour = land.AddComponent<ProcHarbour>();
    std::vector<MaterialRef> materials;
    for (int i = 0; i < 6; ++i)
        materials.push_back(std::make_shared<Material>("Land" + std::to_string(i)));
    harbour.materials = materials;
    h.Frames(1);  // its start: without a level it lays nothing out, but it hears the days
    const std::size_t chosen = static_cast<std::size_t>(harbour.matNum);
    ASSERT_LT(chosen, 3u);
    EXPECT_EQ(drawn.sharedMaterial(), materials[chosen]);
    days.day = false;
    days.list.Raise(false);
    EXPECT_EQ(drawn.sharedMaterial(), materials[3 + chosen]);
    days.day = true;
    days.list.Raise(true);
    EXPECT_EQ(drawn.sharedMaterial(), materials[chosen]);
}

}  // namespace
}  // namespace dm::test
