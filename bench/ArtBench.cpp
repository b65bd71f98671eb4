#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/render/ShapeArtCache.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const fs::path ART = fs::path(SEALKEEP_SOURCE_ASSETS) / "art";

/// The art folder and every folder below it, as the game loads them.
std::vector<fs::path> ArtFolders() {
  std::vector<fs::path> folders{ART};
  for (const auto& entry : fs::recursive_directory_iterator(ART)) {
    if (entry.is_directory()) folders.push_back(entry.path());
  }
  std::sort(folders.begin() + 1, folders.end());
  return folders;
}

size_t BuildAll(const std::vector<fs::path>& folders, ShapeArtCache* cache) {
  RenderSystem render;
  size_t sprites = 0;
  for (const fs::path& folder : folders) sprites += ShapeArt::BuildFolder(render, folder, cache).size();
  return sprites;
}

void PaintFolder(benchmark::State& state, const fs::path& folder) {
  for (auto _ : state) benchmark::DoNotOptimize(BuildAll({folder}, nullptr));
}

// One figure per folder, to see which art the painting time goes to.
const bool registered = [] {
  for (const fs::path& folder : ArtFolders()) {
    if (folder == ART) continue;
    benchmark::RegisterBenchmark(("BM_PaintArtFolder/" + folder.filename().string()).c_str(), PaintFolder, folder)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

// A first start: every shipped document painted.
static void BM_PaintShippedArtCold(benchmark::State& state) {
  const std::vector<fs::path> folders = ArtFolders();
  for (auto _ : state) benchmark::DoNotOptimize(BuildAll(folders, nullptr));
}
BENCHMARK(BM_PaintShippedArtCold)->Unit(benchmark::kMillisecond);

// A later start: every document read back from the disk cache.
static void BM_LoadShippedArtFromCache(benchmark::State& state) {
  const std::vector<fs::path> folders = ArtFolders();
  const fs::path cache = fs::temp_directory_path() / "sealkeep-art-bench-cache";
  fs::remove_all(cache);
  {
    ShapeArtCache warm(cache);
    BuildAll(folders, &warm);
  }
  for (auto _ : state) {
    ShapeArtCache later(cache);
    benchmark::DoNotOptimize(BuildAll(folders, &later));
  }
  fs::remove_all(cache);
}
BENCHMARK(BM_LoadShippedArtFromCache)->Unit(benchmark::kMillisecond);
