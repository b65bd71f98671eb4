/*
 * Times the engine's offscreen drawing of made-up frames, and compares it with plain SDL calls
 * that draw the same sprites. Both benchmarks build their draw list before the loop, so the
 * timings cover the drawing and not the making of commands. Positions and sizes follow from the
 * loop index, which gives every run the same picture. A benchmark whose renderer did not start is
 * skipped with an error.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include <memory>
#include <string>

#include "platform/backends/sdl/OffscreenTarget.hpp"
#include "platform/render/DrawList.hpp"

using namespace engine;

namespace {

std::shared_ptr<Texture> Checker() {
  auto t = std::make_shared<Texture>();
  t->width = t->height = 32;
  t->id = 1;
  for (int i = 0; i < 32 * 32; ++i) {
    // i / 32 is the row, so the colour changes every four pixels and each row shifts the pattern
    // by one. Pixel 3 gives 0, blue; pixel 4 gives 1, yellow; pixel 35, the fourth of the second
    // row, gives (1 + 35) / 4 = 9, yellow.
    t->pixels.push_back(PackRgba(((i / 32 + i) / 4) % 2 ? Color(0.9f, 0.8f, 0.2f) : Color(0.2f, 0.3f, 0.8f)));
  }
  return t;
}

// About what a busy screen holds: sprites and panels, some turned, and a few dozen labels.
DrawList TypicalFrame(int quads, int texts) {
  DrawList list;
  list.clearColor = Color::FromBytes(20, 24, 40);
  const auto texture = Checker();
  for (int i = 0; i < quads; ++i) {
    DrawCommand quad;
    // Every third quad stays without a texture, which mixes plain panels in among the sprites.
    if (i % 3 != 0) quad.texture = texture;
    // The remainders scatter the quads without a random source. Quad 20 lands at x 740 % 480 = 260
    // and y 1060 % 900 = 160, and is 40 wide and 40 + 6 * 8 = 88 high.
    quad.dest = {float(i * 37 % 480), float(i * 53 % 900), 40 + float(i % 5) * 12, 40 + float(i % 7) * 8};
    quad.rotation = i % 10 == 0 ? 30.f : 0.f;
    quad.color = Color(1, 1, 1, i % 4 == 0 ? 0.6f : 1.f);
    list.commands.push_back(quad);
  }
  for (int i = 0; i < texts; ++i) {
    DrawCommand text;
    text.kind = DrawCommand::Kind::Text;
    // Labels change between frames (counters), others stay; both kinds are common.
    text.text = i % 2 ? "Level " + std::to_string(i) : "Start";
    text.dest = {20, float(i * 18 % 920), 300, 40};
    text.fontSize = 20 + float(i % 3) * 6;
    list.commands.push_back(text);
  }
  return list;
}

void BM_DrawTypicalFrameOffscreen(benchmark::State& state) {
  const DrawList frame = TypicalFrame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  OffscreenTarget target(540, 960);
  if (!target.Ready()) {
    state.SkipWithError("the software renderer did not start");
    return;
  }
  for (auto _ : state) {
    target.Draw(frame);
    // Reading a pixel back gives DoNotOptimize a result of the drawing to hold on to.
    benchmark::DoNotOptimize(target.PixelAt(270, 480));
  }
  // An item is one draw command, so the first argument pair counts 350 for each iteration.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frame.commands.size()));
}
// The pairs are quads and texts: first both together, then each kind alone, to tell their costs
// apart.
BENCHMARK(BM_DrawTypicalFrameOffscreen)->Args({300, 50})->Args({300, 0})->Args({0, 50})->Unit(benchmark::kMillisecond);

// The same textured sprites drawn straight through SDL's software renderer, with no draw list,
// letterboxing or texture cache in between: the floor the engine's drawing is measured against.
class BareSdlSprites {
 public:
  // Stops at the first piece that cannot be made, leaving the later pointers null for Ready and
  // the destructor to test.
  BareSdlSprites(const Texture& texture, int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) return;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, texture.width,
                                 texture.height);
    // The last argument is the length of a row in bytes, at four bytes a pixel.
    SDL_UpdateTexture(texture_, nullptr, texture.pixels.data(), texture.width * 4);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
  }
  // The order matters: destroying a renderer also frees its textures, so the texture goes first,
  // and the surface goes last because the renderer draws into it.
  ~BareSdlSprites() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
  }
  // The texture is made last, so having it means the surface and the renderer exist too.
  bool Ready() const { return texture_ != nullptr; }
  void Draw(const std::vector<SDL_Rect>& rects) {
    SDL_SetRenderDrawColor(renderer_, 20, 24, 40, 255);
    SDL_RenderClear(renderer_);
    for (const SDL_Rect& r : rects) SDL_RenderCopy(renderer_, texture_, nullptr, &r);
    // SDL may queue render calls; the flush makes the queued work happen inside the timed span.
    SDL_RenderFlush(renderer_);
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

// One command per rectangle, in the same order and over the same clear colour as
// BareSdlSprites::Draw, so both sides draw the same scene.
DrawList SpriteFrame(const std::shared_ptr<Texture>& texture, const std::vector<SDL_Rect>& rects) {
  DrawList list;
  list.clearColor = Color::FromBytes(20, 24, 40);
  for (const SDL_Rect& r : rects) {
    DrawCommand quad;
    quad.texture = texture;
    quad.dest = {float(r.x), float(r.y), float(r.w), float(r.h)};
    list.commands.push_back(quad);
  }
  return list;
}

// One run times both, frame by frame in turn, and reports engine time / bare SDL time.
void BM_SpritesEngineVersusBareSdl(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<SDL_Rect> rects;
  for (int i = 0; i < count; ++i) rects.push_back({i * 37 % 480, i * 53 % 900, 48, 48});
  const auto texture = Checker();
  const DrawList frame = SpriteFrame(texture, rects);
  OffscreenTarget target(540, 960);
  BareSdlSprites bare(*texture, 540, 960);
  if (!target.Ready() || !bare.Ready()) {
    state.SkipWithError("the software renderer did not start");
    return;
  }
  using Clock = std::chrono::steady_clock;
  double engineSeconds = 0, bareSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    target.Draw(frame);
    // This reading ends the engine's span and begins the bare one, so no time falls between the
    // two.
    const auto t1 = Clock::now();
    bare.Draw(rects);
    const auto t2 = Clock::now();
    engineSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double frames = static_cast<double>(state.iterations());
  // Summed seconds become microseconds per frame: 0.5 s over 1000 frames shows as 500.
  state.counters["engine_us"] = engineSeconds / frames * 1e6;
  state.counters["bare_sdl_us"] = bareSeconds / frames * 1e6;
  state.counters["ratio"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0;
}
BENCHMARK(BM_SpritesEngineVersusBareSdl)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
