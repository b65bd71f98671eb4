/*
 * Draws small hand-built frames and checks single pixels, then feeds SDL events to a window and
 * checks what the engine makes of them. The drawing tests fill a DrawList, render it into an
 * OffscreenTarget and read it back with PixelAt, or save it as a PNG and load that. The window
 * tests share a fixture whose backend is opened in SetUp; keyboard, mouse and window events are
 * queued first and show in engine.input or in the scene after PumpEvents. Expected positions come
 * from fitting the 540 x 960 canvas into the output and leaving the rest as black bars.
 */
#include "platform/backends/sdl/SdlBackend.hpp"
#include "platform/backends/sdl/SdlPad.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/backends/sdl/OffscreenTarget.hpp"

using namespace engine;

namespace {

// Sets an environment variable (or removes it, for null) for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string before anything is set, because the pointer from
    // getenv may stop being valid once the environment changes.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      // The last argument makes setenv replace a value that is already there; with 0 the test
      // would quietly run under the caller's setting.
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Runs also when an ASSERT leaves the test early, so the change ends with the scope. Several of
  // these in one scope are undone in reverse order.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  // Empty when the variable was not set at all, which differs from set to an empty string: the
  // destructor removes the variable in the first case and writes the old string back in the
  // second.
  std::optional<std::string> old_;
};

struct Rgb {
  int r, g, b;
};

// Red sits in the lowest byte; alpha, in the highest, is dropped. 0xffdca028 gives 0x28, 0xa0 and
// 0xdc, that is (40, 160, 220).
Rgb ToRgb(uint32_t abgr) { return {int(abgr & 0xff), int((abgr >> 8) & 0xff), int((abgr >> 16) & 0xff)}; }

// Linear filtering and colour modulation may be a step off the exact byte.
::testing::AssertionResult Near(uint32_t pixel, Rgb want) {
  const Rgb got = ToRgb(pixel);
  // Each channel is judged on its own: against a wanted 128, a value of 125 passes and 124 fails.
  // Alpha plays no part.
  if (std::abs(got.r - want.r) <= 3 && std::abs(got.g - want.g) <= 3 && std::abs(got.b - want.b) <= 3) {
    return ::testing::AssertionSuccess();
  }
  // Returned as an AssertionResult so that EXPECT_TRUE prints both colours and not just "false".
  return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b << "), wanted ("
                                       << want.r << ", " << want.g << ", " << want.b << ")";
}

constexpr Rgb kBlack{0, 0, 0};

struct Png {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAABBGGRR
  // x and y must lie inside the picture. The 0 x 0 Png of a failed read has no valid position at
  // all.
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Png ReadPng(const std::string& path) {
  Png png;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  // A file that cannot be loaded comes back as 0 x 0, so a caller asserts the width before reading
  // pixels.
  if (loaded == nullptr) return png;
  // IMG_Load picks a pixel format to suit the file; converting to one fixed format lets ToRgb read
  // each pixel the same way.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  png.width = rgba->w;
  png.height = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    // The pitch is a row's length in bytes and may be more than 4 * w, so the start of a row is
    // found in bytes and only w pixels are copied. This keeps the rows gapless, as At() needs.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
    png.pixels.insert(png.pixels.end(), row, row + rgba->w);
  }
  SDL_FreeSurface(rgba);
  return png;
}

// TempDir ends in a path separator, so the name can follow directly. Two tests passing the same
// name would write the same file.
std::string TempPng(const std::string& name) { return ::testing::TempDir() + "backend_" + name + ".png"; }

// Sets no texture, so the colour alone fills dest, which is in canvas units.
DrawCommand SolidQuad(Rect dest, Color color) {
  DrawCommand quad;
  quad.dest = dest;
  quad.color = color;
  return quad;
}

// Alignment, wrapping and colour stay at the DrawCommand defaults; a test that depends on
// alignment or wrapping sets it on the returned command.
DrawCommand Text(std::string text, Rect dest, float size) {
  DrawCommand command;
  command.kind = DrawCommand::Kind::Text;
  command.text = std::move(text);
  command.dest = dest;
  command.fontSize = size;
  return command;
}

// The box around every pixel brighter than the black background.
struct LitBox {
  // Starts inside out, so the first lit pixel sets all four sides. With nothing lit, left stays at
  // 1 << 30 and right at -1, which would pass checks such as left >= 20 and right <= 520; checks
  // of that kind need one on count beside them. The right and bottom sides are the last lit pixel,
  // not one past it.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
  float CentreX() const { return (left + right) / 2.f; }
  float CentreY() const { return (top + bottom) / 2.f; }
};

LitBox FindLit(const OffscreenTarget& target, int width, int height) {
  LitBox box;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = ToRgb(target.PixelAt(x, y));
      // Leaves out the faintest glyph edges: (19, 20, 20) adds up to 59 and is skipped, (20, 20,
      // 20) to 60 and counts. It only works on a dark background; with a clear colour like (30,
      // 120, 60) the whole picture would be lit.
      if (c.r + c.g + c.b < 60) continue;
      ++box.count;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// A texture whose left half is red and right half blue. Wide enough that the software
// renderer's triangle sampling, a texel off at most, stays inside the half it samples.
std::shared_ptr<Texture> Stripes(bool repeat) {
  auto t = std::make_shared<Texture>();
  t->width = 64;
  // One texel high, so the colour depends on the position along the width alone.
  t->height = 1;
  for (int x = 0; x < 64; ++x) t->pixels.push_back(PackRgba(x < 32 ? Color(1, 0, 0) : Color(0, 0, 1)));
  t->repeat = repeat;
  return t;
}

}  // namespace

TEST(SdlBackend, TutorialSaveAFrameAsPng) {
  // A frame is a draw list in canvas units of the 540 x 960 picture, origin top left.
  DrawList frame;
  frame.commands.push_back(SolidQuad({170, 380, 200, 200}, Color::FromBytes(40, 160, 220)));

  // Any backend saves one without a window; a square picture gets black bars at its sides.
  SdlBackend backend;
  const std::string path = TempPng("tutorial");
  // The scale is 1000 / 960, about 1.042, so the picture is 562.5 wide and starts at x = 218.75.
  // Output pixel (500, 500) is then canvas point (270, 480), the middle of the quad, while columns
  // 3 and 996 fall in the bars.
  ASSERT_TRUE(backend.SaveScreenshot(frame, 1000, 1000, path));

  const Png png = ReadPng(path);
  ASSERT_EQ(png.width, 1000);
  EXPECT_TRUE(Near(png.At(3, 500), kBlack));
  EXPECT_TRUE(Near(png.At(996, 500), kBlack));
  EXPECT_TRUE(Near(png.At(500, 500), {40, 160, 220}));
}

TEST(SdlBackend, ScreenshotsBarTheLongSidesOfTheScreen) {
  struct Case {
    int width, height;
    // Output pixels that must stay black, and those that must show the clear colour.
    std::vector<std::pair<int, int>> bar, picture;
  };
  const Case cases[] = {
      // 9:16 is about 562 wide at 1000 high: bars end near 219 and start near 781.
      {1000, 1000, {{200, 500}, {800, 500}}, {{240, 500}, {760, 500}, {500, 2}, {500, 997}}},
      // 1066 high at 600 wide: bars of about 117 above and below.
      {600, 1300, {{300, 100}, {300, 1200}}, {{300, 130}, {300, 1170}, {2, 650}, {597, 650}}},
      {540, 960, {}, {{0, 0}, {539, 959}}},
  };
  DrawList frame;
  // The frame holds no commands, so clearing alone paints the picture. The colour must differ from
  // black, or picture and bars could not be told apart.
  frame.clearColor = Color::FromBytes(30, 120, 60);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    OffscreenTarget target(c.width, c.height);
    ASSERT_TRUE(target.Ready());
    target.Draw(frame);
    for (auto [x, y] : c.bar) EXPECT_TRUE(Near(target.PixelAt(x, y), kBlack)) << x << ", " << y;
    for (auto [x, y] : c.picture) EXPECT_TRUE(Near(target.PixelAt(x, y), {30, 120, 60})) << x << ", " << y;
  }
}

TEST(SdlBackend, NothingDrawnOffTheCanvasOrOutsideAClipShows) {
  DrawList frame;
  frame.clearColor = Color::FromBytes(30, 120, 60);
  // Runs from -300 to 100 across, so only canvas units 0 to 100 may show: output pixels from about
  // 219 to 323.
  frame.commands.push_back(SolidQuad({-300, 0, 400, 960}, Color::FromBytes(200, 0, 0)));
  DrawCommand clipped = SolidQuad({0, 0, 540, 960}, Color::FromBytes(0, 0, 200));
  clipped.clip = true;
  // Also in canvas units: the right half of the upper half, which is 500 to about 781 across and 0
  // to 500 down in the output.
  clipped.clipRect = {270, 0, 270, 480};
  frame.commands.push_back(clipped);

  OffscreenTarget target(1000, 1000);
  target.Draw(frame);
  EXPECT_TRUE(Near(target.PixelAt(100, 500), kBlack));          // bar left of the red quad
  EXPECT_TRUE(Near(target.PixelAt(250, 500), {200, 0, 0}));      // the red quad's visible part
  EXPECT_TRUE(Near(target.PixelAt(700, 200), {0, 0, 200}));      // inside the clip
  EXPECT_TRUE(Near(target.PixelAt(700, 700), {30, 120, 60}));    // below the clip
  EXPECT_TRUE(Near(target.PixelAt(400, 200), {30, 120, 60}));    // left of the clip
  EXPECT_TRUE(Near(target.PixelAt(900, 200), kBlack));           // the clip never reaches the bar
}

TEST(SdlBackend, QuadsSampleFlipTurnTintAndRepeatTheirTextures) {
  // Red and blue halves, stretched over the whole canvas or a square in its middle.
  constexpr Rgb red{255, 0, 0}, blue{0, 0, 255};
  const Rect whole{0, 0, 540, 960};
  // Centred on the canvas at (270, 480). A square covers the same area after a quarter turn, so
  // both sample points stay on it.
  const Rect square{70, 280, 400, 400};
  struct Case {
    const char* name;
    Rect dest;
    // In texels, not in fractions of the texture. An empty rect takes the whole texture, as the
    // "plain" case shows.
    Rect source;
    bool repeat, flipX;
    float rotation;
    Color tint;
    Vector2 a, b;  // sample points
    Rgb atA, atB;
  };
  // In "repeated past the edge" the source covers texels 32 to 96: x = 100 reads texel 32 + 100 /
  // 540 * 64, about 44, which is blue, and x = 440 reads about 84, which wraps to 20 and is red.
  // The tint multiplies channel by channel: 0.5 halves red to about 128, and blue keeps its full
  // value under a factor of 1.
  const Case cases[] = {
      {"plain", whole, {}, false, false, 0, Color::White(), {100, 480}, {440, 480}, red, blue},
      {"flipped", whole, {}, false, true, 0, Color::White(), {100, 480}, {440, 480}, blue, red},
      {"tinted", whole, {}, false, false, 0, {0.5f, 1, 1}, {100, 480}, {440, 480}, {128, 0, 0}, blue},
      {"right half", whole, {32, 0, 32, 1}, false, false, 0, Color::White(), {100, 480}, {440, 480}, blue, blue},
      {"repeated past the edge", whole, {32, 0, 64, 1}, true, false, 0, Color::White(), {100, 480}, {440, 480},
       blue, red},
      // A quarter turn clockwise puts the left texel on top.
      {"turned", square, {}, false, false, 90, Color::White(), {270, 320}, {270, 640}, red, blue},
      {"turned and repeated", square, {32, 0, 64, 1}, true, false, 90, Color::White(), {270, 320}, {270, 640},
       blue, red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawCommand quad;
    quad.texture = Stripes(c.repeat);
    quad.dest = c.dest;
    quad.source = c.source;
    quad.flipX = c.flipX;
    quad.rotation = c.rotation;
    quad.color = c.tint;
    DrawList frame;
    frame.commands.push_back(quad);
    OffscreenTarget target(540, 960);
    target.Draw(frame);
    EXPECT_TRUE(Near(target.PixelAt(int(c.a.x), int(c.a.y)), c.atA));
    EXPECT_TRUE(Near(target.PixelAt(int(c.b.x), int(c.b.y)), c.atB));
  }
}

TEST(SdlBackend, SolidQuadsTurnAboutTheirCentre) {
  DrawList frame;
  DrawCommand diamond = SolidQuad({170, 380, 200, 200}, Color::FromBytes(250, 250, 0));
  // Half the diagonal is about 141, so the upper tip reaches y = 339 and (270, 350) is covered,
  // though the unturned top edge lies at 380. The point (176, 386) is 94 + 94 = 188 from the
  // centre, summed along both axes, which is past 141 and so outside the diamond.
  diamond.rotation = 45;
  frame.commands.push_back(diamond);
  OffscreenTarget target(540, 960);
  target.Draw(frame);
  EXPECT_TRUE(Near(target.PixelAt(270, 480), {250, 250, 0}));
  EXPECT_TRUE(Near(target.PixelAt(270, 350), {250, 250, 0}));  // a tip, above the unturned square
  EXPECT_TRUE(Near(target.PixelAt(176, 386), kBlack));          // a corner the turn moved away
}

TEST(SdlBackend, TrianglesOnARepeatingTextureShowEveryCopy) {
  DrawCommand strip;
  strip.kind = DrawCommand::Kind::Triangles;
  strip.texture = Stripes(true);
  // Vertex texture coordinates count whole copies of the texture, unlike a quad's source. Going
  // from 0 to 2 across 540 units gives two copies of 270, hence four stripes of 135.
  const DrawVertex tl{{0, 0}, {0, 0}, Color::White()}, tr{{540, 0}, {2, 0}, Color::White()};
  const DrawVertex br{{540, 960}, {2, 1}, Color::White()}, bl{{0, 960}, {0, 1}, Color::White()};
  strip.vertices = {tl, tr, br, tl, br, bl};
  DrawList frame;
  frame.commands.push_back(strip);

  OffscreenTarget target(540, 960);
  target.Draw(frame);
  const Rgb expected[] = {{255, 0, 0}, {0, 0, 255}, {255, 0, 0}, {0, 0, 255}};
  // Samples the middle of each stripe, at x = 67, 202, 337 and 472, well away from the blended
  // borders.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(target.PixelAt(67 + 135 * i, 480), expected[i])) << "stripe " << i;
}

TEST(SdlBackend, TexturesAreUploadedAgainOnlyWhenTheirVersionChanges) {
  auto t = std::make_shared<Texture>();
  t->width = t->height = 1;
  t->id = 7;
  t->pixels = {PackRgba(Color::FromBytes(255, 0, 0))};
  DrawCommand quad;
  quad.texture = t;
  quad.dest = {0, 0, 540, 960};
  DrawList frame;
  frame.commands.push_back(quad);
  OffscreenTarget target(540, 960);

  target.Draw(frame);
  EXPECT_TRUE(Near(target.PixelAt(270, 480), {255, 0, 0}));
  // Writing the pixels in place leaves id and version as they were, so the target goes on drawing
  // its earlier upload. Code that edits a texture has to raise the version as well for the change
  // to show.
  t->pixels[0] = PackRgba(Color::FromBytes(0, 255, 0));
  target.Draw(frame);
  EXPECT_TRUE(Near(target.PixelAt(270, 480), {255, 0, 0})) << "same version, cached copy";
  t->version += 1;
  target.Draw(frame);
  EXPECT_TRUE(Near(target.PixelAt(270, 480), {0, 255, 0}));
}

TEST(SdlBackend, TextDrawsLatinAndKoreanInItsBox) {
  struct Case {
    const char* text;
    bool bold;
  };
  for (const Case& c : {Case{"Hello", false}, Case{"시작하기", false}, Case{"시작하기", true}}) {
    SCOPED_TRACE(c.text);
    DrawList frame;
    DrawCommand text = Text(c.text, {20, 100, 500, 80}, 40);
    text.bold = c.bold;
    frame.commands.push_back(text);
    OffscreenTarget target(540, 960);
    target.Draw(frame);
    const LitBox lit = FindLit(target, 540, 960);
    EXPECT_GT(lit.count, 100);
    EXPECT_GE(lit.left, 20);
    EXPECT_LE(lit.right, 520);
    EXPECT_GE(lit.top, 100);
    EXPECT_LE(lit.bottom, 180);
  }
}

TEST(SdlBackend, TextIsAlignedWithinItsBox) {
  const Rect box{40, 200, 460, 300};
  std::vector<LitBox> byAlign;
  // One number drives both directions: 0 is left and top, 1 the middle, 2 right and bottom.
  for (int align = 0; align < 3; ++align) {
    DrawList frame;
    DrawCommand text = Text("Gold", box, 48);
    text.horizontalAlign = align;
    text.verticalAlign = align;
    frame.commands.push_back(text);
    OffscreenTarget target(540, 960);
    target.Draw(frame);
    byAlign.push_back(FindLit(target, 540, 960));
  }
  // The box gives 40, 270 and 500 as the marks across and 350 as its middle height. The vertical
  // tolerance is wider because the lit box leaves out the room a line keeps below letters without
  // descenders.
  EXPECT_NEAR(byAlign[0].left, box.x, 8);
  EXPECT_NEAR(byAlign[1].CentreX(), box.x + box.width / 2, 8);
  EXPECT_NEAR(byAlign[2].right, box.x + box.width, 8);
  EXPECT_LT(byAlign[0].bottom, box.y + box.height / 2);
  EXPECT_NEAR(byAlign[1].CentreY(), box.y + box.height / 2, 16);
  EXPECT_GT(byAlign[2].top, box.y + box.height / 2);
}

TEST(SdlBackend, TextWrapsAtTheWidthOfItsBoxUnlessToldNot) {
  const Rect narrow{20, 100, 160, 400};
  auto lit = [&](bool wrap) {
    DrawList frame;
    DrawCommand text = Text("one two three four five", narrow, 30);
    text.horizontalAlign = 0;
    text.verticalAlign = 0;
    text.wrap = wrap;
    frame.commands.push_back(text);
    OffscreenTarget target(540, 960);
    target.Draw(frame);
    return FindLit(target, 540, 960);
  };
  const LitBox wrapped = lit(true);
  EXPECT_LE(wrapped.right, narrow.x + narrow.width);
  // At font size 30, more than 60 pixels of height takes several lines; the unwrapped run below
  // stays under 40 and instead passes the box's right edge at 180.
  EXPECT_GT(wrapped.bottom - wrapped.top, 2 * 30);
  const LitBox line = lit(false);
  EXPECT_GT(line.right, narrow.x + narrow.width);
  EXPECT_LT(line.bottom - line.top, 40);
}

namespace {

// Keeps each call in order and not just the last state, so a pause raised twice can be told from
// one raised once.
struct Recorder : Component {
  std::vector<bool> pauses;
  int quits = 0;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  void OnApplicationQuit() override { ++quits; }
};

// A real window on SDL's dummy video driver, which needs no display.
struct SdlWindow : ::testing::Test {
  // Declared ahead of the backend so that the driver is chosen before SDL starts. Members are
  // destroyed in reverse order, so the variable is put back only after the backend is gone.
  ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
  Engine engine;
  SdlBackend backend;
  // Not owned here; it points at a component of the active scene and is valid while that scene is
  // loaded.
  Recorder* recorder = nullptr;

  void SetUp() override {
    BackendConfig config;
    // A square window puts the picture between x = 218.75 and 781.25, with a bar on either side;
    // the mouse and wheel tests count on this.
    config.windowWidth = config.windowHeight = 1000;
    ASSERT_TRUE(backend.Initialize(config));
    engine.scenes.Register("test", [](Scene&) {});
    engine.scenes.LoadScene("test");
    // Keep the order: register the name, ask for the scene, step once, and only then use
    // ActiveScene(), which is dereferenced at once.
    engine.Step();
    recorder = &engine.scenes.ActiveScene()->CreateObject("recorder").AddComponent<Recorder>();
  }

  // SDL copies the event into its queue, so the address of the parameter is enough.
  static void Push(SDL_Event event) { SDL_PushEvent(&event); }
  static void Window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    Push(e);
  }
  static void Key(SDL_Keycode key) {
    // Zeroing leaves repeat at 0 and no modifier held, which makes this a plain first press.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    Push(e);
  }
  static void Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
  }
  static void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
};

}  // namespace

TEST_F(SdlWindow, EscapeIsTheBackKeyAndOtherKeysAreKeys) {
  Key(SDLK_SPACE);
  ASSERT_TRUE(backend.PumpEvents(engine));
  EXPECT_TRUE(engine.input.AnyKeyDown());
  EXPECT_FALSE(engine.input.BackKeyDown());
  // Ends the frame, so that Escape is judged on its own and not together with the space key.
  engine.input.EndFrame();
  Key(SDLK_ESCAPE);
  ASSERT_TRUE(backend.PumpEvents(engine));
  EXPECT_TRUE(engine.input.BackKeyDown());
}

TEST_F(SdlWindow, KeysArriveByNameGoingDownAndUpWithoutRepeats) {
  // The name reported is not simply the key: Shift with slash gives "?", the keypad's Enter shares
  // its name with Return, and the Android back key arrives as "Escape".
  const struct {
    SDL_Keycode key;
    Uint16 mod;
    const char* name;
  } kCases[] = {{SDLK_1, 0, "1"},          {SDLK_F3, 0, "F3"},      {SDLK_h, 0, "H"},
                {SDLK_SLASH, KMOD_LSHIFT, "?"}, {SDLK_KP_ENTER, 0, "Return"}, {SDLK_AC_BACK, 0, "Escape"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const struct {
      Uint32 type;
      Uint8 repeat;
    } kPress[] = {{SDL_KEYDOWN, 0}, {SDL_KEYDOWN, 1}, {SDL_KEYUP, 0}};
    for (const auto& step : kPress) {
      SDL_Event e{};
      e.type = step.type;
      e.key.keysym.sym = c.key;
      e.key.keysym.mod = c.mod;
      e.key.repeat = step.repeat;
      Push(e);
    }
    ASSERT_TRUE(backend.PumpEvents(engine));
    ASSERT_EQ(engine.input.KeyEvents().size(), 2u);  // the repeat is not a press
    EXPECT_EQ(engine.input.KeyEvents()[0].name, c.name);
    EXPECT_TRUE(engine.input.KeyEvents()[0].down);
    EXPECT_FALSE(engine.input.KeyEvents()[1].down);
    // Without this the next case would find this one's events still listed and its count of 2
    // would be wrong.
    engine.input.EndFrame();
  }
}

TEST_F(SdlWindow, TheWheelTurnsOverThePictureButNotOverTheBars) {
  backend.SendWheel(engine, 500, 250, -2);
  backend.SendWheel(engine, 50, 500, 1);  // the left bar of the 1000 x 1000 window
  ASSERT_TRUE(backend.PumpEvents(engine));
  ASSERT_EQ(engine.input.WheelEvents().size(), 1u);
  EXPECT_FLOAT_EQ(engine.input.WheelEvents()[0].lines, -2);
  // Positions are fractions of the picture, not pixels: (500 - 218.75) / 562.5 = 0.5 across and
  // 250 / 1000 = 0.25 down.
  EXPECT_NEAR(engine.input.WheelEvents()[0].position.x, 0.5f, 0.01f);
  EXPECT_NEAR(engine.input.WheelEvents()[0].position.y, 0.25f, 0.01f);
}

// The virtual controller is plugged in at the first press, as a controller plugged in while the
// game runs; its buttons and triggers then arrive through SDL's controller events in that frame.
TEST_F(SdlWindow, TheVirtualControllerPlugsInAndItsButtonsArrive) {
  backend.SendPad(engine, PadButton::A, true);
  backend.SendPad(engine, PadButton::A, false);
  backend.SendPad(engine, PadButton::RightTrigger, true);
  // No PumpEvents stands between the calls and this check, so SendPad itself has to carry its
  // events through to engine.input.
  const std::vector<PadEvent>& pads = engine.input.PadEvents();
  ASSERT_EQ(pads.size(), 3u);
  EXPECT_EQ(pads[0].button, PadButton::A);
  EXPECT_TRUE(pads[0].down);
  EXPECT_FALSE(pads[1].down);
  EXPECT_EQ(pads[2].button, PadButton::RightTrigger);
  EXPECT_TRUE(engine.input.AnyKeyDown());
}

TEST(SdlPad, AStickGoesOverPastHalfWayAndBackUnderAThird) {
  // The result depends on the previous step, so a stick resting near one limit does not flicker. A
  // step starts at 16384 or more and ends only below about 10900: 12000 keeps a step of 1, while
  // 10000 drops it to 0. A full swing, from 1 to -32768, goes straight to -1 without stopping at
  // 0.
  const struct {
    int before, value, after;
  } kCases[] = {{0, 10000, 0},  {0, 16384, 1},  {0, -20000, -1}, {1, 12000, 1},
                {1, 10000, 0},  {-1, -12000, -1}, {-1, 5000, 0},  {1, -32768, -1}};
  for (const auto& c : kCases) {
    EXPECT_EQ(SdlPad::AxisStep(c.before, c.value), c.after) << c.before << " to " << c.value;
  }
}

TEST_F(SdlWindow, MouseTouchesThePictureButNotTheBars) {
  Mouse(SDL_MOUSEBUTTONDOWN, 50, 500);  // the left bar
  Motion(900, 500);                     // hovering the right bar
  Mouse(SDL_MOUSEBUTTONDOWN, 500, 250);
  Motion(640, 750);
  Mouse(SDL_MOUSEBUTTONUP, 990, 250);   // released over the right bar
  backend.PumpEvents(engine);
  const auto& events = engine.input.PointerEvents();
  // Five events go in and three come out. The press in the bar is dropped, and so is the motion
  // after it, since no accepted press is held. The release at x = 990 would lie at 1.37 across and
  // is held to 1; it still has to arrive, or the pointer would stay down.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, PointerEvent::Type::Down);
  EXPECT_NEAR(events[0].position.x, 0.5f, 0.01f);
  EXPECT_NEAR(events[0].position.y, 0.25f, 0.01f);
  EXPECT_EQ(events[1].type, PointerEvent::Type::Move);
  EXPECT_NEAR(events[1].position.x, 0.75f, 0.01f);
  EXPECT_NEAR(events[1].position.y, 0.75f, 0.01f);
  EXPECT_EQ(events[2].type, PointerEvent::Type::Up);
  EXPECT_NEAR(events[2].position.x, 1.f, 0.01f);
  EXPECT_FALSE(engine.input.PointerHeld());
}

TEST_F(SdlWindow, LeavingTheWindowPausesOnceAndComingBackResumes) {
  // Both events say the window was left, and they are pumped together; one pause must come of the
  // two.
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Window(SDL_WINDOWEVENT_MINIMIZED);
  backend.PumpEvents(engine);
  EXPECT_EQ(recorder->pauses, std::vector<bool>{true});
  Window(SDL_WINDOWEVENT_RESTORED);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  backend.PumpEvents(engine);
  // The whole history is compared, so a second resume would show up as an extra false.
  EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false}));
}

TEST_F(SdlWindow, ClosingTheWindowRequestsTheQuitAndLeavesTheSaveToTheApp) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  // False tells the caller's loop to stop. Pumping a second quit below must give the same answer.
  EXPECT_FALSE(backend.PumpEvents(engine));
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_EQ(recorder->quits, 0) << "the app raises the quit once it has saved";
  Push(quit);
  EXPECT_FALSE(backend.PumpEvents(engine));
}

TEST_F(SdlWindow, PresentsAFrameWithText) {
  DrawList frame;
  frame.commands.push_back(SolidQuad({0, 0, 540, 100}, Color::FromBytes(0, 0, 200)));
  frame.commands.push_back(Text("Hello", {0, 0, 540, 100}, 40));
  backend.Present(frame);
  // The second call runs with whatever the first one left in the backend.
  backend.Present(frame);
  EXPECT_TRUE(backend.PacesToRealTime());
}

TEST(SdlBackend, WithoutADisplayTheWindowFailsAndPointsToHeadless) {
  // Naming the driver keeps SDL from falling back to another one, and without DISPLAY this one
  // cannot open.
  ScopedEnv driver{"SDL_VIDEODRIVER", "x11"};
  ScopedEnv display{"DISPLAY", nullptr};
  ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};
  // Created ahead of the backend so that it is listening when Initialize logs its errors.
  LogCapture log;
  SdlBackend backend;
  EXPECT_FALSE(backend.Initialize({}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no display"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "--headless"));
  Engine engine;
  EXPECT_TRUE(backend.PumpEvents(engine)) << "a backend that never opened still answers";
}

TEST(SdlBackend, OffscreenWindowNeedsNoDisplay) {
  ScopedEnv display{"DISPLAY", nullptr};
  ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};
  SdlBackend backend;
  BackendConfig config;
  // The display variables are gone and SDL_VIDEODRIVER is left as it was, so this flag alone has
  // to get the window open.
  config.offscreen = true;
  ASSERT_TRUE(backend.Initialize(config));
  backend.Present(DrawList{});
}

TEST(SdlBackend, PreferencePathIsAWritableFolder) {
  // On Linux SDL places preference folders under XDG_DATA_HOME, so this keeps the test out of the
  // user's home. The temporary string lives until the constructor returns, and setenv copies it.
  ScopedEnv home{"XDG_DATA_HOME", ::testing::TempDir().c_str()};
  const std::string path = SdlBackend::PreferencePath("engine-tests", "prefs");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), '/');
  // Searching backwards from position 0 can match only at the front, so this asks whether the path
  // starts with the temporary folder.
  EXPECT_EQ(path.rfind(::testing::TempDir(), 0), 0u);
}

TEST(Contrast, RatiosFollowTheLuminanceFormula) {
  const Color grey = Color::FromBytes(0x76, 0x76, 0x76);  // the grey that just meets 4.5:1 on white
  // White has luminance 1 and black 0, and 0.05 is added to each: 1.05 / 0.05 = 21. Swapping the
  // two colours must not change the ratio.
  EXPECT_NEAR(Contrast::Ratio(Color::Black(), Color::White()), 21, 1e-3);
  EXPECT_NEAR(Contrast::Ratio(Color::White(), Color::Black()), 21, 1e-3);
  EXPECT_NEAR(Contrast::Ratio(grey, grey), 1, 1e-6);
  EXPECT_NEAR(Contrast::Ratio(grey, Color::White()), 4.54, 0.01);
  EXPECT_EQ(Contrast::Threshold(23), Contrast::kNormalThreshold);
  EXPECT_EQ(Contrast::Threshold(24), Contrast::kLargeThreshold);
  // The band is dark under light text and light under dark text, whichever stands out more.
  for (const Color text : {Color::White(), Color::Black(), Color::FromBytes(0xe8, 0xc1, 0x5a),
                           Color::FromBytes(0xb0, 0x10, 0x14)}) {
    EXPECT_GE(Contrast::Ratio(text, Contrast::OutlineFor(text)), 5.f) << text.r;
  }
}

// Text measured against what lies behind its glyphs: the quad below it, or its own outline.
TEST(OffscreenTarget, MeasuresEachTextAgainstThePixelsBehindItsGlyphs) {
  struct Case {
    const char* name;
    Color behind, text;
    float outline;
    // The range accepted for the ratio; a negative low means that no measure is expected at all.
    float low, high;
  };
  const Color gold = Color::FromBytes(0xe8, 0xc1, 0x5a);
  const Case cases[] = {
      {"white on black", Color::Black(), Color::White(), 0, 19, 21.1f},
      {"cream on gold", gold, Color::FromBytes(0xf5, 0xe8, 0xc7), 0, 1, 1.6f},
      {"cream on gold, outlined", gold, Color::FromBytes(0xf5, 0xe8, 0xc7), 2, 8, 21.1f},
      {"half-clear text is left out", Color::Black(), Color{1, 1, 1, 0.5f}, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList frame;
    frame.commands.push_back(SolidQuad({0, 0, 540, 960}, c.behind));
    DrawCommand text;
    text.kind = DrawCommand::Kind::Text;
    text.text = "888";
    text.fontSize = 40;
    text.bold = true;
    text.dest = {100, 100, 300, 80};
    text.color = c.text;
    // A width of 0 draws no outline, so the gold counts as the background. At 2 the outline lies
    // between the glyphs and the gold, and the ratio rises from at most 1.6 to at least 8.
    text.outlineWidth = c.outline;
    text.outlineColor = Contrast::OutlineFor(c.text);
    frame.commands.push_back(text);
    OffscreenTarget target(540, 960);
    const std::vector<TextContrast> measures = target.MeasureTexts(frame);
    if (c.low < 0) {
      EXPECT_TRUE(measures.empty());
      continue;
    }
    ASSERT_EQ(measures.size(), 1u);
    // The index within the frame's commands: the quad is 0 and the text 1.
    EXPECT_EQ(measures[0].command, 1u);
    EXPECT_GT(measures[0].pixels, 100);
    EXPECT_GE(measures[0].ratio, c.low);
    EXPECT_LE(measures[0].ratio, c.high);
  }
}
