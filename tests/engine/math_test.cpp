#include "engine/core/Math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(MathTest, PositiveTurnAboutUpCarriesForwardTowardRight) {
  ExpectNear(Quat::AngleAxis(90, {0, 1, 0}) * Vec3{0, 0, 1}, {1, 0, 0});
  ExpectNear(Quat::AngleAxis(90, {1, 0, 0}) * Vec3{0, 1, 0}, {0, 0, 1});
  ExpectNear(Quat::AngleAxis(90, {0, 0, 1}) * Vec3{1, 0, 0}, {0, 1, 0});
}

TEST(MathTest, EulerAppliesZThenXThenY) {
  // z first: right becomes up; then x: up becomes forward; then y: forward becomes right.
  Quat q = Quat::Euler(90, 90, 90);
  ExpectNear(q * Vec3{1, 0, 0}, {1, 0, 0});
  Quat manual = Quat::AngleAxis(90, {0, 1, 0}) * Quat::AngleAxis(90, {1, 0, 0}) *
                Quat::AngleAxis(90, {0, 0, 1});
  EXPECT_NEAR(AngleBetween(q, manual), 0, 1e-3f);
}

}  // namespace
}  // namespace engine
