#pragma once
// Euler angles in degrees, (x, y, z), build the rotation Ry(y)·Rx(x)·Rz(z): roll first,
// then pitch, then yaw. Reading back gives each angle in [0, 360).

#include "math/Types.h"

namespace dm::math {

Quat FromEuler(const Vec3& eulerDegrees);
inline Quat FromEuler(float x, float y, float z) { return FromEuler(Vec3{x, y, z}); }
Vec3 ToEuler(const Quat& rotation);

// Rotation of `degrees` about `axisDir` (normalised inside).
Quat AngleAxis(float degrees, const Vec3& axisDir);

// The rotation whose forward (+z) looks along `forward`, with `up` as near to +y as it can be.
Quat LookRotation(const Vec3& forward, const Vec3& up = axis::up);

// Angle in degrees between two directions, 0..180.
float Angle(const Vec3& from, const Vec3& to);

// Angle × sign(axis · (from × to)), in -180..180.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axisDir);

// An angle taken into [0, 360).
float Repeat360(float degrees);

// Shortest difference from `current` to `target` in degrees, -180..180.
float DeltaAngle(float current, float target);

}  // namespace dm::math
