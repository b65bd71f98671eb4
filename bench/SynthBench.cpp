/*
 * Times how long sound banks take to load into a fresh AudioSystem, either rendered or read back
 * from a disk cache. Each timed pass makes its own AudioSystem, so no clip carries over from the
 * pass before. The benchmarks differ in their input: the examples folder, a single JSON text from
 * it, or the audio folder above it.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/MusicSequencer.hpp"
#include "platform/audio/SoundBank.hpp"

using namespace engine;

namespace {

const std::filesystem::path EXAMPLES = std::filesystem::path(SEALKEEP_SOURCE_ASSETS) / "audio" / "examples";

// A file that cannot be opened gives an empty string rather than an error.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The caller reads the text before the loop starts, so reading the file is not part of the time.
void Load(benchmark::State& state, const std::filesystem::path& cache, const std::string& text) {
  for (auto _ : state) {
    AudioSystem audio;
    const SoundBank::Report report = SoundBank(cache).LoadText(text, "bench", audio);
    benchmark::DoNotOptimize(report.clips);
  }
}

const std::filesystem::path SHIPPED = std::filesystem::path(SEALKEEP_SOURCE_ASSETS) / "audio";

// A first start: every sound and song of the bank rendered, no cache.
void RenderBank(benchmark::State& state, const std::filesystem::path& bank) {
  for (auto _ : state) {
    AudioSystem audio;
    const SoundBank::Report report = SoundBank().Load(bank, audio);
    benchmark::DoNotOptimize(report.clips);
  }
}

// A later start: every record of the bank found in the disk cache.
void LoadBankFromCache(benchmark::State& state, const std::filesystem::path& bank, const char* cacheName) {
  const std::filesystem::path cache = std::filesystem::temp_directory_path() / cacheName;
  // Clearing what an earlier run may have left makes the warming load below start from an empty
  // folder.
  std::filesystem::remove_all(cache);
  {
    // This AudioSystem ends with the block, so only the files in the cache folder are left for the
    // timed passes.
    AudioSystem warm;
    SoundBank(cache).Load(bank, warm);
  }
  for (auto _ : state) {
    AudioSystem audio;
    const SoundBank::Report report = SoundBank(cache).Load(bank, audio);
    benchmark::DoNotOptimize(report.cachedRecords);
  }
  std::filesystem::remove_all(cache);
}

}  // namespace

static void BM_RenderExampleBank(benchmark::State& state) { RenderBank(state, EXAMPLES); }
BENCHMARK(BM_RenderExampleBank)->Unit(benchmark::kMillisecond);

static void BM_RenderExampleEffects(benchmark::State& state) {
  Load(state, {}, ReadText(EXAMPLES / "effects.json"));
}
BENCHMARK(BM_RenderExampleEffects)->Unit(benchmark::kMillisecond);

static void BM_RenderExampleMusic(benchmark::State& state) {
  Load(state, {}, ReadText(EXAMPLES / "music.json"));
}
BENCHMARK(BM_RenderExampleMusic)->Unit(benchmark::kMillisecond);

static void BM_LoadExampleBankFromCache(benchmark::State& state) {
  // The two cache benchmarks use different folder names, so neither finds or removes the other's
  // records.
  LoadBankFromCache(state, EXAMPLES, "sealkeep-synth-bench-cache");
}
BENCHMARK(BM_LoadExampleBankFromCache)->Unit(benchmark::kMillisecond);

// The game's own bank, every effect and song.
static void BM_RenderShippedBank(benchmark::State& state) { RenderBank(state, SHIPPED); }
BENCHMARK(BM_RenderShippedBank)->Unit(benchmark::kMillisecond);

static void BM_LoadShippedBankFromCache(benchmark::State& state) {
  LoadBankFromCache(state, SHIPPED, "sealkeep-shipped-bank-cache");
}
BENCHMARK(BM_LoadShippedBankFromCache)->Unit(benchmark::kMillisecond);
