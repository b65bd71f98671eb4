/*
 * Fills small blank textures with shapes and paints, then reads single texels back. In most cases
 * the Painter lives in an inner scope that ends before the texture is inspected. Texel n spans n
 * to n + 1 with its centre at n + 0.5, so the expected values follow from where those centres fall
 * against an outline. The last case paints nothing and compares two distance functions of a shape.
 */
#include "platform/render/Painter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace engine;

namespace {

Texture Blank(int width = 32, int height = 32) {
  return {.name = "canvas", .width = width, .height = height,
          .pixels = std::vector<uint32_t>(size_t(width) * size_t(height), 0)};
}

// A packed texel keeps red in the lowest byte, blue in the third and alpha in the highest.
uint32_t Alpha(uint32_t texel) { return texel >> 24; }
uint32_t Red(uint32_t texel) { return texel & 0xff; }
uint32_t Blue(uint32_t texel) { return (texel >> 16) & 0xff; }

}  // namespace

TEST(Painter, CircleIsSolidInsideClearOutsideAndSoftOnTheEdge) {
  Texture t = Blank();
  {
    Painter painter(t);
    painter.FillCircle({16.5f, 16.5f}, 10, Color{1, 0, 0});
  }
  EXPECT_EQ(t.At(16, 16), PackRgba({1, 0, 0}));
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) EXPECT_EQ(t.At(x, y), 0u) << x << "," << y;
  // Texel (26, 16) has its centre exactly on the outline: half covered.
  EXPECT_NEAR(int(Alpha(t.At(26, 16))), 128, 1);
  // Colour is stored unmultiplied: half coverage lowers alpha alone and leaves red at 255.
  EXPECT_EQ(Red(t.At(26, 16)), 255u) << "no dark fringe on a transparent texture";
  EXPECT_EQ(t.version, 1u) << "painting asks backends to upload again";
}

TEST(Painter, ShapesCoverTheirInsideOnly) {
  struct Case {
    const char* name;
    Shape shape;
    std::pair<int, int> inside, outside;
  };
  // The probes sit close to the outlines. The rectangle spans x 4 to 14, so texel 13 (centre 13.5)
  // is in and 14 (centre 14.5) is out. The line is 4 thick around y 16, so centre 17.5 is in and
  // 19.5 is out. Angles grow clockwise because y points down, which puts 180 to 360 over the top.
  const Case cases[] = {
      {"rectangle", Shape::Rectangle({4, 8, 10, 6}), {13, 13}, {14, 13}},
      {"rounded corner", Shape::Rectangle({4, 4, 20, 20}, 8), {12, 5}, {4, 4}},
      {"ellipse", Shape::Ellipse({16, 16}, {12, 4}), {26, 16}, {16, 21}},
      {"turned ellipse", Shape::Ellipse({16, 16}, {12, 4}, 90), {16, 26}, {26, 16}},
      {"triangle", Shape::Polygon({{2, 2}, {30, 2}, {2, 30}}), {10, 10}, {20, 20}},
      {"thick line", Shape::Line({2, 16}, {30, 16}, 4), {29, 17}, {16, 19}},
      {"arc over the top", Shape::Arc({16, 16}, 10, 180, 360, 3), {16, 6}, {16, 26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Texture t = Blank();
    {
      Painter painter(t);
      painter.Fill(c.shape, Color::White());
    }
    EXPECT_EQ(Alpha(t.At(c.inside.first, c.inside.second)), 255u);
    EXPECT_EQ(Alpha(t.At(c.outside.first, c.outside.second)), 0u);
  }
}

TEST(Painter, BlendsOverWhatIsThere) {
  Texture t = Blank(2, 1);
  Painter painter(t);
  painter.Blend(0, 0, {1, 0, 0});
  // Half blue over opaque red gives half of each, and alpha stays 1.
  painter.Blend(0, 0, {0, 0, 1, 0.5f});
  painter.Blend(1, 0, {0, 0, 1, 0.5f});
  EXPECT_EQ(t.At(0, 0), PackRgba({0.5f, 0, 0.5f, 1}));
  EXPECT_EQ(t.At(1, 0), PackRgba({0, 0, 1, 0.5f})) << "over nothing the colour stays, only thinner";
}

TEST(Painter, StrokeLeavesTheInsideAlone) {
  Texture t = Blank();
  {
    Painter painter(t);
    painter.StrokeRect({4, 4, 24, 24}, 2, Color::White());
  }
  EXPECT_EQ(Alpha(t.At(4, 16)), 255u);
  EXPECT_EQ(Alpha(t.At(16, 16)), 0u);
  EXPECT_EQ(Alpha(t.At(1, 16)), 0u);
}

TEST(Painter, GradientsRunFromTheFirstStopToTheLast) {
  // With 33 texels the centres run from 0.5 to 32.5, so texel 16 (centre 16.5) lies exactly
  // halfway.
  Texture t = Blank(33, 1);
  {
    Painter painter(t);
    painter.FillRect({0, 0, 33, 1}, Paint::Linear({0.5f, 0}, {32.5f, 0}, {{0, {1, 0, 0}}, {1, {0, 0, 1}}}));
  }
  EXPECT_EQ(t.At(0, 0), PackRgba({1, 0, 0}));
  EXPECT_EQ(t.At(32, 0), PackRgba({0, 0, 1}));
  EXPECT_EQ(t.At(16, 0), PackRgba({0.5f, 0, 0.5f}));

  const Paint radial = Paint::Radial({0, 0}, 10, {{0, Color::White()}, {0.5f, Color::Black()}});
  EXPECT_EQ(radial.At({0, 0}), Color::White());
  EXPECT_EQ(radial.At({5, 0}), Color::Black());
  EXPECT_EQ(radial.At({9, 0}), Color::Black()) << "past the last stop the last colour holds";
}

TEST(Painter, TransformMovesShapesAndTheirPaint) {
  Texture t = Blank();
  {
    Painter painter(t);
    // A bar lying across the middle, turned a quarter clockwise about its centre, then moved right.
    painter.transform = Painter::Transform::Rotate(90, {16, 16}).Then(Painter::Transform::Translate({8, 0}));
    painter.FillRect({4, 15, 24, 2}, Paint::Linear({4, 16}, {28, 16}, {{0, {1, 0, 0}}, {1, {0, 0, 1}}}));
  }
  EXPECT_EQ(Alpha(t.At(16, 16)), 0u);
  EXPECT_EQ(Alpha(t.At(24, 16)), 255u);
  EXPECT_GT(Red(t.At(24, 5)), 200u) << "the gradient's start turned with the bar to the top";
  EXPECT_GT(Blue(t.At(24, 26)), 200u);
}

TEST(Painter, WrapCarriesShapesAcrossTheEdgeOfARepeatingTexture) {
  Texture t = Blank(32, 8);
  {
    Painter painter(t);
    painter.wrap = true;
    // The circle spans x 28 to 34; the part past 32 comes back in at 0 to 2.
    painter.FillCircle({31, 4}, 3, Color::White());
  }
  EXPECT_EQ(Alpha(t.At(30, 4)), 255u);
  EXPECT_EQ(Alpha(t.At(0, 4)), 255u);
  EXPECT_EQ(Alpha(t.At(16, 4)), 0u);
}

TEST(Painter, ClipKeepsTexelsOutsideUntouched) {
  Texture t = Blank();
  {
    Painter painter(t);
    painter.clip = {0, 0, 16, 32};
    painter.FillRect({0, 0, 32, 32}, Color::White());
  }
  EXPECT_EQ(Alpha(t.At(15, 10)), 255u);
  EXPECT_EQ(Alpha(t.At(16, 10)), 0u);
}

TEST(Shape, DistanceWithinIsExactNearTheOutlineAndKeepsTheSignFarFromIt) {
  const std::vector<std::pair<const char*, Shape>> shapes{
      {"concave polygon", Shape::Polygon({{2, 2}, {28, 4}, {14, 12}, {26, 28}, {4, 24}})},
      {"polyline", Shape::Polyline({{3, 3}, {27, 9}, {6, 26}}, 3)},
      {"line", Shape::Line({5, 20}, {25, 22}, 2)},
  };
  for (const auto& [what, shape] : shapes) {
    for (const float reach : {0.5f, 1.f, 4.f}) {
      for (float y = -4; y < 36; y += 0.37f) {
        for (float x = -4; x < 36; x += 0.41f) {
          // DistanceWithin has to equal Distance only closer than reach. Farther out it may return
          // another value, provided the sign agrees and the size is not below reach, give or take
          // rounding.
          const float exact = shape.Distance({x, y}), near = shape.DistanceWithin({x, y}, reach);
          if (std::abs(exact) < reach) {
            ASSERT_EQ(near, exact) << what << " at " << x << ", " << y;
          } else {
            ASSERT_EQ(near < 0, exact < 0) << what << " at " << x << ", " << y;
            ASSERT_GE(std::abs(near), reach * 0.999f) << what << " at " << x << ", " << y;
          }
        }
      }
    }
  }
}
