#pragma once
// Draws a line hanging between two points as a shallow curve: a tug's cable from its bow to
// the cable point on the ship. It sets the positions of the line renderer on its object each
// frame; it pulls nothing (the spring joint is the line that holds).

#include "core/Component.h"
#include "core/Object.h"

namespace dm {

class LineRenderer;
class Transform;

class SaggingLine : public Component {
public:
    static constexpr int kPoints = 12;
    Ref<Transform> from, to;
    Ref<LineRenderer> line;
    float sagShare = 0.06f;  // the dip in the middle, as a share of the span
    float minSag = 0.3f;     // metres; a short line still hangs a little

    void LateUpdate() override;
};

}  // namespace dm
