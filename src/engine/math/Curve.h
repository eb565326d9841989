#pragma once
// A value shaped over a parameter (time, speed, depth...): engine thrust against throttle,
// fade-ins, wave heights. Keys are joined by cubic Hermite segments; outside the keys the
// curve holds the first or last value.

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace dm {

class Curve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;   // slope (value per unit time) arriving at the key
        float outTangent = 0;  // slope leaving the key
    };

    Curve() = default;
    // Keys in any order; of several at one time the last one given wins.
    Curve(std::initializer_list<Key> keys);
    explicit Curve(std::vector<Key> keys);

    // A straight line through both points (one key when t0 == t1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    // The same value everywhere.
    static Curve Constant(float v);
    // From v0 to v1 with zero slope at both ends: starts and stops gently.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    // Inserts the key in time order, replacing a key already at that exact time.
    // Returns the key's index.
    std::size_t AddKey(const Key& key);
    std::size_t AddKey(float time, float value) { return AddKey(Key{time, value, 0, 0}); }

    // 0 for a curve without keys.
    float Evaluate(float t) const;

    const std::vector<Key>& keys() const { return keys_; }
    std::size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<Key> keys_;  // strictly increasing time
};

}  // namespace dm
