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
bool IsQuietLevel(std::int32_t level) {
    return level == 56 || level == 59;
}

constexpr float kChannelSwing = 1000, kChannelSwingOffset = 500;  // the axis wanders ± 500 m
constexpr float kChannelSeed = 0.327f, kWidthSeed = 0.574f;       // noise rows of axis and width
constexpr float kBankToe = 25;  // the bank's foot lies 25 to 50 m in from its top
constexpr float kBankNoiseRows[4] = {0, 10, 20, 30};  // left and right foot, left and right top
constexpr int kGateSpan = 300;  // an untuned gate stands within ± this of the axis
constexpr float kTurnedGateX = 300, kTurnedGateZ = -1000, kTurnedGateZPerLevel = 10;
constexpr float kBasinGateZ = -550;
constexpr int kNextShipMin = 20, kNextShipMax = 60;  // rows between departing ships
// A channel shorter than this (a scene value set too short) still gets an inner end and a
// mouth, so the ship, the line and the routes always have their places.
constexpr std::int32_t kMinRows = 1;

}  // namespace

void ProcHarbour::TurnToward(Transform& t, const Vec3& at) {
    Vec3 d = at - t.position();
    d.y = 0;
    if (glm::length(d) > 1e-4f) t.SetRotation(math::LookRotation(glm::normalize(d)));
}

ProcHarbour* ProcHarbour::instance() {
    return Singleton<ProcHarbour>::instance();
}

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

void ProcHarbour::MatSet(bool isDay) {
    SetLandMaterial(isDay ? matNum : kMaterialChoices + matNum);
}

void ProcHarbour::SetLandMaterial(int index) {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer || index < 0 || static_cast<std::size_t>(index) >= materials.size()) return;
    if (const MaterialRef& m = materials[static_cast<std::size_t>(index)])
        renderer->SetSharedMaterial(m);
}

std::int32_t ProcHarbour::Rows() const {
    // Rows run while u < baseR / segmentL; at least kMinRows of them past the basin.
    const auto rows = static_cast<std::int32_t>(std::ceil(baseR / static_cast<float>(segmentL)));
    return std::max(rows, startPos + kMinRows);
}

bool ProcHarbour::IsMarkRow(std::int32_t u) const {
    return u % markDist == 0 || u == startPos;
}

bool ProcHarbour::IsFirstMarkRow(std::int32_t u) const {
    return u == startPos;
}

void ProcHarbour::LevelSet() {
    GameManager* gm = GameManager::instance();
    if (!gm || !islandsGen) {
        Log::Error("ProcHarbour: the harbour needs the game state and its level builder");
        return;
    }
    // Scene values that would divide by zero or run the coast backwards fall back to sane ones.
    if (segmentL <= 0 || markDist <= 0) {
        Log::Error("ProcHarbour: channel rows of " + std::to_string(segmentL) +
                   " m and marks every " + std::to_string(markDist) +
                   " rows cannot be laid; using " + std::to_string(kDefaultSegmentL) + " m and " +
                   std::to_string(kDefaultMarkDist) + " rows");
        segmentL = segmentL <= 0 ? kDefaultSegmentL : segmentL;
        markDist = markDist <= 0 ? kDefaultMarkDist : markDist;
    }
    if (m_SegmentCount < segmentStart + 2) {
        Log::Error("ProcHarbour: the coast from " + std::to_string(segmentStart) + " to " +
                   std::to_string(m_SegmentCount) + " degrees is no ring; using " +
                   std::to_string(kDefaultSegmentStart) + " to " +
                   std::to_string(kDefaultSegmentCount));
        segmentStart = kDefaultSegmentStart;
        m_SegmentCount = kDefaultSegmentCount;
    }

    StartAndGate();
    // 7
    meshBuilder = MeshBuilder{};
    Coast();
    // The channel, row by row from the basin to the mouth.
    std::int32_t departureRow = departureNumber > 0 ? startPos : 0;
    shipCurrent = 0;
    channelLenght = 0;
    const std::int32_t rows = Rows();
    for (std::int32_t u = startPos; u < rows; ++u)
        ChannelRow(u, departureRow);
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
            const float nextX =
                kChannelSwing *
                    math::PerlinNoise((fu + 1 - static_cast<float>(startPos)) / perlinChannel,
                                      kChannelSeed * fc) -
                kChannelSwingOffset;
            TurnToward(s->transform(), {nextX - kExitLane, 0, z - static_cast<float>(segmentL)});
            if (ActiveShip* a = s->GetComponent<ActiveShip>())
                a->shipType = ActiveShip::ShipType::Exit;
            activeShip = s;
        }
        ++shipCurrent;
        if (shipCurrent < departureNumber)
            departureRow += Random::Range(kNextShipMin, kNextShipMax);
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
            const Vec3 mouth =
                0.5f * (marks[0]->transform().position() + marks[3]->transform().position());
            TurnToward(*line, mouth + Vec3{0, kLineHeight, 0});
        }
    }
    // 6
    ArrivingShips();
    // 7
    startPosEnter = marks[3]->transform().position() + Vec3{-kExitLane, 0, -kEnterStartBack};
}

}  // namespace dm
