#pragma once
// The scene frame: Y up, left-handed (X right, Z forward). Euler angles are degrees
// (pitch about X, yaw about Y, roll about Z), applied roll, then pitch, then yaw about the
// fixed axes, and read back in [0, 360).
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

inline const Vec3 kForward{0.f, 0.f, 1.f};
inline const Vec3 kUp{0.f, 1.f, 0.f};
inline const Vec3 kRight{1.f, 0.f, 0.f};

inline Quat Identity() {
  return Quat(1.f, 0.f, 0.f, 0.f);
}

// Rotation from Euler degrees (x = pitch, y = yaw, z = roll).
Quat FromEuler(const Vec3& degrees);
inline Quat FromEuler(float x, float y, float z) {
  return FromEuler(Vec3(x, y, z));
}
// Euler degrees of a rotation, each in [0, 360).
Vec3 ToEuler(const Quat& q);

Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible;
// identity for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Unsigned angle in degrees between two vectors (0 when either is zero).
float Angle(const Vec3& a, const Vec3& b);
// Signed angle in degrees from a to b about axis.
float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);
// Angle in [0, 360).
float Repeat360(float degrees);
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);
bool IsFinite(const Vec3& v);
bool IsFinite(const Quat& q);
float Clamp01(float v);
float InverseLerp(float a, float b, float v);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);

}  // namespace math
}  // namespace platform
