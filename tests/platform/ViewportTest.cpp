/*
 * Checks how a 9:16 picture is fitted into screens of other shapes and how screen pixels map onto
 * its canvas. The fit cases compare rectangles given as fractions of the screen, and the mapping
 * cases use a screen with side bars.
 */
#include "platform/render/Viewport.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct FitCase {
  const char* screen;
  float width, height;
  Rect expected;
};

void ExpectRectNear(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.width, expected.width, 1e-5f);
  EXPECT_NEAR(actual.height, expected.height, 1e-5f);
}

}  // namespace

TEST(Viewport, FitsThePictureWithBarsWhereTheScreenDiffers) {
  // 9:19.5 -> a = (9 / 19.5) / 0.5625 = 0.8205...; 3:4 -> a = 4 / 3, width 0.75.
  const float tall = (9.0f / 19.5f) / 0.5625f;
  // For 1080 x 2340 the picture takes 0.8205 of the height, 1920 px, leaving 0.0897 above and
  // below.
  const FitCase cases[] = {
      {"9:19.5, bars above and below", 1080, 2340, {0, (1 - tall) / 2, 1, tall}},
      {"3:4, bars at the sides", 1536, 2048, {0.125f, 0, 0.75f, 1}},
      {"9:16, no bars", 1080, 1920, {0, 0, 1, 1}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.screen);
    ExpectRectNear(Viewport::FitPicture(c.width, c.height), c.expected);
  }
}

TEST(Viewport, ScreenPixelsMapToCanvasInsideThePictureOnly) {
  // 3:4 screen of 1536 x 2048: the picture is 1152 px wide, starting at x = 192.
  const Vector2 corner = Viewport::ScreenToCanvas({192, 0}, 1536, 2048);
  EXPECT_NEAR(corner.x, 0, 1e-3f);
  EXPECT_NEAR(corner.y, 0, 1e-3f);
  const Vector2 centre = Viewport::ScreenToCanvas({768, 1024}, 1536, 2048);
  EXPECT_NEAR(centre.x, 270, 1e-3f);
  EXPECT_NEAR(centre.y, 480, 1e-3f);
  // The left bar gives (100 - 192) / 1152 * 540 = about -43: the result is not clamped to the
  // canvas.
  EXPECT_LT(Viewport::ScreenToCanvas({100, 1024}, 1536, 2048).x, 0);
}
