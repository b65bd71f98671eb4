/*
 * Checks that cutting triangles where their uv crosses whole numbers leaves the picture unchanged.
 * Split gets a plain list of three vertices per triangle and returns another. The tests work out
 * from each returned vertex's position what uv or colour it had before the cut, and compare. Total
 * area shows that no part was lost or covered twice.
 */
#include "platform/backends/sdl/RepeatTiler.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Half the cross product of two edges, made positive so that winding does not matter. For corners
// (0, 0), (100, 0), (100, 50) it gives |100 * 50 - 0 * 100| / 2 = 2500, half the rectangle.
float Area(const DrawVertex* t) {
  const Vector2 a = t[1].position - t[0].position, b = t[2].position - t[0].position;
  return std::abs(a.x * b.y - a.y * b.x) / 2;
}

// Two triangles over a 100 x 50 rectangle whose uv runs from `uv0` to `uv1`: uv is affine in position.
std::vector<DrawVertex> Rectangle(Vector2 uv0, Vector2 uv1) {
  const DrawVertex tl{{0, 0}, uv0, Color::White()}, tr{{100, 0}, {uv1.x, uv0.y}, Color::White()};
  const DrawVertex br{{100, 50}, uv1, Color::White()}, bl{{0, 50}, {uv0.x, uv1.y}, Color::White()};
  return {tl, tr, br, tl, br, bl};
}

}  // namespace

TEST(RepeatTiler, CutsAlongRepeatsWithoutLosingOrMovingAnyPicture) {
  struct Case {
    const char* name;
    Vector2 uv0, uv1;
    // A lower bound, since a cut polygon may be split into triangles in several ways. Three by two
    // copies make six cells of at least two triangles each, hence 12.
    size_t minimumPieces;  // triangles
  };
  const Case cases[] = {
      {"inside one copy", {0.1f, 0.2f}, {0.9f, 0.8f}, 2},
      {"one copy further on", {3.25f, -2}, {3.75f, -1.5f}, 2},
      {"two copies across", {-0.5f, 0}, {1.5f, 1}, 4},
      {"three by two copies", {0, 0}, {3, 2}, 12},
      {"mirrored, uv running backwards", {2, 1}, {0, 0}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pieces = RepeatTiler::Split(Rectangle(c.uv0, c.uv1));
    ASSERT_EQ(pieces.size() % 3, 0u);
    EXPECT_GE(pieces.size() / 3, c.minimumPieces);
    float area = 0;
    for (size_t i = 0; i < pieces.size(); i += 3) {
      area += Area(&pieces[i]);
      // Each piece lies in one copy: its uv is the original uv, less the same whole shift.
      Vector2 shift;
      for (size_t k = 0; k < 3; ++k) {
        const DrawVertex& v = pieces[i + k];
        EXPECT_GE(v.uv.x, 0.f);
        EXPECT_LE(v.uv.x, 1.f);
        EXPECT_GE(v.uv.y, 0.f);
        EXPECT_LE(v.uv.y, 1.f);
        const Vector2 original{math::Lerp(c.uv0.x, c.uv1.x, v.position.x / 100),
                               math::Lerp(c.uv0.y, c.uv1.y, v.position.y / 50)};
        const Vector2 s = original - v.uv;
        EXPECT_NEAR(s.x, std::round(s.x), 1e-4f);
        EXPECT_NEAR(s.y, std::round(s.y), 1e-4f);
        // The first corner fixes the shift for the whole triangle. Wrapping each vertex by itself
        // would fail here: u = 1 must stay 1 in the piece ending there and become 0 in the piece
        // starting there.
        if (k == 0) shift = {std::round(s.x), std::round(s.y)};
        EXPECT_EQ(std::round(s.x), shift.x);
        EXPECT_EQ(std::round(s.y), shift.y);
      }
    }
    EXPECT_NEAR(area, 100.f * 50.f, 0.5f);
  }
}

TEST(RepeatTiler, ColoursAreCarriedAcrossTheCuts) {
  const DrawVertex a{{0, 0}, {0, 0}, Color(1, 0, 0)}, b{{200, 0}, {2, 0}, Color(0, 0, 1)};
  const DrawVertex c{{0, 100}, {0, 1}, Color(1, 0, 0)};
  const auto pieces = RepeatTiler::Split({a, b, c});
  bool sawCut = false;
  for (const DrawVertex& v : pieces) {
    EXPECT_NEAR(v.color.r, 1 - v.position.x / 200, 1e-4f);
    EXPECT_NEAR(v.color.b, v.position.x / 200, 1e-4f);
    // u reaches 2 at x = 200, so the cut at u = 1 falls on x = 100. Without this flag, uncut input
    // would pass the colour checks too.
    if (std::abs(v.position.x - 100) < 1e-3f) sawCut = true;
  }
  EXPECT_TRUE(sawCut);
}
