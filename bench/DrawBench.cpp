#include <benchmark/benchmark.h>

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
    if (i % 3 != 0) quad.texture = texture;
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
    benchmark::DoNotOptimize(target.PixelAt(270, 480));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frame.commands.size()));
}
BENCHMARK(BM_DrawTypicalFrameOffscreen)->Args({300, 50})->Args({300, 0})->Args({0, 50})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
