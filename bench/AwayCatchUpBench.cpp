// The catch-up of the time away at the start: game seconds played per wall second at levels 1
// and 60 (the goal is 5,000: twelve hours in under nine seconds), and the longest wall time
// between two showings of its progress bar (the goal is a quarter second).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/content/ContentLoader.hpp"
#include "app/play/AwayCatchUp.hpp"
#include "app/play/BattleTally.hpp"
#include "app/play/ScenePlayers.hpp"
#include "app/scene/MainScene.hpp"
#include "gameflow/GameManager.hpp"
#include "persistence/ProgressFile.hpp"
#include "persistence/SaveLoadManager.hpp"
#include "platform/Engine.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/Services.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SoundManager.hpp"

namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

constexpr int64_t kSavedAt = 1'800'000'000;

fs::path BenchFolder() {
  return fs::temp_directory_path() / ("sealkeep_bench_away_" + std::to_string(::getpid()));
}

/// A save on `level`, whose hero beyond the first level is geared to live through hours there.
void WriteSave(const fs::path& data, int level) {
  fs::remove(data / ProgressFile::FILE_NAME);
  fs::remove(data / ProgressFile::BACKUP_NAME);
  ProgressFile file(data);
  engine::KeyValueFile& cache = file.Cache();
  cache.Write(SaveLoadManager::SAVE_TIME_KEY, std::to_string(kSavedAt));
  cache.Write("GameData.DungeonLevel", level);
  if (level > 1) {
    for (const char* key : {"Strength", "Dexterity", "Intelligence"}) cache.Write(key, int32_t{40 * level});
    for (const char* key : {"CurrentSwordLevel", "CurrentBowLevel", "CurrentStaffLevel", "CurrentPlateLevel",
                            "CurrentLeatherLevel", "CurrentClothLevel"}) {
      cache.Write(key, int32_t{11});
    }
  }
  file.Commit();
}

/// The headless game booted on that save, its progress loaded, ready for the catch-up.
struct AwayGame {
  engine::Engine engine;
  BattleTally tally;
  MainSceneContent scene;
  std::unique_ptr<ContentLoader> content;

  AwayGame(int level, int64_t awaySeconds) {
    const fs::path data = BenchFolder();
    fs::create_directories(data);
    WriteSave(data, level);
    engine.random.InitState(1);
    auto platform = std::make_unique<engine::DesktopPlatformQuery>();
    platform->PersistentDataPath(data.string());
    platform->FixTime(kSavedAt + awaySeconds);
    engine.Services().Platform(std::move(platform));
    content = std::make_unique<ContentLoader>(engine.Services().Platform().AssetsPath(), data / "cache");
    std::string error;
    if (!content->LoadAll(engine, error)) std::cerr << "bad content: " << error << "\n";
    scene = MainSceneContentOf(*content);
    scene.beforeLoad = [this](const MainSceneParts& parts) { tally.Follow(parts); };
    engine.scenes.Register(kMainSceneName, [this](engine::Scene& built) {
      BuildMainScene(built, scene);
      AddScenePlayers(built, ScenePlayers{.headless = true});
    });
    engine.scenes.LoadScene(kMainSceneName);
    engine.Step();
  }
  ~AwayGame() {
    GameManager::instance = nullptr;
    LocalizationManager::instance = nullptr;
    SoundManager::instance = nullptr;
  }
};

// The time away (the second argument, in hours) a round, from a fresh boot each time (outside the
// timing). The show hook stands in for the window's drawing and only notes the time, so the gap
// counter is the catch-up's own.
void BM_AwayCatchUpGameSecondsPerWallSecond(benchmark::State& state) {
  double played = 0;
  double longestGap = 0;
  int deaths = 0;
  int levelReached = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<AwayGame>(static_cast<int>(state.range(0)), state.range(1) * 3600);
    AwayCatchUp catchUp({}, game->tally);
    auto last = WallClock::now();
    AwayCatchUp::Hooks hooks;
    hooks.show = [&] {
      const auto now = WallClock::now();
      longestGap = std::max(longestGap, std::chrono::duration<double>(now - last).count());
      last = now;
      return true;
    };
    state.ResumeTiming();
    last = WallClock::now();
    catchUp.RunWhenDue(game->engine, hooks);
    state.PauseTiming();
    played += static_cast<double>(catchUp.Frames()) / 60.0;
    if (catchUp.Ending() == AwayEnding::Death) ++deaths;
    if (GameManager::instance != nullptr) levelReached = GameManager::instance->gameData.DungeonLevel;
    game.reset();
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
  state.counters["longest_show_gap_s"] = longestGap;
  state.counters["deaths"] = deaths;
  state.counters["level_reached"] = levelReached;
}
BENCHMARK(BM_AwayCatchUpGameSecondsPerWallSecond)
    ->ArgNames({"level", "hours"})
    ->Args({1, 1})
    ->Args({60, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Twelve hours at level 60 in one go: the goal is under nine seconds.
BENCHMARK(BM_AwayCatchUpGameSecondsPerWallSecond)
    ->ArgNames({"level", "hours"})
    ->Args({60, 12})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

struct RemoveFolder {
  ~RemoveFolder() {
    std::error_code ignored;
    fs::remove_all(BenchFolder(), ignored);
  }
} removeFolder;

}  // namespace
