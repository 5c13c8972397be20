/*
 * Pins down the conventions of the math helpers: axes, the sense of rotation, the order of Euler
 * angles, clamping, and what zero-length or malformed input gives. Angles are in degrees, with
 * Right as +x, Up as +y and Forward as +z. Vectors are compared component by component with a
 * tolerance, while rotations are compared by the angle between them, since two different
 * quaternions can mean the same turn.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

using namespace Math;

constexpr float kTol = 1e-4f;

void ExpectNear(const Vec3& expected, const Vec3& actual, float tol = kTol) {
  EXPECT_NEAR(expected.x, actual.x, tol);
  EXPECT_NEAR(expected.y, actual.y, tol);
  EXPECT_NEAR(expected.z, actual.z, tol);
}

// q and -q are the same rotation.
void ExpectSameRotation(const Quat& expected, const Quat& actual, float degrees = 0.01f) {
  // A strict less-than also fails when the angle is NaN.
  EXPECT_LT(Angle(expected, actual), degrees)
      << "expected " << expected.w << "," << expected.x << "," << expected.y << "," << expected.z << " got " << actual.w
      << "," << actual.x << "," << actual.y << "," << actual.z;
}

TEST(Math, RotationsTurnAxesByTheRightHandRule) {
  struct Case {
    Vec3 Axis;
    float Degrees;
    Vec3 In;
    Vec3 Out;
  };
  // The sense follows the cross product: Up x Forward is Right, so a quarter turn about Up takes
  // Forward to Right, and the negative angle takes it to -Right.
  const Case cases[] = {
      {Up, 90, Forward, Right},
      {Up, 90, Right, -Forward},
      {Up, -90, Forward, -Right},
      {Right, 90, Up, Forward},
      {Right, 90, Forward, -Up},
      {Forward, 90, Right, Up},
      {Forward, 90, Up, -Right},
      {Up, 180, Forward, -Forward},
      {Vec3(0, 5, 0), 90, Forward, Right},  // the axis need not be unit length
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "axis " << c.Axis.x << c.Axis.y << c.Axis.z << " by " << c.Degrees);
    ExpectNear(c.Out, AngleAxis(c.Degrees, c.Axis) * c.In);
  }
}

TEST(Math, EulerAppliesZThenXThenY) {
  // Single-axis turns first, to fix the signs; the combined turns after them fix the order.
  ExpectNear(Right, Euler(0, 90, 0) * Forward);
  ExpectNear(-Up, Euler(90, 0, 0) * Forward);
  ExpectNear(Up, Euler(0, 0, 90) * Right);
  // Pitch before yaw: +z pitches to -y, which yaw leaves alone (yaw first would give +x).
  ExpectNear(-Up, Euler(90, 90, 0) * Forward);
  // Roll before pitch: +x rolls to +y, which pitch turns to +z (pitch first would give +y).
  ExpectNear(Forward, Euler(90, 0, 90) * Right);
  for (const Vec3 e : {Vec3(20, 30, 10), Vec3(-75, 140, 33), Vec3(190, -20, 300)}) {
    SCOPED_TRACE(testing::Message() << "euler " << e.x << " " << e.y << " " << e.z);
    // In a product of quaternions the rightmost acts first, so this spells out z, then x, then y.
    ExpectSameRotation(AngleAxis(e.y, Up) * AngleAxis(e.x, Right) * AngleAxis(e.z, Forward), Euler(e));
  }
}

TEST(Math, EulerAnglesInvertsEulerWithinZeroTo360) {
  struct Case {
    Vec3 In;
    Vec3 Out;  // what EulerAngles gives back
  };
  // Each pitch here lies within 90 degrees of level (300 is -60), so the same three angles come
  // back, only brought into 0 to 360: -30 gives 330 and 720 gives 0.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}},       {{-30, -45, -60}, {330, 315, 300}},
      {{45, 270, 359}, {45, 270, 359}}, {{0, 720, 0}, {0, 0, 0}},           {{80, 170, 5}, {80, 170, 5}},
      {{300, 10, 200}, {300, 10, 200}}, {{89.5f, 40, 20}, {89.5f, 40, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "in " << c.In.x << "," << c.In.y << "," << c.In.z);
    Vec3 out = EulerAngles(Euler(c.In));
    ExpectNear(c.Out, out, 0.02f);
  }
}

TEST(Math, EulerAnglesRoundTripsEveryRotationIncludingStraightUpAndDown) {
  // At a pitch of 90 or 270, yaw and roll turn about the same line and only their combination is
  // fixed. A pitch of 120 also comes back as 60 with yaw and roll turned by 180. So the test
  // compares the rotations, not the angles.
  const Vec3 inputs[] = {{90, 30, 20}, {-90, 10, 40}, {120, 30, 0}, {200, 100, 300}, {90, 0, 0}, {270, 180, 90}};
  for (const auto& in : inputs) {
    SCOPED_TRACE(testing::Message() << "in " << in.x << "," << in.y << "," << in.z);
    Vec3 out = EulerAngles(Euler(in));
    for (float angle : {out.x, out.y, out.z}) {
      EXPECT_GE(angle, 0.0f);
      // 360 itself is out of range. A tiny negative angle plus 360 can round to exactly 360 in a
      // float.
      EXPECT_LT(angle, 360.0f);
    }
    ExpectSameRotation(Euler(in), Euler(out), 0.05f);
  }
}

TEST(Math, LookRotationTurnsForwardOntoTheDirection) {
  struct Case {
    Vec3 ForwardDir;
    Vec3 UpHint;
  };
  // Besides plain directions there are some that are not unit length and some parallel to the
  // hint, such as Up with Up, where the hint cannot tell which way is right.
  const Case cases[] = {
      {Right, Up}, {-Forward, Up}, {Vec3(1, 1, 1), Up}, {Vec3(0, -2, 3), Up},
      {Up, Up},    {-Up, Up},      {Forward, Right},    {Vec3(3, 0, 0), Right},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "forward " << c.ForwardDir.x << "," << c.ForwardDir.y << "," << c.ForwardDir.z);
    Quat q = LookRotation(c.ForwardDir, c.UpHint);
    EXPECT_NEAR(1.0f, std::sqrt(glm::dot(q, q)), kTol);
    ExpectNear(Normalize(c.ForwardDir), q * Forward);
    Vec3 right = q * Right;
    // With direction and hint parallel the cross product is zero and any roll will do, so only the
    // unit length and the forward axis are checked.
    if (Magnitude(Cross(c.UpHint, c.ForwardDir)) > 1e-3f) {
      // Up stays as close to the hint as it can: right is level, up leans toward the hint.
      EXPECT_NEAR(0.0f, Dot(right, c.UpHint), kTol);
      EXPECT_GT(Dot(q * Up, c.UpHint), 0.0f);
    }
  }
  ExpectSameRotation(Euler(0, 90, 0), LookRotation(Right));
  ExpectSameRotation(Euler(0, 180, 0), LookRotation(-Forward));
  // A zero direction points nowhere and gives no rotation at all.
  ExpectSameRotation(Identity, LookRotation(Zero));
}

TEST(Math, NlerpTakesTheShorterArcAndStaysUnit) {
  Quat a = Identity;
  Quat b = -AngleAxis(40, Up);  // the same rotation, on the far side of the sphere
  // The dot product of a and b is negative. Blending them as they stand would go the long way
  // round and give 160 degrees in the other sense instead of 20.
  Quat half = Nlerp(a, b, 0.5f);
  EXPECT_NEAR(1.0f, std::sqrt(glm::dot(half, half)), kTol);
  // Halfway along, the normalized mean lies exactly in the middle of the arc, so Nlerp and Slerp
  // agree here; at other values between 0 and 1 they differ slightly.
  ExpectSameRotation(AngleAxis(20, Up), half, 0.1f);
  ExpectSameRotation(AngleAxis(40, Up), Nlerp(a, b, 7.0f));  // t is clamped
  ExpectSameRotation(a, Nlerp(a, b, -1.0f));
  ExpectSameRotation(AngleAxis(20, Up), Slerp(a, b, 0.5f));
}

TEST(Math, AngleBetweenRotationsIsZeroTo180) {
  struct Case {
    Quat A;
    Quat B;
    float Degrees;
  };
  // 270 degrees one way is 90 the other. The last case guards small angles: the cosine of half of
  // 0.01 degrees rounds to 1 in a float, so an arccosine of it would give 0, which the tolerance
  // of 0.001 rejects.
  const Case cases[] = {
      {Identity, Identity, 0},
      {Identity, AngleAxis(30, Up), 30},
      {AngleAxis(10, Right), AngleAxis(100, Right), 90},
      {Identity, AngleAxis(180, Forward), 180},
      {Identity, AngleAxis(270, Up), 90},
      {AngleAxis(50, Up), -AngleAxis(50, Up), 0},
      {Identity, AngleAxis(0.01f, Up), 0.01f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.Degrees, Angle(c.A, c.B), 1e-3f);
  }
}

TEST(Math, ZeroLengthInputsGiveZeroOrIdentityNotNaN) {
  // Dividing by a zero length would give NaN, which spreads through all later math, so the results
  // are compared exactly.
  EXPECT_EQ(Zero, Normalize(Zero));
  EXPECT_EQ(Vec2(0, 0), Normalize(Vec2(0, 0)));
  ExpectNear(Vec3(0, 0.6f, 0.8f), Normalize(Vec3(0, 3, 4)));
  Quat q = Normalize(Quat(0, 0, 0, 0));
  EXPECT_EQ(Identity, q);
  EXPECT_EQ(Identity, AngleAxis(45, Zero));
  EXPECT_EQ(0.0f, Angle(Zero, Forward));
}

TEST(Math, VectorHelpers) {
  EXPECT_EQ(5.0f, MoveTowards(0.0f, 10.0f, 5.0f));
  // 8 + 5 would pass the target, so the result stops at 10.
  EXPECT_EQ(10.0f, MoveTowards(8.0f, 10.0f, 5.0f));
  EXPECT_EQ(-2.0f, MoveTowards(0.0f, -10.0f, 2.0f));
  ExpectNear(Vec3(0, 0, 2), MoveTowards(Zero, Vec3(0, 0, 10), 2));
  ExpectNear(Vec3(0, 0, 10), MoveTowards(Vec3(0, 0, 9), Vec3(0, 0, 10), 2));
  // The length is 5 and the limit 2, so the vector shrinks to (1.2, 1.6, 0) with its direction
  // kept; the limit of 6 below leaves it alone.
  ExpectNear(Vec3(3, 4, 0) / 5.0f * 2.0f, ClampMagnitude(Vec3(3, 4, 0), 2));
  ExpectNear(Vec3(3, 4, 0), ClampMagnitude(Vec3(3, 4, 0), 6));
  ExpectNear(Vec3(5, 0, 0), Lerp(Zero, Vec3(10, 0, 0), 0.5f));
  ExpectNear(Vec3(10, 0, 0), Lerp(Zero, Vec3(10, 0, 0), 3.0f));
  ExpectNear(Vec3(30, 0, 0), LerpUnclamped(Zero, Vec3(10, 0, 0), 3.0f));
  EXPECT_NEAR(90.0f, SignedAngle(Forward, Right, Up), kTol);  // the same sense as AngleAxis about +y
  EXPECT_NEAR(-90.0f, SignedAngle(Right, Forward, Up), kTol);
  EXPECT_NEAR(180.0f, Angle(Forward, -Forward), kTol);
}

TEST(Math, RotateTowardsStepsByAtMostTheGivenAngle) {
  Quat target = AngleAxis(90, Up);
  EXPECT_NEAR(30.0f, Angle(Identity, RotateTowards(Identity, target, 30)), 1e-2f);
  ExpectSameRotation(target, RotateTowards(Identity, target, 200));
  // A negative step stays where it is instead of turning away from the target.
  ExpectSameRotation(Identity, RotateTowards(Identity, target, -5));
}

TEST(Math, ColorFromHex) {
  struct Case {
    const char* Text;
    bool Ok;
    Color Expected;
  };
  // No valid case gives this grey, so it shows whether a failed parse left the output as it was.
  const Color untouched(0.5f, 0.5f, 0.5f, 0.5f);
  // Three, six or eight hex digits are taken, with or without '#', in either case of letter;
  // without alpha digits alpha is 1. The byte 80 is 128, so it gives 128/255.
  const Case cases[] = {
      {"#ff0000", true, {1, 0, 0, 1}},
      {"00ff00", true, {0, 1, 0, 1}},
      {"#fff", true, {1, 1, 1, 1}},
      {"#0000ff80", true, {0, 0, 1, 128.0f / 255.0f}},
      {"#FFA500", true, {1, 165.0f / 255.0f, 0, 1}},
      {"", false, untouched},
      {"#", false, untouched},
      {"#ggg", false, untouched},
      {"#12345", false, untouched},
      {"red", false, untouched},
      {"#ff00001", false, untouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    Color out = untouched;
    EXPECT_EQ(c.Ok, Color::FromHex(c.Text, out));
    EXPECT_NEAR(c.Expected.r, out.r, 1e-6f);
    EXPECT_NEAR(c.Expected.g, out.g, 1e-6f);
    EXPECT_NEAR(c.Expected.b, out.b, 1e-6f);
    EXPECT_NEAR(c.Expected.a, out.a, 1e-6f);
  }
}

}  // namespace
}  // namespace Engine
