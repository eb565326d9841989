#pragma once
// The water a sea trial sails on, and the hands on the ship's controls: one ship on a fresh sea
// (calm, or in a storm with the wind on her beam), stepped on a fixed clock, with its telegraph
// and helm worked as a finger would work them.

#include <cstdint>

#include "content/SeaScene.h"
#include "core/World.h"

namespace dm {
class ShipNew;
}

namespace dm::app {

inline constexpr float kTrialFrame = 0.02f;  // one physics step a frame
inline constexpr float kLongestRun = 3600;   // seconds of game time for any one manoeuvre
inline constexpr int kFullAhead = 8, kHalfAhead = 7, kStop = 4, kFullAstern = 0;

class Helmsman;

class TrialSea {
public:
    // Calm water unless `stormForce` is given; the storm's waves are drawn from `seed`. The
    // clock starts when she is placed on the water.
    explicit TrialSea(int shipIndex, float stormForce = 0, std::uint32_t seed = 1);

    ShipNew& ship() { return *ship_; }
    float time() const { return time_; }
    void Step();
    // Lets the ship set herself up, link her controls and settle on calm water; the clock then
    // starts again.
    void Settle();

    // A telegraph order (0 full astern, 4 stop, 8 full ahead); pods take the same share of
    // their power.
    void Order(int position);
    // The helm `degrees` to port (negative: starboard) and held there, as the gear rests;
    // pod ships turn both pods together that far off neutral.
    void Helm(float degrees);
    // Full ahead from rest until the speed holds; the seconds to 95 % of that speed. With a
    // helmsman she is also steady on a course by then, as a yard's approach is.
    float RunUpToSpeed(float& steadySpeed, Helmsman* helmsman = nullptr);
    // The wind from abeam to starboard of the heading the ship has now.
    void WindOnTheBeam();

    float ForwardSpeed() const;
    float Heading() const;  // degrees, 0 north, 90 east
    float Roll() const;     // degrees, -180 to 180

private:
    struct Seed {
        explicit Seed(std::uint32_t seed);
    } seed_;  // first: the sea is drawn from it
    World world_;
    content::SeaScene scene_;
    ShipNew* ship_ = nullptr;
    float time_ = 0;
};

// Heading change counted through every turn of the compass, to port positive.
class HeadingChange {
public:
    explicit HeadingChange(float heading) : last_(heading) {}
    float Update(float heading);
    float toPort() const { return toPort_; }

private:
    float last_;
    float toPort_ = 0;
};

// A hand at the helm who keeps the ship on the course she had when he took over, looking at
// the compass once a second.
class Helmsman {
public:
    explicit Helmsman(TrialSea& sea);
    void Steer();  // each step
    // She has held her heading, barely swinging, for the last few looks.
    bool Steady() const;

private:
    TrialSea& sea_;
    HeadingChange course_;
    float nextLook_ = 0, lastOff_ = 0, helm_ = 0;
    int steadyLooks_ = 0;
};

}  // namespace dm::app
