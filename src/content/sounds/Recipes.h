#pragma once
// How each sound is made. Each recipe returns mono samples at its own rate; SoundBank names
// them and keeps the clips.

#include "content/sounds/Synth.h"

namespace dm::content::sounds {

struct Samples {
    synth::Buffer samples;
    int rate = 0;
};

// Machinery.cpp - loops
Samples DieselEngine();
Samples SteamEngine();
Samples PodMotor();
Samples TugEngine();
Samples Thruster();
Samples Hydraulic();

// Signals.cpp - single sounds
Samples TelegraphBell();
Samples ShipBell();
Samples ShipHorn();
Samples TugHorn();
Samples TrafficHorn();
Samples WarningBeep();
Samples Click();
Samples Switch();

// Weather.cpp - loops
Samples Wind();
Samples UnderWater();

// Impacts.cpp - single sounds
Samples Spark();
Samples CollisionBang();
Samples CollisionScrape();
Samples CollisionBreakUp();
Samples ShipExplosion();

}  // namespace dm::content::sounds
