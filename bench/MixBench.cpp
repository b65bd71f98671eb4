#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/PeakLimiter.hpp"

using namespace engine;

// A second of stereo mix through the limiter, in game-frame chunks: quiet (it only delays) and
// loud enough that it works on every peak.
static void LimitOneSecond(benchmark::State& state, float amplitude) {
  std::vector<float> second(44100 * 2);
  for (size_t i = 0; i < second.size(); ++i) {
    second[i] = amplitude * std::sin(static_cast<float>(i) * 0.031f) * (i % 7 == 0 ? 1.0f : 0.6f);
  }
  PeakLimiter limiter;
  std::vector<float> chunk;
  for (auto _ : state) {
    for (size_t at = 0; at < second.size(); at += 735 * 2) {
      chunk.assign(second.begin() + static_cast<std::ptrdiff_t>(at), second.begin() + static_cast<std::ptrdiff_t>(at + 735 * 2));
      limiter.Process(chunk);
      benchmark::DoNotOptimize(chunk.data());
    }
  }
}

static void BM_LimitOneSecondOfQuietMix(benchmark::State& state) { LimitOneSecond(state, 0.3f); }
BENCHMARK(BM_LimitOneSecondOfQuietMix)->Unit(benchmark::kMicrosecond);

static void BM_LimitOneSecondOfLoudMix(benchmark::State& state) { LimitOneSecond(state, 3.0f); }
BENCHMARK(BM_LimitOneSecondOfLoudMix)->Unit(benchmark::kMicrosecond);
