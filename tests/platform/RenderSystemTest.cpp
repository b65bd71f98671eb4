/*
 * Builds small scenes and checks the draw list made from them, without painting anything. The
 * fixture supplies a scene, a camera and a 100 texel sprite, and cases add renderers, then read
 * the commands. World space has y up and its centre at the camera, while the 540 x 960 canvas has
 * y down and its centre at (270, 480). Expected numbers follow from that and from 96 canvas units
 * per world unit. The list is built anew on each request, so a change to the scene shows in the
 * next one.
 */
#include "platform/render/RenderSystem.hpp"

#include <gtest/gtest.h>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"

using namespace engine;

namespace {

void ExpectRectNear(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// A camera of orthographic size 5 shows 10 world units over 960 canvas units: 96 a unit. The test
// sprite is 100 texels at 100 a unit, so it covers 96 x 96 canvas units.
struct RenderFixture : ::testing::Test {
  Engine engine;
  Scene* scene = nullptr;
  Camera* camera = nullptr;
  std::shared_ptr<Texture> texture;
  std::shared_ptr<const Sprite> sprite;

  void SetUp() override {
    engine.scenes.Register("test", [](Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    scene = engine.scenes.ActiveScene();
    camera = &scene->CreateObject("camera").AddComponent<Camera>();
    texture = engine.Render().AddTexture({.name = "tex", .width = 100, .height = 100, .pixels = std::vector<uint32_t>(10000)});
    sprite = engine.Render().AddSprite({.name = "box", .texture = texture, .rect = {0, 0, 100, 100}});
  }

  // Passing no sprite gives the fixture's own box sprite.
  SpriteRenderer& Renderer(const std::string& name, Vector3 position, std::shared_ptr<const Sprite> s = nullptr) {
    GameObject& object = scene->CreateObject(name);
    object.transform.localPosition = position;
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = s ? s : sprite;
    return renderer;
  }

  std::vector<DrawCommand> World() { return engine.Render().BuildDrawList(engine).commands; }
};

}  // namespace

// Tutorial: a picture reaches the screen as a texture, a sprite cut from it, a renderer placing the
// sprite in the world, and a camera looking at it. The draw list is what a backend then paints.
TEST_F(RenderFixture, TutorialPutASpriteOnScreen) {
  Texture red{.name = "red", .width = 2, .height = 2, .pixels = std::vector<uint32_t>(4, PackRgba({1, 0, 0}))};
  auto redTexture = engine.Render().AddTexture(std::move(red));
  // Two texels at 2 per unit make the sprite one unit wide, hence 96 on the canvas like the
  // fixture's sprite.
  engine.Render().AddSprite({.name = "red_dot", .texture = redTexture, .rect = {0, 0, 2, 2}, .pixelsPerUnit = 2});

  GameObject& dot = scene->CreateObject("dot");
  dot.transform.localPosition = {1, 0};  // one unit right of the camera
  dot.AddComponent<SpriteRenderer>().sprite = engine.Render().FindSprite("red_dot");
  camera->backgroundColor = {0.1f, 0.2f, 0.3f};

  DrawList list = engine.Render().BuildDrawList(engine);
  EXPECT_EQ(list.clearColor, (Color{0.1f, 0.2f, 0.3f}));
  ASSERT_EQ(list.commands.size(), 1u);
  const DrawCommand& quad = list.commands[0];
  EXPECT_EQ(quad.kind, DrawCommand::Kind::Quad);
  EXPECT_EQ(quad.texture, redTexture);
  // One unit right of the camera puts the centre at 270 + 96; half the width is taken off to get
  // the left edge.
  ExpectRectNear(quad.dest, {270 + 96 - 48, 480 - 48, 96, 96});
}

TEST_F(RenderFixture, MapsWorldToCanvasAroundTheCamera) {
  camera->gameObject().transform.localPosition = {2, 1};
  struct Case {
    const char* where;
    Vector3 position;
    Rect dest;
  };
  // Going up in the world lowers y on the canvas: 5 units above the camera is canvas 0, so the
  // sprite starts at -48. The left edge is 270 / 96 = 2.8125 units away. Sprites that are half
  // outside are still drawn.
  const Case cases[] = {
      {"at the camera centre", {2, 1}, {222, 432, 96, 96}},
      {"on the top edge", {2, 6}, {222, -48, 96, 96}},
      {"on the left edge, lower", {2 - 2.8125f, -1}, {-48, 624, 96, 96}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    GameObject& object = Renderer("s", c.position).gameObject();
    const auto commands = World();
    ASSERT_EQ(commands.size(), 1u);
    ExpectRectNear(commands[0].dest, c.dest);
    ExpectRectNear(commands[0].source, {0, 0, 100, 100});
    // Removed before the next case, which expects exactly one command.
    engine.Destroy(&object);
    engine.Step();
  }
}

TEST_F(RenderFixture, SkipsWhatCannotBeSeen) {
  // Both positions are only just outside: the lower edge is at 5.1 with the view ending at 5, and
  // the left edge of the next one is at 2.9 with the view ending at 2.8125.
  Renderer("above the picture", {0, 5.6f});
  Renderer("right of the picture", {3.4f, 0});
  Renderer("inactive", {0, 0}).gameObject().SetActive(false);
  Renderer("disabled", {0, 0}).enabled(false);
  // Cleared after the call because Renderer would replace a null argument with the default sprite.
  Renderer("no sprite", {0, 0}).sprite = nullptr;
  Renderer("zero scale", {0, 0}).gameObject().transform.localScale = {0, 1, 1};
  EXPECT_TRUE(World().empty());

  Renderer("visible", {0, 0});
  EXPECT_EQ(World().size(), 1u);
  camera->enabled(false);
  EXPECT_TRUE(World().empty()) << "without a camera there is no world";
}

TEST_F(RenderFixture, UsesTheEnabledCameraOfHighestDepth) {
  auto& deeper = scene->CreateObject("deeper").AddComponent<Camera>();
  deeper.depth = 3;
  deeper.backgroundColor = {0, 0, 1};
  deeper.orthographicSize = 10;
  auto& disabled = scene->CreateObject("disabled").AddComponent<Camera>();
  disabled.depth = 9;
  disabled.enabled(false);
  Renderer("s", {0, 0});

  const DrawList list = engine.Render().BuildDrawList(engine);
  EXPECT_EQ(list.clearColor, (Color{0, 0, 1}));
  ASSERT_EQ(list.commands.size(), 1u);
  // Twice the orthographic size halves the scale to 48 a unit, which proves that this camera was
  // used for placing as well as for the clear colour.
  EXPECT_NEAR(list.commands[0].dest.width, 48, 1e-3f);
}

TEST_F(RenderFixture, SortsByLayerThenOrderThenHierarchy) {
  LogCapture log;
  Renderer("effect", {0, 0}).sortingLayerName = "Effect";
  Renderer("default 2", {0, 0}).sortingOrder = 2;
  Renderer("background", {0, 0}).sortingLayerName = "Background";
  SpriteRenderer& unknown = Renderer("unknown", {0, 0});
  unknown.sortingLayerName = "Mystery";
  // If the unknown layer were treated as Default, -100 would put this sprite ahead of the others
  // there. It is expected after all of Default and before Character.
  unknown.sortingOrder = -100;
  Renderer("character", {0, 0}).sortingLayerName = "Character";
  SpriteRenderer& parent = Renderer("default 1 parent", {0, 0});
  parent.sortingOrder = 1;
  GameObject& child = scene->CreateObject("default 1 child", &parent.gameObject());
  auto& childRenderer = child.AddComponent<SpriteRenderer>();
  childRenderer.sprite = sprite;
  // Same layer and order as its parent, so only the hierarchy decides, and the parent is drawn
  // first.
  childRenderer.sortingOrder = 1;
  childRenderer.color = {0, 1, 0};

  // Tell the draws apart by their tint.
  const std::pair<const char*, Color> tints[] = {
      {"effect", {1, 0, 0}}, {"default 2", {0.2f, 0, 0}}, {"background", {0.3f, 0, 0}},
      {"unknown", {0.4f, 0, 0}}, {"character", {0.5f, 0, 0}}, {"default 1 parent", {0.6f, 0, 0}}};
  for (const auto& [name, tint] : tints) scene->Find(name)->GetComponent<SpriteRenderer>()->color = tint;

  std::vector<Color> drawn;
  for (const DrawCommand& c : World()) drawn.push_back(c.color);
  const std::vector<Color> expected = {{0.3f, 0, 0}, {0.6f, 0, 0}, {0, 1, 0}, {0.2f, 0, 0},
                                       {0.4f, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}};
  EXPECT_EQ(drawn, expected);

  // Builds the list a second time to show that the warning does not repeat with each frame.
  World();
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "an unknown layer is reported once";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Mystery"));
}

TEST_F(RenderFixture, FlipsAndNegativeScaleMirrorAboutThePivot) {
  // Pivot at the left middle: unflipped, the sprite extends right of the object.
  auto pivoted = engine.Render().AddSprite({.name = "pivoted", .texture = texture, .rect = {0, 0, 100, 100}, .pivot = {0, 0.5f}});
  struct Case {
    const char* what;
    bool flipX, flipY;
    Vector3 scale;
    float left;
    bool drawnFlipX, drawnFlipY;
  };
  // Mirroring about the left edge moves the sprite to the other side of the object: 270 - 96 =
  // 174. A flip and a negative scale on the same axis cancel. Vertical mirroring leaves the place
  // unchanged because the pivot is at mid height.
  const Case cases[] = {
      {"plain", false, false, {1, 1, 1}, 270, false, false},
      {"flipX", true, false, {1, 1, 1}, 174, true, false},
      {"negative x scale", false, false, {-1, 1, 1}, 174, true, false},
      {"flipX and negative x scale cancel", true, false, {-1, 1, 1}, 270, false, false},
      {"flipY", false, true, {1, 1, 1}, 270, false, true},
      {"negative y scale, doubled", false, false, {2, -2, 1}, 270, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteRenderer& r = Renderer("s", {0, 0}, pivoted);
    r.flipX = c.flipX;
    r.flipY = c.flipY;
    r.gameObject().transform.localScale = c.scale;
    const auto commands = World();
    ASSERT_EQ(commands.size(), 1u);
    // The size stays positive; the sign of the scale shows only in the flip flags.
    const float size = 96 * std::abs(c.scale.x);
    ExpectRectNear(commands[0].dest, {c.left, 480 - size / 2, size, size});
    EXPECT_EQ(commands[0].flipX, c.drawnFlipX);
    EXPECT_EQ(commands[0].flipY, c.drawnFlipY);
    engine.Destroy(&r.gameObject());
    engine.Step();
  }
}

TEST_F(RenderFixture, RotatesAboutThePivotAndInheritsTheParent) {
  auto pivoted = engine.Render().AddSprite({.name = "pivoted", .texture = texture, .rect = {0, 0, 100, 100}, .pivot = {0, 0.5f}});
  SpriteRenderer& parent = Renderer("parent", {1, 0});
  parent.gameObject().transform.localRotation = 45;
  GameObject& arm = scene->CreateObject("arm", &parent.gameObject());
  // The arm has no position of its own, so its pivot is the parent's origin at canvas (366, 480).
  arm.transform.localRotation = 45;  // 90 in the world: the sprite now points up from the pivot
  arm.AddComponent<SpriteRenderer>().sprite = pivoted;

  const auto commands = World();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_NEAR(commands[1].rotation, -90, 1e-3f) << "counter-clockwise in the world is clockwise-negative";
  // The rectangle is centred where the turned sprite's centre lands, 48 above the pivot at (366,
  // 432), and not where it would be unturned.
  ExpectRectNear(commands[1].dest, {270 + 96 - 48, 480 - 48 - 48, 96, 96});
}

TEST_F(RenderFixture, TextureOffsetOnARepeatingTextureShiftsTheUvs) {
  texture->repeat = true;
  SpriteRenderer& background = Renderer("background", {0, 0});
  // The sprite now shows u 0.25 to 1.25, which crosses the texture's edge at 1 after three
  // quarters of its width, or 72 canvas units.
  background.material.mainTextureOffset = {0.25f, 0};

  auto commands = World();
  ASSERT_EQ(commands.size(), 1u);
  ASSERT_EQ(commands[0].kind, DrawCommand::Kind::Triangles);
  // Cut at the seam: the left three quarters show u 0.25..1, the rest u 0..0.25.
  const auto& v = commands[0].vertices;
  // Two pieces of two triangles each, six vertices apiece, so the second piece starts at index 6.
  ASSERT_EQ(v.size(), 12u);
  EXPECT_NEAR(v[0].position.x, 222, 1e-3f);
  EXPECT_NEAR(v[0].uv.x, 0.25f, 1e-5f);
  EXPECT_NEAR(v[1].position.x, 222 + 72, 1e-3f);
  EXPECT_NEAR(v[1].uv.x, 1, 1e-5f);
  EXPECT_NEAR(v[6].uv.x, 0, 1e-5f);
  EXPECT_NEAR(v[7].position.x, 318, 1e-3f);
  EXPECT_NEAR(v[7].uv.x, 0.25f, 1e-5f);
  EXPECT_NEAR(v[0].position.y, 528, 1e-3f) << "first vertex at the bottom left";
  EXPECT_NEAR(v[0].uv.y, 1, 1e-5f) << "the bottom of the picture is the last texel row";

  // The material's own texture replaces the sprite's; a texture that does not repeat ignores the offset.
  auto other = engine.Render().AddTexture({.name = "other", .width = 50, .height = 50, .pixels = std::vector<uint32_t>(2500)});
  // This texture is 50 texels wide and does not repeat, so the command returns to a plain quad
  // showing all of it, though the offset is still set.
  background.material.mainTexture = other;
  commands = World();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Quad);
  EXPECT_EQ(commands[0].texture, other);
  ExpectRectNear(commands[0].source, {0, 0, 50, 50});
}

TEST_F(RenderFixture, CustomSizeTilesARepeatingTexture) {
  texture->repeat = true;
  SpriteRenderer& strip = Renderer("strip", {0, 0});
  strip.useCustomSize = true;
  // The custom size is in world units: 3 by 1 gives 288 canvas units, enough for three copies of
  // the one unit sprite.
  strip.size = {3, 1};
  const auto commands = World();
  ASSERT_EQ(commands.size(), 1u);
  const auto& v = commands[0].vertices;
  ASSERT_EQ(v.size(), 18u) << "three tiles";
  EXPECT_NEAR(v[0].position.x, 270 - 144, 1e-3f);
  // Index 13 is the second vertex of the third tile, its bottom right corner.
  EXPECT_NEAR(v[13].position.x, 270 + 144, 1e-3f);
  EXPECT_NEAR(v[13].uv.x, 1, 1e-5f);
}

TEST_F(RenderFixture, WorldTextIsCentredOnItsObjectAtItsScaledSize) {
  GameObject& label = scene->CreateObject("label");
  label.transform.localPosition = {0, 2.5f};
  label.transform.localScale = {2, 2, 1};
  auto& text = label.AddComponent<TextMesh>();
  text.text = "123";
  text.fontSize = 0.25f;
  const auto commands = World();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Text);
  EXPECT_EQ(commands[0].text, "123");
  // Font size is in world units and follows the object's scale: 0.25 * 2 * 96 = 48.
  EXPECT_NEAR(commands[0].fontSize, 48, 1e-3f);
  EXPECT_NEAR(commands[0].dest.x + commands[0].dest.width / 2, 270, 1e-3f);
  // 2.5 units above the camera is 480 - 240 on the canvas.
  EXPECT_NEAR(commands[0].dest.y + commands[0].dest.height / 2, 240, 1e-3f);
}
