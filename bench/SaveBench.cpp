// Cost of writing and reading a full progress file as the game does: the write keeps the previous
// file as the backup, replaces the file in one step and syncs it to disk; the read checks the
// checksum and parses every entry. Goals: a save within 2 ms, a load within 5 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "persistence/ProgressFile.hpp"
#include "platform/Log.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/storage/SafeFile.hpp"

namespace fs = std::filesystem;

namespace {

// A player far into the game; kept in the repository as the format every version must load.
std::string FullSave() {
  std::string text, why;
  engine::SafeFile::ReadAll(fs::path(SEALKEEP_SOURCE_ASSETS) / ".." / "tests" / "fixtures" / "save_format_2.qsv", text, why);
  return text;
}

// The disk's own sync latency dominates the save; a memory-backed folder shows the game's part.
fs::path Folder(const char* name, bool inMemory = false) {
  const fs::path base = inMemory && fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  const fs::path dir = base / (std::string("sealkeep_bench_") + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void BM_ProgressSave(benchmark::State& state) {
  const fs::path dir = Folder("save", state.range(0) != 0);
  engine::LogCapture quiet;
  {
    ProgressFile seed(dir);
    seed.Adopt(FullSave());
    seed.Commit();
  }
  ProgressFile progress(dir);
  int32_t level = 1;
  for (auto _ : state) {
    progress.Cache().Write("GameData.DungeonLevel", level++ % 100 + 1);
    if (!progress.Commit()) state.SkipWithError("the save failed");
  }
  state.SetLabel(std::to_string(fs::file_size(dir / ProgressFile::FILE_NAME)) + " bytes");
  fs::remove_all(dir);
}
BENCHMARK(BM_ProgressSave)->ArgName("inMemory")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ProgressLoad(benchmark::State& state) {
  const fs::path dir = Folder("load");
  engine::LogCapture quiet;
  {
    ProgressFile seed(dir);
    seed.Adopt(FullSave());
    seed.Commit();
  }
  for (auto _ : state) {
    ProgressFile progress(dir);
    if (progress.HowOpened() != ProgressFile::Opened::Loaded) state.SkipWithError("the save did not load");
    benchmark::DoNotOptimize(progress.Cache().Read("GameData.DungeonLevel", 0));
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_ProgressLoad)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

// A key-value text of N entries, as an edited or hostile file may hold: reading it must grow with
// N, not with its square. Goal: 100k entries (under the size cap) within a second.
void BM_KeyValueTextOfManyEntries(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::KeyValueFile source(fs::temp_directory_path() / "sealkeep_bench_unused", "many.qsv");
  for (int64_t i = 0; i < state.range(0); ++i) source.Write("key" + std::to_string(i), static_cast<int32_t>(i));
  const std::string text = source.Text();
  for (auto _ : state) {
    engine::KeyValueFile file(fs::temp_directory_path() / "sealkeep_bench_unused", "many.qsv");
    if (!file.LoadText(text)) state.SkipWithError("the text did not load");
  }
  state.SetLabel(std::to_string(text.size()) + " bytes");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_KeyValueTextOfManyEntries)->RangeMultiplier(4)->Range(1000, 16000)->Unit(benchmark::kMillisecond)->Complexity();
