/*
 * Parses small JSON art documents, builds them into textures and sprites, and checks error
 * messages, single texels and the rects that sprites get. A document goes through ShapeArt::Parse
 * and then Build, which registers the results in a RenderSystem; the tests look them up there by
 * name and read texels relative to the sprite's rect, since its place in the atlas is not fixed.
 * Authored coordinates are in the sprite's own units with y pointing down, and are multiplied by
 * the document's resolution to give texels. BuildFolder does the same for the JSON files of a
 * folder.
 */
#include "platform/render/ShapeArt.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/RenderSystem.hpp"

using namespace engine;

namespace {

// Texels are 0xAABBGGRR, so opaque red is 0xff0000ff and a texel nothing was painted on is 0.
uint32_t Alpha(uint32_t texel) { return texel >> 24; }
uint32_t Red(uint32_t texel) { return texel & 0xff; }
uint32_t Green(uint32_t texel) { return (texel >> 8) & 0xff; }
uint32_t Blue(uint32_t texel) { return (texel >> 16) & 0xff; }

/// The texel at (x, y) of a sprite's own rect.
uint32_t TexelOf(const Sprite& sprite, int x, int y) {
  // The rect's corner is added, so a test can use the sprite's own coordinates wherever the atlas
  // placed it. Nothing ties x and y to the rect: a value past its size reads the padding or a
  // neighbour.
  return sprite.texture->At(int(sprite.rect.x) + x, int(sprite.rect.y) + y);
}

std::string ErrorOf(const std::string& text) {
  try {
    // The path is only a label for the messages; the text is parsed from memory and no such file
    // needs to exist.
    ShapeArt::Parse(text, "assets/art/x.json");
  } catch (const ShapeArt::Error& e) {
    return e.what();
  }
  // A text of its own for the case where parsing succeeds: it matches none of the expected
  // messages, so the test fails and shows why.
  return "(no error)";
}

/// A document of one sprite "s" whose only layer is `layer`.
std::string OneLayer(const std::string& layer) {
  // The string added at the end closes, in order, the layers, the sprite, the sprite list and the
  // document.
  return R"({"sprites": [{"name": "s", "size": [16, 16], "layers": [)" + layer + "]}]}";
}

/// A folder of its own under the temporary directory, removed afterwards.
struct TempFolder {
  std::filesystem::path path;
  explicit TempFolder(const std::string& name) : path(std::filesystem::temp_directory_path() / name) {
    // A run that was cut short may have left files behind, and BuildFolder would pick them up, so
    // the folder is emptied first.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before the next call reads it. Writing the same name again replaces the file.
  void Write(const std::string& file, const std::string& text) const { std::ofstream(path / file) << text; }
};

}  // namespace

TEST(ShapeArt, ErrorsNameTheFileAndTheEntry) {
  struct Case {
    const char* document;
    const char* message;
  };
  // Each document is meant to break one rule, and the message must lead to the place: a layer is
  // named if it has a name and counted from 0 if not. In the size case 1000 * 4 = 4000 texels is
  // over the limit, and the expected text stops before the number so that the limit can change.
  const Case cases[] = {
      {R"({"sprites": [{"name": "hero_body", "size": [8, 8], "layers": [{"shape": "cirle", "fill": "#ff0000"}]}]})",
       R"(assets/art/x.json: sprite "hero_body" layer 0: unknown shape "cirle")"},
      {R"({"sprites": [{"name": "a", "size": [8, 8], "layers": [{"name": "arm", "shape": "circle", "center": [4, 4],
          "radius": 2, "fill": "#ff0000", "colour": "#00ff00"}]}]})",
       R"(assets/art/x.json: sprite "a" layer "arm": unknown key "colour")"},
      {R"({"sprites": [{"name": "a", "layers": [{"shape": "circle", "center": [4, 4], "radius": 2, "fill": "#ffffff"}]}]})",
       R"(assets/art/x.json: sprite "a": missing "size")"},
      {R"({"sprites": [{"name": "a", "size": [8, 8], "layers": [{"shape": "circle", "center": [4, 4], "radius": 2,
          "fill": "skyBlue"}]}]})",
       R"(sprite "a" layer 0: "fill": "skyBlue" is neither a colour nor a palette name)"},
      {R"({"sprites": [{"name": "a", "size": [8, 8], "layers": [{"shape": "rect", "rect": [0, 0, 8], "fill": "#ffffff"}]}]})",
       R"(sprite "a" layer 0: "rect" must be four numbers)"},
      {R"({"sprites": [{"name": "a", "size": [8, 8], "layers": [{"shape": "circle", "center": [4, 4], "radius": 2}]}]})",
       R"(sprite "a" layer 0: nothing to draw)"},
      {R"({"sprites": [{"name": "a", "size": [8, 8], "layers": [{"shape": "circle", "center": [4, 4], "radius": 2,
          "fill": {"linear": {"from": [0, 0], "to": [8, 8], "stops": ["#ffffff"]}}}]}]})",
       R"(sprite "a" layer 0 fill: "stops" must list at least two colours)"},
      {R"({"sprites": [{"name": "a", "size": [8, 8], "layers": [{"shape": "circle", "center": [4, 4], "radius": 2,
          "fill": "#ffffff", "parent": "body"}]}]})",
       R"(sprite "a" layer 0: "parent" must name an earlier layer)"},
      {R"({"sprites": [{"name": "a", "size": [8, 8], "layers": [{"name": "arm", "shape": "circle", "center": [4, 4],
          "radius": 2, "fill": "#ffffff"}], "animations": {"wave": [{"leg": {"rotate": 10}}]}}]})",
       R"(sprite "a" animation "wave" frame 0: unknown layer "leg")"},
      {R"({"sprites": [{"name": "a", "size": [8, 8], "layers": [{"shape": "circle", "center": [4, 4], "radius": 2,
          "fill": "#ffffff"}]}, {"name": "a", "size": [8, 8], "layers": [{"shape": "circle", "center": [4, 4],
          "radius": 2, "fill": "#ffffff"}]}]})",
       R"(assets/art/x.json: document: two pictures are named "a")"},
      {R"({"resolution": 4, "sprites": [{"name": "a", "size": [1000, 8], "layers": [{"shape": "circle",
          "center": [4, 4], "radius": 2, "fill": "#ffffff"}]}]})",
       R"(sprite "a": "size" times "resolution" must be at most)"},
      {R"({"sprites": [{"name": "a", "size": [8, 8], "layers": [{"shape": "circle", "center": [4, 4], "radius": 2,
          "fill": "#ffffff", "noise": {"amount": 0.1, "seed": -3}}]}]})",
       R"(sprite "a" layer 0: "seed" must be a whole number)"},
      {R"({"sprites": [{"name": "a", "size": [8, 8], "layers": [{"shape": "circle", "center": [4, 4], "radius": 2,
          "fill": {"radial": {"center": [4, 4], "radius": 3, "stops": [[0, "#ffffff"], [1.5, "#000000"]]}}}]}]})",
       R"(sprite "a" layer 0 fill: a stop must lie at 0 to 1)"},
      {R"({"sprites": [ {"name": "a",)", "assets/art/x.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.document);
    // The message is searched for as a part of the error, so a case may leave out the file name or
    // the end of the sentence.
    EXPECT_NE(error.find(c.message), std::string::npos) << "expected: " << c.message << "\n     got: " << error;
  }
}

TEST(ShapeArt, AFileThatCannotBeReadIsNamed) {
  try {
    ShapeArt::Load("no/such/art.json");
    // Reached only if Load returns without throwing; FAIL then leaves the test.
    FAIL() << "loaded a missing file";
  } catch (const ShapeArt::Error& e) {
    EXPECT_NE(std::string(e.what()).find("no/such/art.json"), std::string::npos) << e.what();
  }
}

TEST(ShapeArt, PaintsTheLayersInOrderInsideTheSpriteRect) {
  RenderSystem render;
  // The ShapeArt is a temporary that is gone after this statement, so what Build registers has to
  // live on in the RenderSystem.
  ShapeArt::Parse(R"({"texture": "t", "palette": {"brick": "#ff0000"}, "sprites": [
      {"name": "filler", "size": [10, 40], "layers": [{"shape": "rect", "rect": [0, 0, 10, 40], "fill": "#00ff00"}]},
      {"name": "s", "size": [20, 20], "layers": [
        {"shape": "rect", "rect": [0, 0, 20, 10], "fill": "brick"},
        {"shape": "circle", "center": [10, 10], "radius": 4, "fill": "#0000ff"},
        {"shape": "line", "points": [[0, 18], [20, 18]], "width": 2,
         "fill": {"linear": {"from": [0, 0], "to": [20, 0], "stops": ["#000000", "#ffffff"]}}}]}]})",
                  "t.json")
      .Build(render);
  const auto sprite = render.FindSprite("s");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(TexelOf(*sprite, 15, 2), PackRgba({1, 0, 0})) << "the rectangle's top band";
  EXPECT_EQ(TexelOf(*sprite, 10, 9), PackRgba({0, 0, 1})) << "the circle drawn over it";
  EXPECT_EQ(TexelOf(*sprite, 2, 14), 0u) << "nothing below the rectangle and beside the circle";
  // The gradient runs from black at x = 0 to white at x = 20. The middle of texel 1 is 1.5 / 20 of
  // the way, about 19 of 255, and that of texel 18 is 18.5 / 20, about 236; the limits of 40 and
  // 210 leave room for rounding.
  EXPECT_LT(Red(TexelOf(*sprite, 1, 18)), 40u) << "the gradient starts dark";
  EXPECT_GT(Red(TexelOf(*sprite, 18, 18)), 210u) << "and ends light";
  EXPECT_EQ(Alpha(TexelOf(*sprite, 10, 18)), 255u);
  // The neighbouring picture keeps to its own cell of the atlas.
  const auto filler = render.FindSprite("filler");
  EXPECT_EQ(TexelOf(*filler, 5, 39), PackRgba({0, 1, 0}));
  const int right = int(sprite->rect.x + sprite->rect.width), bottom = int(sprite->rect.y + sprite->rect.height);
  // The column just past the rect, at the sprite's row 20 - 15 = 5. The brick rectangle fills that
  // row up to the edge, so paint running over would show here.
  EXPECT_EQ(Alpha(sprite->texture->At(right, bottom - 15)), 0u) << "padding past the rect stays clear";
}

TEST(ShapeArt, OutlineTransformsAndResolution) {
  RenderSystem render;
  ShapeArt::Parse(R"({"resolution": 2, "sprites": [{"name": "s", "size": [16, 16], "pixelsPerUnit": 32, "layers": [
      {"name": "body", "shape": "rect", "rect": [2, 2, 4, 4], "fill": "#ffffff", "move": [8, 0]},
      {"parent": "body", "shape": "rect", "rect": [2, 8, 4, 4], "fill": "#ff0000", "outline": {"width": 1, "color": "#0000ff"}},
      {"shape": "rect", "rect": [0, 14, 8, 1], "fill": "#00ff00", "rotate": 90, "origin": [4, 14.5]}]}]})",
                  "r.json")
      .Build(render);
  const auto sprite = render.FindSprite("s");
  ASSERT_TRUE(sprite);
  EXPECT_FLOAT_EQ(sprite->rect.width, 32);
  // 32 pixels per unit times a resolution of 2. The size in the world stays 16 / 32 = 32 / 64 =
  // half a unit.
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 64) << "twice the texels for the same world size";
  // Texel coordinates are authored units times two.
  EXPECT_EQ(TexelOf(*sprite, 2 * 12, 2 * 4), PackRgba({1, 1, 1})) << "moved right by 8";
  EXPECT_EQ(TexelOf(*sprite, 2 * 4, 2 * 4), 0u) << "nothing left where it was";
  // The child is authored at x 2 to 6 and takes on its parent's move of 8, so it lands at 10 to
  // 14; y stays at 8 to 12.
  EXPECT_EQ(TexelOf(*sprite, 2 * 12, 2 * 10), PackRgba({1, 0, 0})) << "the child follows its parent";
  // x = 10 is the child's left edge after the move, where the outline covers the red fill.
  EXPECT_EQ(Blue(TexelOf(*sprite, 2 * 10, 2 * 10)), 255u) << "its outline";
  // The bar was 8 wide and 1 high about (4, 14.5). Turned by 90 degrees it covers x 3.5 to 4.5
  // from y = 10.5 down, so (4, 11) is painted and (1, 14), which it covered lying flat, is clear.
  EXPECT_EQ(Green(TexelOf(*sprite, 2 * 4, 2 * 11)), 255u) << "the bar turned upright about its centre";
  EXPECT_EQ(TexelOf(*sprite, 2 * 1, 2 * 14), 0u) << "and no longer lies flat";
}

TEST(ShapeArt, RegistersSpritesAndAnimationFramesWithTheirRects) {
  RenderSystem render;
  const ShapeArt art = ShapeArt::Parse(R"({"texture": "figures", "pixelsPerUnit": 50, "sprites": [
      {"name": "tall", "size": [10, 30], "pivot": [0.5, 0], "layers": [
        {"name": "arm", "shape": "rect", "rect": [0, 0, 10, 30], "fill": "#ffffff"}],
       "animations": {"wave": [{"arm": {"rotate": 10}}, {"arm": {"hidden": true}}]}},
      {"name": "wide", "size": [40, 8], "pixelsPerUnit": 80, "layers": [
        {"shape": "ellipse", "center": [20, 4], "radii": [20, 4], "fill": "#ffffff"}]}]})",
                                       "figures.json");
  // A frame is called after its sprite, its animation and its number from 0, and the frames follow
  // their sprite before the next sprite comes.
  const std::vector<std::string> expected{"tall", "tall_wave_0", "tall_wave_1", "wide"};
  EXPECT_EQ(art.SpriteNames(), expected);
  const auto sprites = art.Build(render);
  ASSERT_EQ(sprites.size(), expected.size());
  const auto texture = render.FindTexture("figures");
  ASSERT_TRUE(texture);
  struct Want {
    const char* name;
    float width, height, pivotY, pixelsPerUnit;
  };
  // Frames take over the size, pivot and scale of their sprite. "tall" uses the document's 50
  // pixels per unit, "wide" overrides it with 80 and, giving no pivot, gets 0.5.
  for (const Want& w : {Want{"tall", 10, 30, 0, 50}, Want{"tall_wave_0", 10, 30, 0, 50},
                        Want{"tall_wave_1", 10, 30, 0, 50}, Want{"wide", 40, 8, 0.5f, 80}}) {
    SCOPED_TRACE(w.name);
    const auto s = render.FindSprite(w.name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->texture, texture) << "one atlas for the document";
    EXPECT_FLOAT_EQ(s->rect.width, w.width);
    EXPECT_FLOAT_EQ(s->rect.height, w.height);
    EXPECT_FLOAT_EQ(s->pivot.y, w.pivotY);
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, w.pixelsPerUnit);
    EXPECT_GE(s->rect.x, 0);
    EXPECT_GE(s->rect.y, 0);
    EXPECT_LE(s->rect.x + s->rect.width, float(texture->width));
    EXPECT_LE(s->rect.y + s->rect.height, float(texture->height));
  }
  for (size_t i = 0; i < sprites.size(); ++i) {
    for (size_t j = i + 1; j < sprites.size(); ++j) {
      const Rect a = sprites[i]->rect, b = sprites[j]->rect;
      // Two rects are apart if one ends before the other begins in at least one direction. Sharing
      // an edge is allowed, because x + width is one past the last texel.
      const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << sprites[i]->name << " overlaps " << sprites[j]->name;
    }
  }
  EXPECT_EQ(TexelOf(*render.FindSprite("tall"), 1, 1), PackRgba({1, 1, 1}));
  // The arm is this sprite's only layer, so hiding it leaves the frame blank; the frame still gets
  // its own rect.
  EXPECT_EQ(TexelOf(*render.FindSprite("tall_wave_1"), 5, 15), 0u) << "a hidden layer is left out of its frame";
}

// An application icon: a wide sprite painted afresh at the size asked, centred, the rest clear.
TEST(ShapeArt, PaintsOneSpriteIntoASquareAtAnySize) {
  const ShapeArt art = ShapeArt::Parse(R"({"sprites": [
      {"name": "other", "size": [4, 4], "layers": [{"shape": "rect", "rect": [0, 0, 4, 4], "fill": "#00ff00"}]},
      {"name": "bar", "size": [20, 10], "layers": [{"shape": "rect", "rect": [0, 0, 20, 10], "fill": "#ff0000"}],
       "animations": {"blink": [{}]}}]})",
                                       "assets/art/x.json");
  for (const int side : {20, 64, 512}) {
    const Texture square = art.PaintSquare("bar", side);
    ASSERT_EQ(square.width, side);
    ASSERT_EQ(square.height, side);
    // The bar is fitted to the full width and is side / 2 high, so a quarter of the side stays
    // clear above it and another below. For 64 that is 16 rows each, and the checks read rows 8
    // and 55, in the middle of those bands.
    const int top = side / 4;  // the bar is half as high as wide
    EXPECT_EQ(Alpha(square.At(side / 2, top / 2)), 0u) << side << " px: above the bar is clear";
    EXPECT_EQ(Alpha(square.At(side / 2, side - 1 - top / 2)), 0u) << side << " px: below the bar is clear";
    // The first and last columns are left out and their neighbours checked, which shows that the
    // bar reaches across the whole square.
    for (const int x : {1, side / 2, side - 2}) {
      EXPECT_EQ(Red(square.At(x, side / 2)), 255u) << side << " px at " << x;
      EXPECT_EQ(Alpha(square.At(x, side / 2)), 255u) << side << " px at " << x;
    }
  }
  // The "blink" animation has one frame, so a sprite of this name would exist after Build;
  // PaintSquare must refuse it all the same. The size of 48 is valid, which leaves the name as the
  // only reason to throw.
  EXPECT_THROW(art.PaintSquare("bar_blink_0", 48), ShapeArt::Error) << "a frame is not a sprite to paint alone";
  EXPECT_THROW(art.PaintSquare("missing", 48), ShapeArt::Error);
  EXPECT_THROW(art.PaintSquare("bar", 0), ShapeArt::Error);
}

TEST(ShapeArt, RepeatingDocumentGivesEachSpriteARepeatingTextureThatWraps) {
  RenderSystem render;
  ShapeArt::Parse(R"({"repeat": true, "sprites": [{"name": "strip", "size": [20, 10], "layers": [
      {"shape": "circle", "center": [20, 5], "radius": 3, "fill": "#ffffff"}]}]})",
                  "strip.json")
      .Build(render);
  const auto texture = render.FindTexture("strip");
  ASSERT_TRUE(texture);
  EXPECT_TRUE(texture->repeat);
  // Exactly the authored width: padding would show as a gap between the copies when the texture
  // repeats.
  EXPECT_EQ(texture->width, 20);
  // The circle covers x 17 to 23 of a strip 20 wide. The part from 20 to 23 wraps to 0 to 3, so
  // the last column and the first are both white.
  EXPECT_EQ(texture->At(19, 5), PackRgba({1, 1, 1}));
  EXPECT_EQ(texture->At(0, 5), PackRgba({1, 1, 1})) << "the half past the right edge comes back on the left";
}

TEST(ShapeArt, BuildsAFolderInNameOrderAndNamesABadFile) {
  const TempFolder folder("sealkeep_shape_art_test");
  // Written before a.json, so the order expected below cannot come from the order of creation. The
  // text file must be passed over, or parsing it would throw.
  folder.Write("b.json", OneLayer(R"({"shape": "circle", "center": [8, 8], "radius": 4, "fill": "#ffffff"})"));
  folder.Write("a.json", R"({"sprites": [{"name": "first", "size": [4, 4], "layers": [
      {"shape": "rect", "rect": [0, 0, 4, 4], "fill": "#ffffff"}]}]})");
  folder.Write("notes.txt", "not art");
  RenderSystem render;
  const std::vector<std::string> expected{"first", "s"};
  EXPECT_EQ(ShapeArt::BuildFolder(render, folder.path), expected);
  EXPECT_TRUE(render.FindTexture("a"));
  EXPECT_TRUE(render.FindTexture("b")) << "the atlas is named after its file by default";

  // Two points do not make a polygon. The check below wants the full path, the sprite and the
  // layer, and leaves the rest of the wording open.
  folder.Write("c.json", OneLayer(R"({"shape": "polygon", "points": [[0, 0], [4, 4]], "fill": "#ffffff"})"));
  try {
    // A new RenderSystem, so that nothing registered by the first build plays a part in the error.
    RenderSystem fresh;
    ShapeArt::BuildFolder(fresh, folder.path);
    FAIL() << "built a bad folder";
  } catch (const ShapeArt::Error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find((folder.path / "c.json").string() + ": sprite \"s\" layer 0:"), std::string::npos) << message;
  }
}

TEST(ShapeArt, ExampleArtBuilds) {
  RenderSystem render;
  // SEALKEEP_SOURCE_ASSETS must be defined for the compiler as a path string. The art is read from
  // that folder and nothing is copied.
  const auto names = ShapeArt::BuildFolder(render, std::filesystem::path(SEALKEEP_SOURCE_ASSETS) / "art/examples");
  EXPECT_FALSE(names.empty());
  for (const std::string& name : names) {
    const auto sprite = render.FindSprite(name);
    ASSERT_TRUE(sprite) << name;
    bool painted = false;
    // Both loops stop at the first texel with any alpha, so only a blank sprite is scanned to its
    // end.
    for (int y = 0; y < int(sprite->rect.height) && !painted; ++y) {
      for (int x = 0; x < int(sprite->rect.width) && !painted; ++x) painted = Alpha(TexelOf(*sprite, x, y)) > 0;
    }
    EXPECT_TRUE(painted) << name << " is blank";
  }
}
