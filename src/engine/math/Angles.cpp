#include "math/Angles.h"

#include <algorithm>
#include <cmath>

namespace dm::math {

Quat FromEuler(const Vec3& e) {
    const Quat qy = glm::angleAxis(e.y * kDeg2Rad, axis::up);
    const Quat qx = glm::angleAxis(e.x * kDeg2Rad, axis::right);
    const Quat qz = glm::angleAxis(e.z * kDeg2Rad, axis::forward);
    return qy * qx * qz;
}

Vec3 ToEuler(const Quat& q) {
    // glm matrices are column-major, m[col][row]. R = Ry·Rx·Rz has third column
    // (sin y·cos x, -sin x, cos y·cos x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinX = -m[2][1];
    const float cosX = std::hypot(m[2][0], m[2][2]);
    // atan2 rather than asin: asin loses most of its digits near ±90, just where a ship on a
    // wave crest or a camera looking down needs them.
    const float x = std::atan2(sinX, cosX);
    float y = 0;
    if (cosX > 1e-6f) {
        y = std::atan2(m[2][0], m[2][2]);
    } else {
        // Looking straight up or down: yaw and roll share one axis, put it all in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    // Roll is read from what is left once yaw and pitch are undone. Read straight off the
    // matrix it would be a ratio of two terms scaled by cos x, and near ±90 pitch the rounding
    // in y and z would no longer cancel, tilting the rebuilt rotation by a tenth of a degree.
    const float sx = std::sin(x), cx = std::cos(x), sy = std::sin(y), cy = std::cos(y);
    const Vec3 yawPitchRight{cy, 0, -sy};
    const Vec3 yawPitchUp{sy * sx, cx, cy * sx};
    const float z = std::atan2(glm::dot(yawPitchUp, m[0]), glm::dot(yawPitchRight, m[0]));
    return {Repeat360(x * kRad2Deg), Repeat360(y * kRad2Deg), Repeat360(z * kRad2Deg)};
}

Quat AngleAxis(float degrees, const Vec3& axisDir) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axisDir));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return Quat{1, 0, 0, 0};
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(axis::forward, f);  // forward parallel to up
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Vec3& from, const Vec3& to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0;
    const float c = std::clamp(glm::dot(from, to) / denom, -1.f, 1.f);
    return std::acos(c) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axisDir) {
    const float unsignedAngle = Angle(from, to);
    const float s = glm::dot(axisDir, glm::cross(from, to));
    return s < 0 ? -unsignedAngle : unsignedAngle;
}

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.f);
    if (r < 0) r += 360.f;
    if (r >= 360.f) r -= 360.f;  // fmod of a value a hair below a multiple of 360
    return r;
}

float DeltaAngle(float current, float target) {
    float d = Repeat360(target - current);
    if (d > 180.f) d -= 360.f;
    return d;
}

}  // namespace dm::math
