#pragma once
// The manoeuvres of a sea trial, each sailed on its own fresh sea from rest.

#include "SeaTrial.h"

namespace dm::app {

// Full ahead until the speed holds, then full port helm (pod ships: both pods hard over) until
// she has turned 180°. Fills the speed and turning figures of `result`.
void TurningCircle(int shipIndex, float length, TrialResult& result);
// Full ahead until the speed holds, then full astern until she is dead in the water.
void StoppingTrack(int shipIndex, float length, TrialResult& result);
// From full ahead, `helm` degrees to port; reversed each time the heading is `helm` degrees off
// the course she started on. With 10°, the first check also gives the initial turning.
ZigZagResult ZigZag(int shipIndex, float helm, float length, TrialResult* initialTurning = nullptr);
// Five minutes of storm, the wind on the beam: lying stopped, or under way at half ahead.
StormRide RideTheStorm(int shipIndex, bool underway);

}  // namespace dm::app
