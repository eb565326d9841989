#pragma once
// The ships' visible models, built from a few figures: hull lofted from sections, decks,
// superstructure, funnels, masts and the fittings each kind carries, in a low-detail model
// for phones and a high-detail one for the highest quality. The ship's frame: z ahead, y up,
// x to starboard; the waterline at y = 0, midships at z = 0.
//
// A template builds the two models into its "Model" and "ModelHigh" objects, then — once its
// stern gear exists — dresses the propellers, rudders and pods and fills its night lights.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace dm {
class GameObject;
class MeshRenderer;
class World;
}  // namespace dm

namespace dm::models {

enum class HullKind : std::uint8_t {
    Coaster,          // single-screw steam coaster: midships house, tall funnel, derricks
    SteamFerry,       // two funnels, long deckhouse
    ExpressLiner,     // three funnels
    Yacht,            // classic motor yacht
    Freighter,        // coastal freighter, house aft, cranes
    ContainerFeeder,  // house aft, container bays
    PilotLaunch,
    RoRoFerry,
    SupplyVessel,  // house forward, long open deck aft
    CruiseShip,
    DoubleEnder,  // double-ended ferry / icebreaker
    PatrolShip,
    FourFunnelLiner,
    Battleship,
    OceanLiner,
    Tanker,
    Tug,
};

// The kind a catalog description names ("single-screw steam coaster", "cruise ship"...);
// a freighter when no word is known.
HullKind HullKindFromName(std::string_view description);

enum class Detail { Low, High };

struct HullShape {
    HullKind kind = HullKind::Freighter;
    float length = 100, beam = 16, draught = 6;  // metres
    float freeboard = 4;                         // deck edge above the waterline amidships
    float bridgeAt = 0;   // the bridge's place along the hull, in lengths from midships
    float bridgeEye = 8;  // the bridge's eye above the deck: where the cameras are
    int funnels = -1;     // -1: as many as the kind has
    int shafts = 1;
    bool pods = false;            // azimuth pods instead of shafts and rudders
    float sternGearAt = -0.47f;   // propellers' place along the hull, in lengths
    float propellerDepth = 0.7f;  // propellers' depth, in draughts
    std::uint32_t seed = 1;       // for what varies from ship to ship (container liveries)

    bool operator==(const HullShape&) const = default;
};

// Figures that are missing or cannot be meant (zero, negative, not a number) replaced by sane
// ones, and proportions kept within what a hull can be built to.
HullShape Sanitized(const HullShape& shape);

// What a ship template hands on to ShipNew.
struct ShipModelInfo {
    MeshRenderer* windows = nullptr;    // day_nightRenderer: the low model's superstructure glass
    MeshRenderer* portholes = nullptr;  // day_nightRenderer1: its hull glass; none on some kinds
    std::vector<std::int32_t> nightSlots;  // day_nightMaterialsIndex of both
};

// One model at one detail under `modelRoot`: one child per paint ("Hull", "Deck", "Windows"...).
ShipModelInfo BuildShipModel(World& world, GameObject& modelRoot, const HullShape& shape,
                             Detail detail);
// The low- and high-detail models with one set of materials between them; the info is the
// low model's, the one a ship starts with.
ShipModelInfo BuildShipModels(World& world, GameObject& low, GameObject& high,
                              const HullShape& shape);

// The two models of one hull, gathered by the first ship built to it and kept for the later
// ones: a run builds many ships of few hulls, and gathering is most of a ship's build. Every
// ship still gets meshes and materials of its own, so a dent or a night swap on one never
// shows on another. A template keeps one for its hull.
class ShipModelCache {
public:
    ShipModelCache();
    ~ShipModelCache();
    ShipModelCache(const ShipModelCache&) = delete;
    ShipModelCache& operator=(const ShipModelCache&) = delete;

    // As BuildShipModels.
    ShipModelInfo Build(World& world, GameObject& low, GameObject& high, const HullShape& shape);

private:
    struct Gathered;
    std::unique_ptr<Gathered> gathered_;
};

// Dresses the parts a ship template made and the game moves: blades on every "Propeller<i>"
// and "CounterPropeller<i>" (each turned so that its local x, the axis the game spins it
// about, runs along the shaft; the wash under it turned back), a blade on "Rudder<i>" (hung
// close behind its screw), pod bodies on "Pod<i>" (their screws set at the pod's ends), shaft
// lines under "PropRudders"; navigation lights under "NightLights", deck lamps under
// "Illumination"; and "Smoke" moved to the top of the first funnel. Missing parts are skipped.
void BuildShipGear(World& world, GameObject& shipRoot, const HullShape& shape);

// The eye height above the deck a bridge of this kind and size has: what a template could
// place its bridge cameras at so that the model and the view agree on a believable bridge.
float SuggestedBridgeEye(HullKind kind, float length);

}  // namespace dm::models
