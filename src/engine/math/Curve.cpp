/*
 * Keeps keys sorted by time and blends between the two around a given time. The constructors and
 * factories all add their keys through AddKey, which keeps one key per time; Evaluate's binary
 * search and its division by the segment length depend on that.
 */
#include "math/Curve.h"

#include <algorithm>

namespace dm {

Curve::Curve(std::initializer_list<Key> keys) {
    for (const Key& k : keys)
        AddKey(k);
}

Curve::Curve(std::vector<Key> keys) {
    for (const Key& k : keys)
        AddKey(k);
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // From (0, 0) to (2, 6) the slope is 3. With equal times it is 0, and the second key replaces
    // the first, leaving v1.
    const float slope = t1 == t0 ? 0.f : (v1 - v0) / (t1 - t0);
    return Curve{Key{t0, v0, slope, slope}, Key{t1, v1, slope, slope}};
}

Curve Curve::Constant(float v) {
    return Curve{Key{0, v, 0, 0}};
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve{Key{t0, v0, 0, 0}, Key{t1, v1, 0, 0}};
}

std::size_t Curve::AddKey(const Key& key) {
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                     [](const Key& k, float t) { return k.time < t; });
    const auto index = static_cast<std::size_t>(it - keys_.begin());
    if (it != keys_.end() && it->time == key.time) {
        *it = key;
    } else {
        keys_.insert(it, key);
    }
    return index;
}

float Curve::Evaluate(float t) const {
    if (keys_.empty()) return 0.f;
    if (!(t > keys_.front().time)) return keys_.front().value;  // NaN lands here too
    if (t >= keys_.back().time) return keys_.back().value;

    // First key strictly after t; the one before it starts the segment.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                       [](float x, const Key& k) { return x < k.time; });
    // The early returns leave t strictly between the first and last key, so next has a key before
    // it and is not end().
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float dt = b.time - a.time;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // EaseInOut(0, 0, 2, 10) at t = 0.5 has s = 0.25 and h01 = 0.15625, giving 1.5625.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit time, the basis is per unit of s: scale them by the segment length.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace dm
