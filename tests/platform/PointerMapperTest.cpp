/*
 * Checks how window points become positions on a 9:16 picture that is centred in the window with
 * bars around it. ToPicture converts a point alone, giving 0 to 1 on both axes or nothing over a
 * bar. Map adds the memory of a press, which decides whether moves and releases over a bar still
 * count.
 */
#include "platform/backends/sdl/PointerMapper.hpp"

#include <gtest/gtest.h>

using namespace engine;

TEST(PointerMapper, WindowPointsLandOnThePictureOrOnTheBars) {
  struct Case {
    Vector2 window, point;
    std::optional<Vector2> expected;
  };
  // 1000 x 1000: the picture spans x 218.75 .. 781.25. 600 x 1300: y 116.7 .. 1183.3.
  const Case cases[] = {
      {{1000, 1000}, {500, 500}, Vector2{0.5f, 0.5f}},
      {{1000, 1000}, {218.75f, 0}, Vector2{0, 0}},
      {{1000, 1000}, {781.25f, 1000}, Vector2{1, 1}},
      {{1000, 1000}, {359.375f, 750}, Vector2{0.25f, 0.75f}},
      {{1000, 1000}, {100, 500}, std::nullopt},
      {{1000, 1000}, {800, 500}, std::nullopt},
      {{600, 1300}, {300, 650}, Vector2{0.5f, 0.5f}},
      {{600, 1300}, {0, 116.6667f}, Vector2{0, 0}},
      {{600, 1300}, {300, 50}, std::nullopt},
      {{600, 1300}, {300, 1250}, std::nullopt},
      {{540, 960}, {135, 720}, Vector2{0.25f, 0.75f}},
      {{0, 0}, {0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.window.x << "x" << c.window.y << " at " << c.point.x << ", " << c.point.y);
    const auto got = PointerMapper::ToPicture(c.point, c.window);
    // Once both sides agree on having a value, one check is enough before both are read below.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) continue;
    EXPECT_NEAR(got->x, c.expected->x, 1e-4f);
    EXPECT_NEAR(got->y, c.expected->y, 1e-4f);
  }
}

TEST(PointerMapper, APressOnThePictureKeepsItsMovesAndReleaseEvenOverTheBars) {
  using Type = PointerEvent::Type;
  const Vector2 window{1000, 1000};
  PointerMapper mapper;

  EXPECT_FALSE(mapper.Map(Type::Move, {100, 500}, window)) << "hovering a bar";
  EXPECT_FALSE(mapper.Map(Type::Down, {100, 500}, window)) << "pressing a bar";
  EXPECT_FALSE(mapper.Map(Type::Up, {100, 500}, window)) << "releasing a press the game never saw";

  // Only a press that starts on the picture is remembered; from here on, points outside are
  // clamped instead of dropped.
  ASSERT_TRUE(mapper.Map(Type::Down, {500, 500}, window));
  const auto dragged = mapper.Map(Type::Move, {100, 500}, window);
  ASSERT_TRUE(dragged);
  EXPECT_EQ(dragged->position, (Vector2{0, 0.5f})) << "clamped to the picture's edge";
  const auto released = mapper.Map(Type::Up, {950, -20}, window);
  ASSERT_TRUE(released);
  EXPECT_EQ(released->type, Type::Up);
  EXPECT_EQ(released->position, (Vector2{1, 0}));
  EXPECT_FALSE(mapper.Pressed());
}
