// The harbour's start: the ship or the departure line at sea, the gate in the basin, then the
// channel row by row from the basin out to the mouth with its marks, lanes and departing
// ships, the arriving ships at sea, and the land's day and night.

#include "game/levelgen/ProcHarbour.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Singleton.h"
#include "core/World.h"
#include "game/level/Indicator.h"
#include "game/levelgen/IslandsGen.h"
#include "game/ship/ShipNew.h"
#include "game/state/DaySwitchSource.h"
#include "game/state/GameManager.h"
#include "game/traffic/ActiveShip.h"
#include "math/Angles.h"
#include "math/Noise.h"
#include "render/MeshRenderer.h"

namespace dm {

namespace {

// The two hardest harbours are left to the player alone.
bool IsQuietLevel(std::int32_t level) { return level == 56 || level == 59; }

constexpr float kChannelSwing = 1000, kChannelSwingOffset = 500;  // the axis wanders ± 500 m
constexpr float kChannelSeed = 0.327f, kWidthSeed = 0.574f;  // noise rows of axis and width
constexpr float kBankToe = 25;  // the bank's foot lies 25 to 50 m in from its top
constexpr float kBankNoiseRows[4] = {0, 10, 20, 30};  // left and right foot, left and right top
constexpr int kGateSpan = 300;  // an untuned gate stands within ± this of the axis
constexpr float kTurnedGateX = 300, kTurnedGateZ = -1000, kTurnedGateZPerLevel = 10;
constexpr float kBasinGateZ = -550;
constexpr int kNextShipMin = 20, kNextShipMax = 60;  // rows between departing ships
constexpr int kArrivalMin = 100, kArrivalMax = 5000;  // metres beyond the start line at sea
// A channel shorter than this (a scene value set too short) still gets an inner end and a
// mouth, so the ship, the line and the routes always have their places.
constexpr std::int32_t kMinRows = 1;
// Arriving ships berth no nearer the player's berth than this: its quay and room to swing.
constexpr float kBerthClearance = 300;

Vec3 Flat(const Vec3& v) { return {v.x, 0, v.z}; }

// A stretch between P and Q: halfway, looking at Q, as long as P to Q along its own z.
void Stretch(Transform& t, const Vec3& p, const Vec3& q) {
    t.SetPosition(0.5f * (p + q));
    const Vec3 d = q - p;
    if (glm::length(d) > 1e-4f) t.SetRotation(math::LookRotation(glm::normalize(d)));
    t.localScale = {ProcHarbour::kStretchThickness, ProcHarbour::kStretchThickness, 0.5f * glm::length(d)};
}

void TurnToward(Transform& t, const Vec3& at) {
    Vec3 d = at - t.position();
    d.y = 0;
    if (glm::length(d) > 1e-4f) t.SetRotation(math::LookRotation(glm::normalize(d)));
}

}  // namespace

ProcHarbour* ProcHarbour::instance() { return Singleton<ProcHarbour>::instance(); }

void ProcHarbour::Start() {
    // 1
    matNum = Random::Range(0, kMaterialChoices);
    SetLandMaterial(matNum);
    DaySwitchSource* days = world().Service<DaySwitchSource>();
    if (days) days->DaySwitch().Subscribe(*this, [this](bool isDay) { MatSet(isDay); });
    // 2-3
    const GameManager* gm = GameManager::instance();
    const std::int32_t n = gm ? gm->activeShipNum : 0;
    departureNumber = n == 0 ? 0 : Random::Range(0, 2) + n / 2;
    arriveNumber = n == 0 ? 0 : Random::Range(0, 2) + n / 2;
    if (gm && IsQuietLevel(gm->levelDiff)) departureNumber = arriveNumber = 0;
    // 4
    LevelSet();
    PathCalculation();
    // A harbour entered after dusk has missed the crossing: take up the night at once.
    if (days && !days->IsDay()) MatSet(false);
}

void ProcHarbour::MatSet(bool isDay) { SetLandMaterial(isDay ? matNum : kMaterialChoices + matNum); }

void ProcHarbour::SetLandMaterial(int index) {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer || index < 0 || static_cast<std::size_t>(index) >= materials.size()) return;
    if (const MaterialRef& m = materials[static_cast<std::size_t>(index)]) renderer->SetSharedMaterial(m);
}

std::int32_t ProcHarbour::Rows() const {
    // Rows run while u < baseR / segmentL; at least kMinRows of them past the basin.
    const auto rows = static_cast<std::int32_t>(std::ceil(baseR / static_cast<float>(segmentL)));
    return std::max(rows, startPos + kMinRows);
}

bool ProcHarbour::IsMarkRow(std::int32_t u) const { return u % markDist == 0 || u == startPos; }

bool ProcHarbour::IsFirstMarkRow(std::int32_t u) const { return u == startPos; }

void ProcHarbour::LevelSet() {
    GameManager* gm = GameManager::instance();
    if (!gm || !islandsGen) {
        Log::Error("ProcHarbour: the harbour needs the game state and its level builder");
        return;
    }
    // Scene values that would divide by zero or run the coast backwards fall back to sane ones.
    if (segmentL <= 0 || markDist <= 0) {
        Log::Error("ProcHarbour: channel rows of " + std::to_string(segmentL) + " m and marks every " +
                   std::to_string(markDist) + " rows cannot be laid; using 20 m and 5 rows");
        segmentL = segmentL <= 0 ? 20 : segmentL;
        markDist = markDist <= 0 ? 5 : markDist;
    }
    if (m_SegmentCount < segmentStart + 2) {
        Log::Error("ProcHarbour: the coast from " + std::to_string(segmentStart) + " to " +
                   std::to_string(m_SegmentCount) + " degrees is no ring; using 20 to 340");
        segmentStart = 20;
        m_SegmentCount = 340;
    }

    StartAndGate();
    // 7
    meshBuilder = MeshBuilder{};
    Coast();
    // Part 3: the channel, row by row from the basin to the mouth.
    std::int32_t departureRow = departureNumber > 0 ? startPos : 0;
    shipCurrent = 0;
    channelLenght = 0;
    const std::int32_t rows = Rows();
    for (std::int32_t u = startPos; u < rows; ++u) ChannelRow(u, departureRow);
    CloseMesh();
    CommitMesh();
    // 5: the start distance, along the channel.
    if (Indicator* indicator = world().FindObjectOfType<Indicator>(true)) {
        indicator->startDistance = (channelLenght + kLengthMargin) / Indicator::kMile;
    }
}

void ProcHarbour::StartAndGate() {
    GameManager* gm = GameManager::instance();
    IslandsGen& builder = *islandsGen;
    // 1
    count = gm->levelDiff - (kFirstLevel - 1);
    const float c = static_cast<float>(count);
    x0 = Random::Range(-kStartSpreadPerLevel * c, kStartSpreadPerLevel * c);
    z0 = kStartZ + kStartZPerLevel * c;
    // 2
    if (gm->departure) {
        if (Transform* line = builder.departureExit.get()) line->SetPosition({x0, kLineHeight, z0});
    } else if (Transform* s = builder.ship.get()) {
        s->SetPosition({x0, 0, z0});
        s->SetEulerAngles({0, Random::Range(-kStartYawPerLevel * c, kStartYawPerLevel * c), 0});
    }
    // 3
    if (GameObject* old = markParent.get()) world().Destroy(*old);
    markParent = &world().CreateObject("HarbourMarks");
    startPos = kInnerRowsAt - count;
    baseChannelW = kChannelWidthAt - c;
    perlinChannel = kChannelNoiseAt - 2 * c;
    // 4
    turn = builder.isTurn ? 0 : builder.isPort;
    // 5
    if (GameObject* gate = gateBase.get()) {
        if (turn == 0) {
            const auto gx = static_cast<float>(Random::Range(-kGateSpan, kGateSpan));
            gate->transform().SetPosition({gx, 0, kBasinGateZ});
        } else {
            gate->transform().SetPosition({kTurnedGateX * static_cast<float>(turn), 0,
                                           kTurnedGateZ + kTurnedGateZPerLevel * c});
        }
    }
    // 6
    if (gm->departure) builder.DepartureLevelSet();
}

void ProcHarbour::ChannelRow(std::int32_t u, std::int32_t& departureRow) {
    const float fu = static_cast<float>(u), fc = static_cast<float>(count);
    const float z = -fu * static_cast<float>(segmentL);
    // 1
    xOld = xBase;
    xBase = kChannelSwing * math::PerlinNoise((fu - static_cast<float>(startPos)) / perlinChannel,
                                              kChannelSeed * fc) -
            kChannelSwingOffset;
    const float w = math::PerlinNoise(fu / perlinChannel, kWidthSeed * fc);
    const float cw = baseChannelW * (2 * w + 1);
    // 2
    if (u == startPos) {
        const Vec3 gate = gateBase ? gateBase->transform().position() : Vec3{0, 0, 0};
        channelLenght = glm::length(Vec3{xBase, 0, z} - gate);
    } else {
        const float dx = xOld - xBase, l = static_cast<float>(segmentL);
        channelLenght += std::sqrt(l * l + dx * dx);
    }
    // 3: a departing ship waits on its row, headed for the next row down the channel. It is
    // made whole here, kind and heading, so one on the last row sails out too.
    if (u == departureRow && departureNumber > 0 && shipCurrent < departureNumber) {
        if (ShipNew* s = TrafficShip({xBase - kExitLane, 0, z})) {
            const float nextX = kChannelSwing * math::PerlinNoise(
                                                    (fu + 1 - static_cast<float>(startPos)) / perlinChannel,
                                                    kChannelSeed * fc) -
                                kChannelSwingOffset;
            TurnToward(s->transform(), {nextX - kExitLane, 0, z - static_cast<float>(segmentL)});
            if (ActiveShip* a = s->GetComponent<ActiveShip>()) a->shipType = ActiveShip::ShipType::Exit;
            activeShip = s;
        }
        ++shipCurrent;
        if (shipCurrent < departureNumber) departureRow += Random::Range(kNextShipMin, kNextShipMax);
    }
    // 4
    const float bL = math::PerlinNoise(fu / perlinH, kBankNoiseRows[0]);
    const float bR = math::PerlinNoise(fu / perlinH, kBankNoiseRows[1]);
    const float tL = math::PerlinNoise(fu / perlinH, kBankNoiseRows[2]);
    const float tR = math::PerlinNoise(fu / perlinH, kBankNoiseRows[3]);
    const float left = xBase - cw + kMarkInset, right = xBase + cw - kMarkInset;
    // 5
    if (IsMarkRow(u)) MarkRow(u, left, right, z);
    // 6: between mark rows the marks follow the channel's tightest point.
    if (u > startPos + markDist) {
        if (GameObject* m = marks[0].get(); m && left > m->transform().position().x) {
            m->transform().SetPosition({left, 0, z});
            if (marks[1] && marks[2]) SetBetwee(*marks[2], *marks[1], *marks[0]);
        }
        if (GameObject* m = marks[3].get(); m && right < m->transform().position().x) {
            m->transform().SetPosition({right, 0, z});
            if (marks[4] && marks[5]) SetBetwee(*marks[5], *marks[4], *marks[3]);
        }
    }
    // 7
    if (u + 1 >= Rows()) ChannelMouth(left, right, z);
    // 8: the cross-section, the water between the banks' feet left open.
    const bool after = u > startPos;
    const float uvZ = fu * static_cast<float>(segmentL) / baseR;
    auto section = [&](float x, float y, bool triangles) {
        BuildChannel(meshBuilder, {x, y, z}, {x / baseR, uvZ}, triangles && after);
    };
    section(-kBasinHalfWidth, hBase, false);
    section(xBase - cw, hBase * (1 - bL), true);
    section(xBase - cw + kBankToe * (tL + 1), 0, true);
    section(xBase + cw - kBankToe * (tR + 1), 0, false);
    section(xBase + cw, hBase * (1 - bR), true);
    section(kBasinHalfWidth, hBase, true);
}

void ProcHarbour::MarkRow(std::int32_t u, float left, float right, float z) {
    const bool first = IsFirstMarkRow(u);
    if (!first) {
        marks[1] = marks[0];
        marks[4] = marks[3];
    }
    GameObject& l = MarkCopy(leftTemplate, {left, 0, z});
    marks[0] = &l;
    Lane(noEnterRight, l.transform().position() + Vec3{kLaneNear, 0, 0});
    Lane(noEnterRight, l.transform().position() + Vec3{kLaneFar, 0, 0});
    GameObject& r = MarkCopy(rightTemplate, {right, 0, z});
    marks[3] = &r;
    Lane(noEnterLeft, r.transform().position() - Vec3{kLaneNear, 0, 0});
    Lane(noEnterLeft, r.transform().position() - Vec3{kLaneFar, 0, 0});
    if (!first) {
        GameObject& lb = MarkCopy(borderTemplateL, {0, 0, 0});
        SetBetwee(lb, *marks[1], *marks[0]);
        marks[2] = &lb;
        GameObject& rb = MarkCopy(borderTemplateR, {0, 0, 0});
        SetBetwee(rb, *marks[4], *marks[3]);
        marks[5] = &rb;
    }
}

void ProcHarbour::ChannelMouth(float left, float right, float z) {
    // 1
    channelLenght += glm::length(Vec2{xBase - x0, z - z0});
    // 2: the last marks at the mouth, their borders stretched to them (made when a short
    // channel has none yet).
    if (GameObject* m = marks[0].get()) m->transform().SetPosition({left, 0, z});
    if (GameObject* m = marks[3].get()) m->transform().SetPosition({right, 0, z});
    if (marks[1] && marks[0]) {
        if (!marks[2]) marks[2] = &MarkCopy(borderTemplateL, {0, 0, 0});
        SetBetwee(*marks[2], *marks[1], *marks[0]);
    }
    if (marks[4] && marks[3]) {
        if (!marks[5]) marks[5] = &MarkCopy(borderTemplateR, {0, 0, 0});
        SetBetwee(*marks[5], *marks[4], *marks[3]);
    }
    // 3: the mouth closed to the coast on either side.
    const auto& v = meshBuilder.vertices;
    GameObject& westEnd = MarkCopy(leftTemplate, v[static_cast<std::size_t>(indIsland - 2)]);
    marks[1] = &westEnd;
    GameObject& westBorder = MarkCopy(borderTemplateL, {0, 0, 0});
    SetBetwee(westBorder, *marks[0], westEnd);
    marks[2] = &westBorder;
    GameObject& eastEnd = MarkCopy(rightTemplate, v[0]);
    marks[4] = &eastEnd;
    GameObject& eastBorder = MarkCopy(borderTemplateR, {0, 0, 0});
    SetBetwee(eastBorder, *marks[3], eastEnd);
    marks[5] = &eastBorder;
    // 4
    shipsPos.assign(static_cast<std::size_t>(std::max(arriveNumber, 0)) + 1, Vec3{0, 0, 0});
    if (const Transform* s = islandsGen->ship.get()) shipsPos[0] = s->position();
    // 5: the departure line faces the mouth.
    const GameManager* gm = GameManager::instance();
    if (gm && gm->departure) {
        if (Transform* line = islandsGen->departureExit.get()) {
            const Vec3 mouth = 0.5f * (marks[0]->transform().position() + marks[3]->transform().position());
            TurnToward(*line, mouth + Vec3{0, kLineHeight, 0});
        }
    }
    // 6
    ArrivingShips();
    // 7
    startPosEnter = marks[3]->transform().position() + Vec3{-kExitLane, 0, -kEnterStartBack};
}

std::int32_t ProcHarbour::BerthSlots() {
    // Slots run east from x = -100 across the basin's end of the inbound route.
    const float reach = kBasinHalfWidth - kSlotBankClearance;
    const float first = kEnterTo.x + kBerthSlotFirst;
    return static_cast<std::int32_t>(std::floor((reach - first) / kBerthSlotStep)) + 1;
}

void ProcHarbour::ArrivingShips() {
    // Each arriving ship is given a berth slot of its own. The slots run east across the
    // basin; those that would lie in the bank or in the player's berth are passed over, so a
    // large traffic setting fills the basin and no more.
    const Transform* gate = gateBase ? &gateBase->transform() : nullptr;
    std::vector<std::int32_t> slots;
    for (std::int32_t k = 0; k < BerthSlots(); ++k) {
        const Vec3 slot{kEnterTo.x + kBerthSlotFirst + kBerthSlotStep * static_cast<float>(k), 0, kEnterTo.z};
        if (gate && glm::distance(Flat(gate->position()), slot) < kBerthClearance) continue;
        slots.push_back(k);
    }
    std::size_t nextSlot = 0;
    for (std::int32_t j = 0; j < arriveNumber; ++j) {
        const auto d = static_cast<float>(Random::Range(kArrivalMin, kArrivalMax));
        const Vec3 p{Random::Range(-d / 2, d / 2), 0, kStartZ - d};
        bool clear = true;
        for (std::int32_t k = 0; k <= j; ++k) {
            if (glm::distance(p, shipsPos[static_cast<std::size_t>(k)]) < kArrivalSpacing) clear = false;
        }
        if (!clear || nextSlot >= slots.size()) continue;  // not placed, no retry
        ShipNew* s = TrafficShip(p);
        if (!s) continue;
        TurnToward(s->transform(), marks[3]->transform().position() - Vec3{kExitLane, 0, 0});
        if (ActiveShip* a = s->GetComponent<ActiveShip>()) {
            a->shipType = ActiveShip::ShipType::Enter;
            a->setInd = slots[nextSlot];
        }
        ++nextSlot;
        shipsPos[static_cast<std::size_t>(j) + 1] = p;
    }
}

ShipNew* ProcHarbour::TrafficShip(const Vec3& at) {
    GameManager* gm = GameManager::instance();
    if (!gm || gm->shipTemplates.empty()) return nullptr;
    const std::int32_t i = Random::Range(0, static_cast<std::int32_t>(gm->shipTemplates.size()));
    GameObject& hull = world().Instantiate(gm->shipTemplates[static_cast<std::size_t>(i)], at, Quat{1, 0, 0, 0});
    ShipNew* s = hull.GetComponent<ShipNew>();
    if (!s) {
        Log::Error("ProcHarbour: the ship template has no ShipNew");
        return nullptr;
    }
    s->templateInd = i;
    s->isActive = true;
    if (!hull.GetComponent<ActiveShip>()) {
        Log::Error("ProcHarbour: the ship template has no ActiveShip to sail the harbour's routes");
    }
    return s;
}

GameObject& ProcHarbour::MarkCopy(const Template& t, const Vec3& at) {
    GameObject& o = world().Instantiate(t, at, Quat{1, 0, 0, 0}, markParent ? &markParent->transform() : nullptr);
    o.transform().SetPosition(at);
    return o;
}

GameObject& ProcHarbour::Lane(const Ref<GameObject>& parent, const Vec3& at) {
    Transform* p = parent ? &parent->transform() : nullptr;
    GameObject& sphere = world().Instantiate(noEnterSphere, at, Quat{1, 0, 0, 0}, p);
    sphere.transform().SetPosition(at);
    return sphere;
}

void ProcHarbour::SetBetwee(GameObject& stretched, const GameObject& from, const GameObject& to) {
    Stretch(stretched.transform(), from.transform().position(), to.transform().position());
}

void ProcHarbour::SetBetweenVerticies(std::int32_t i, std::int32_t j) {
    const auto& v = meshBuilder.vertices;
    SetBetweenVerticies(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)]);
}

void ProcHarbour::SetBetweenVerticies(const Vec3& from, const Vec3& to) {
    GameObject& capsule = MarkCopy(capsuleTemplate, {0, 0, 0});
    Stretch(capsule.transform(), from, to);
}

}  // namespace dm
