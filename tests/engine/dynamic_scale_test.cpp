// Dynamic resolution's choice of scale, and the camera's view on frames of other shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/DynamicScale.h"
#include "engine/render/Renderables.h"

namespace engine {
namespace {

// Runs `frames` frames that take `cost(scale)` milliseconds at the scale in force.
template <class Cost>
void Play(DynamicScale& d, int frames, Cost cost) {
  for (int i = 0; i < frames; ++i) d.AddFrame(cost(d.Scale()));
}

// A display at 60 Hz: a frame shows at the next refresh after its work is done.
double Paced(double work) { return std::ceil(work / (1000.0 / 60) - 1e-9) * (1000.0 / 60); }

TEST(DynamicScaleTest, LateFramesTakeTheSceneDownToWhatTheBudgetAffordsAndNoFurther) {
  struct Case {
    double fullCostMs;  // a frame's work at full resolution, paid by its pixels
    float want;         // where the scale settles
  };
  const Case cases[] = {
      {10, 1.0f},     // on time: full resolution
      {25, 0.8125f},  // 25 × 0.8125² = 16.5 ms: on time, the next step up would not be
      {120, 0.5f},    // hopeless: the floor, a quarter of the pixels
  };
  for (const Case& c : cases) {
    DynamicScale d;
    auto cost = [&](float s) { double k = s; return Paced(c.fullCostMs * k * k); };
    Play(d, 60 * 30, cost);  // half a minute of play, then half a minute watched
    int at = 0, late = 0;
    for (int i = 0; i < 60 * 30; ++i) {
      double ms = cost(d.Scale());
      at += d.Scale() == c.want;
      late += ms > 1000.0 / 60 + 1e-6 && d.Scale() > DynamicScale::kLowest;
      d.AddFrame(ms);
    }
    // It tries the step above now and then; those tries are all the late frames there are.
    EXPECT_GT(at, 60 * 30 * 9 / 10) << c.fullCostMs << " ms at full resolution, ends at " << d.Scale();
    EXPECT_LT(late, 60 * 30 / 20) << c.fullCostMs << " ms at full resolution";
  }
}

TEST(DynamicScaleTest, TheScaleSettlesInsteadOfGoingUpAndDownAndComesBackWhenThereIsTime) {
  DynamicScale d;
  bool heavy = true;
  auto cost = [&](float s) { double k = s; return Paced((heavy ? 25.0 : 8.0) * k * k); };
  Play(d, 60 * 10, cost);
  // Over the next minute it tries the step above now and then, each time less often.
  int changes = 0;
  float last = d.Scale();
  for (int i = 0; i < 60 * 60; ++i) {
    d.AddFrame(cost(d.Scale()));
    if (d.Scale() != last) ++changes;
    last = d.Scale();
  }
  EXPECT_LT(changes, 30) << "the scale keeps changing";
  EXPECT_GE(d.Scale(), 0.75f);
  // The scene gets light: back to full resolution within seconds.
  heavy = false;
  Play(d, 60 * 30, cost);
  EXPECT_FLOAT_EQ(d.Scale(), 1.0f);
  // A stall (the page hidden) says nothing; Reset starts again at full resolution.
  d.AddFrame(5000);
  EXPECT_FLOAT_EQ(d.Scale(), 1.0f);
}

TEST(CameraTest, ATallerFrameSeesAsWideAndMoreAboveAndBelowAWiderOneAsHigh) {
  Camera camera;
  camera.verticalFovDegrees = 60;
  constexpr float kRadians = 3.14159265f / 180;
  auto halfWidth = [&](float aspect) { return std::tan(camera.VerticalFovFor(aspect) * 0.5f * kRadians) * aspect; };
  EXPECT_FLOAT_EQ(camera.VerticalFovFor(9.0f / 16), 60);
  EXPECT_FLOAT_EQ(camera.VerticalFovFor(3.0f / 4), 60);  // wider: the same height, more sides
  for (float aspect : {9.0f / 19.5f, 9.0f / 21}) {
    EXPECT_GT(camera.VerticalFovFor(aspect), 60);
    EXPECT_NEAR(halfWidth(aspect), halfWidth(9.0f / 16), 1e-4) << aspect;
  }
}

}  // namespace
}  // namespace engine
