#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Wraps degrees into [0, 360); rounding can land exactly on 360, which is 0.
float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  if (wrapped >= 360.0f) wrapped = 0.0f;
  return wrapped;
}

}  // namespace

bool Color::FromHex(std::string_view text, Color& out) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 3 && text.size() != 6 && text.size() != 8) return false;
  int digits[8] = {};
  for (size_t i = 0; i < text.size(); ++i) {
    digits[i] = HexDigit(text[i]);
    if (digits[i] < 0) return false;
  }
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  if (text.size() == 3) {
    for (int i = 0; i < 3; ++i) channels[i] = static_cast<float>(digits[i] * 17) / 255.0f;
  } else {
    for (size_t i = 0; i < text.size() / 2; ++i) {
      channels[i] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
    }
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

namespace Math {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float Magnitude(const Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Vec2 Normalize(const Vec2& v) {
  float length = Magnitude(v);
  return length > Epsilon ? v / length : Vec2(0.0f, 0.0f);
}

float Distance(const Vec2& a, const Vec2& b) { return Magnitude(b - a); }
float Dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }
Vec3 Cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 delta = target - current;
  float distance = Magnitude(delta);
  if (distance <= maxDistance || distance < Epsilon) return target;
  return current + delta / distance * maxDistance;
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  float sqr = SqrMagnitude(v);
  if (sqr <= maxLength * maxLength) return v;
  return v / std::sqrt(sqr) * maxLength;
}

Color Lerp(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  Vec3 unit = Normalize(axis);
  if (unit == Zero) return Identity;
  return glm::angleAxis(degrees * Deg2Rad, unit);
}

Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Quat Euler(float x, float y, float z) {
  // Roll first, then pitch, then yaw: the yaw then always turns about the world's
  // up. The product AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward)
  // written out (animation samples turn angles into rotations every frame).
  const float hx = x * Deg2Rad * 0.5f, hy = y * Deg2Rad * 0.5f, hz = z * Deg2Rad * 0.5f;
  const float cx = std::cos(hx), sx = std::sin(hx);
  const float cy = std::cos(hy), sy = std::sin(hy);
  const float cz = std::cos(hz), sz = std::sin(hz);
  return Quat(cy * cx * cz + sy * sx * sz, cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz,
              cy * cx * sz - sy * sx * cz);
}

Vec3 EulerAngles(const Quat& q) {
  // For M = Ry * Rx * Rz the entries used are (row, column):
  // M12 = -sin x, M02 = sin y cos x, M22 = cos y cos x, M10 = cos x sin z, M11 = cos x cos z.
  // GLM matrices are indexed [column][row].
  glm::mat3 m = glm::mat3_cast(Normalize(q));
  float sinX = -m[2][1];
  float cosX = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
  // atan2 keeps pitch accurate near +-90 degrees, where asin loses precision.
  float x = std::atan2(sinX, cosX);
  float y = 0.0f;
  float z = 0.0f;
  if (cosX > 1e-4f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis, so put it all in yaw.
    // With z = 0: M00 = cos y, M20 = -sin y.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {WrapDegrees(x * Rad2Deg), WrapDegrees(y * Rad2Deg), WrapDegrees(z * Rad2Deg)};
}

namespace {

// Shortest rotation from +z onto a unit direction; used when the up hint gives no roll.
Quat FromForward(const Vec3& f) {
  float d = Dot(Forward, f);
  if (d < -1.0f + 1e-6f) return AngleAxis(180.0f, Up);
  Vec3 axis = Cross(Forward, f);
  return glm::normalize(Quat(1.0f + d, axis.x, axis.y, axis.z));
}

}  // namespace

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalize(forward);
  if (f == Zero) return Identity;
  Vec3 right = Cross(up, f);
  float rightLength = Magnitude(right);
  if (rightLength < 1e-5f) return FromForward(f);
  right /= rightLength;
  Vec3 trueUp = Cross(f, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  Quat target = glm::dot(a, b) < 0.0f ? -b : b;
  return Normalize(Quat(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t,
                        a.z + (target.z - a.z) * t));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return Normalize(glm::slerp(a, b, Clamp01(t))); }

float Angle(const Quat& a, const Quat& b) {
  // atan2 of the relative rotation keeps small angles accurate where acos of a dot product does not.
  Quat relative = glm::conjugate(Normalize(a)) * Normalize(b);
  float sinHalf = std::sqrt(relative.x * relative.x + relative.y * relative.y + relative.z * relative.z);
  return 2.0f * std::atan2(sinHalf, std::fabs(relative.w)) * Rad2Deg;
}

Quat Inverse(const Quat& q) { return glm::inverse(q); }

Quat Normalize(const Quat& q) {
  float length = std::sqrt(glm::dot(q, q));
  if (length < Epsilon) return Identity;
  return Quat(q.w / length, q.x / length, q.y / length, q.z / length);
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle < 1e-4f) return to;
  return Slerp(from, to, std::max(0.0f, maxDegrees) / angle);
}

float Angle(const Vec3& from, const Vec3& to) {
  float cross = Magnitude(Cross(from, to));
  float dot = Dot(from, to);
  if (cross < Epsilon && std::fabs(dot) < Epsilon) return 0.0f;
  return std::atan2(cross, dot) * Rad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float angle = Angle(from, to);
  return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

}  // namespace Math
}  // namespace Engine
