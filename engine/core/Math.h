// Vector, rotation and colour types for the whole code base, on GLM, and the
// handful of operations gameplay code needs. World: x right, y up, z forward.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <string_view>

namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

  Vec4 ToVec4() const { return {r, g, b, a}; }
  friend bool operator==(const Color&, const Color&) = default;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Parses "#rgb", "#rrggbb" or "#rrggbbaa" (the '#' is optional). Returns false
  // and leaves `out` alone on anything else.
  static bool FromHex(std::string_view text, Color& out);
};

namespace Math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = 1e-6f;

inline const Vec3 Zero{0.0f, 0.0f, 0.0f};
inline const Vec3 One{1.0f, 1.0f, 1.0f};
inline const Vec3 Up{0.0f, 1.0f, 0.0f};
inline const Vec3 Right{1.0f, 0.0f, 0.0f};
inline const Vec3 Forward{0.0f, 0.0f, 1.0f};
inline const Quat Identity{1.0f, 0.0f, 0.0f, 0.0f};

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float MoveTowards(float current, float target, float maxDelta);

// The vector helpers that every frame calls thousands of times are inline.
inline float SqrMagnitude(const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
inline float Magnitude(const Vec3& v) { return std::sqrt(SqrMagnitude(v)); }
float Magnitude(const Vec2& v);
// Zero-length vectors normalise to zero instead of NaN.
inline Vec3 Normalize(const Vec3& v) {
  const float length = Magnitude(v);
  return length > Epsilon ? v / length : Zero;
}
Vec2 Normalize(const Vec2& v);
inline float Distance(const Vec3& a, const Vec3& b) { return Magnitude(b - a); }
float Distance(const Vec2& a, const Vec2& b);
float Dot(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);  // t clamped to [0, 1]
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
Color Lerp(const Color& a, const Color& b, float t);  // t clamped to [0, 1]

// Rotation of `degrees` about `axis` (right-hand rule: +90 about y turns +z into +x).
Quat AngleAxis(float degrees, const Vec3& axis);
// Euler angles in degrees, applied about z, then x, then y.
Quat Euler(const Vec3& degrees);
Quat Euler(float x, float y, float z);
// The inverse of Euler: each angle in [0, 360).
Vec3 EulerAngles(const Quat& q);
// Rotation that turns +z onto `forward` with +y as close to `up` as possible.
// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up);
// Normalised lerp along the shorter arc; t clamped to [0, 1].
Quat Nlerp(const Quat& a, const Quat& b, float t);
Quat Slerp(const Quat& a, const Quat& b, float t);
// Angle in degrees between two rotations, 0 to 180.
float Angle(const Quat& a, const Quat& b);
Quat Inverse(const Quat& q);
Quat Normalize(const Quat& q);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Signed angle in degrees from `from` to `to` about `axis`.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
// Unsigned angle in degrees between two directions.
float Angle(const Vec3& from, const Vec3& to);

}  // namespace Math
}  // namespace Engine
