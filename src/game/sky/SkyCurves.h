#pragma once
// Starting shapes for the day cycle's curves, for scenes that have no hand-tuned ones. Both run
// over a whole turn of the sun (0..1) and end where they begin, so a step a little past 1
// reads the same as one a little past 0. The sun's pitch is timeOfDay × 360°, which puts
// sunrise at 0, noon at 0.25, sunset at 0.5 and midnight at 0.75.

#include "math/Curve.h"

namespace dm {

// Sun strength 0..1: full light around noon, a short dusk and dawn, dark through the night.
Curve DefaultSunCurve();

// Sky atmosphere thickness: thin and clear at noon, thick and red at sunrise and sunset.
Curve DefaultAtmosphereThick();

}  // namespace dm
