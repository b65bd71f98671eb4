/*
 * Checks the placement of a 9:16 picture on screens of other shapes, first as fractions of the
 * screen and then in whole pixels.
 */
#include "platform/backends/sdl/Letterbox.hpp"

#include <gtest/gtest.h>

using namespace engine;

TEST(Letterbox, FitsThePictureWithBarsOnTheLongSides) {
  struct Case {
    const char* name;
    float width, height;
    Rect expected;  // normalized, origin bottom left
  };
  // On 900 x 1950 the picture is as wide as the screen and 1600 high, so it covers 1600 / 1950 =
  // 0.8205128 of the height and the bars share the rest. A screen of size zero gives an empty
  // rectangle.
  const Case cases[] = {
      {"9:16", 900, 1600, {0, 0, 1, 1}},
      {"9:19.5 phone", 900, 1950, {0, (1 - 0.8205128f) / 2, 1, 0.8205128f}},
      {"3:4 tablet", 1536, 2048, {(1 - 0.75f) / 2, 0, 0.75f, 1}},
      {"landscape 16:9", 1920, 1080, {(1 - 0.31640625f) / 2, 0, 0.31640625f, 1}},
      {"no screen", 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect r = Letterbox::FitPicture(c.width, c.height);
    EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-5f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-5f);
  }
}

TEST(Letterbox, PixelEdgesAreWholeAndTheBarsEven) {
  for (auto [w, h] : {std::pair{1000, 1000}, {601, 1300}, {1080, 2340}, {333, 333}}) {
    SCOPED_TRACE(::testing::Message() << w << " x " << h);
    const Rect r = Letterbox::PictureInPixels(w, h);
    EXPECT_EQ(r.x, std::floor(r.x));
    EXPECT_EQ(r.y, std::floor(r.y));
    // An odd number of leftover pixels cannot be split evenly, so opposite bars may differ by one.
    EXPECT_LE(std::abs(r.x - (w - r.x - r.width)), 1.f);
    EXPECT_LE(std::abs(r.y - (h - r.y - r.height)), 1.f);
    // Rounding to whole pixels bends the ratio, and more so on small screens.
    EXPECT_NEAR(r.width / r.height, 0.5625f, 2.f / r.height);
  }
}
