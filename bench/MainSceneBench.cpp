// The real game without a window: seconds of game per wall second for a battle at levels 1 and
// 60 (the goal is 5,000), the cost of one frame of the main scene and of its physics and
// animation, and cold and warm starts to the first frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.hpp"
#include "app/content/ContentLoader.hpp"
#include "app/play/BattleTally.hpp"
#include "app/play/ScenePlayers.hpp"
#include "app/scene/MainScene.hpp"
#include "platform/Engine.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/Services.hpp"

namespace {

namespace fs = std::filesystem;

/// The benchmarks' data folders, kept warm between benchmarks of one run and removed at its end.
class BenchFolders {
 public:
  ~BenchFolders() {
    std::error_code ignored;
    for (const fs::path& folder : made_) fs::remove_all(folder, ignored);
  }
  fs::path Folder(const std::string& name) {
    fs::path folder = fs::temp_directory_path() / ("sealkeep_bench_" + std::to_string(::getpid()) + "_" + name);
    if (std::find(made_.begin(), made_.end(), folder) == made_.end()) made_.push_back(folder);
    return folder;
  }

 private:
  std::vector<fs::path> made_;
};

fs::path BenchFolder(const std::string& name) {
  static BenchFolders folders;
  return folders.Folder(name);
}

/// The main scene booted as the headless game boots it, on a data folder whose caches stay warm.
struct HeadlessGame {
  engine::Engine engine;
  BattleTally tally;
  MainSceneContent scene;
  std::unique_ptr<ContentLoader> content;

  explicit HeadlessGame(int level) {
    const fs::path data = BenchFolder("warm");
    fs::create_directories(data);
    engine.random.InitState(1);
    auto platform = std::make_unique<engine::DesktopPlatformQuery>();
    platform->PersistentDataPath(data.string());
    engine.Services().Platform(std::move(platform));
    content = std::make_unique<ContentLoader>(engine.Services().Platform().AssetsPath(), data / "cache");
    std::string error;
    if (!content->LoadAll(engine, error)) std::cerr << "bad content: " << error << "\n";
    // The battle alone: no skills, rare items or recipes, as the earlier figures were measured.
    scene = MainSceneContentOf(*content);
    scene.skills = nullptr;
    scene.rareItems = nullptr;
    scene.mixRecipes = nullptr;
    scene.beforeLoad = [this](const MainSceneParts& parts) { tally.Follow(parts); };
    scene.startLevel = level;
    engine.scenes.Register(kMainSceneName, [this](engine::Scene& built) {
      BuildMainScene(built, scene);
      AddScenePlayers(built, ScenePlayers{.headless = true});
    });
    engine.scenes.LoadScene(kMainSceneName);
  }
};

// Ten game minutes a round; the counter is the speed-up over real time on one core.
void BM_HeadlessGameSecondsPerWallSecond(benchmark::State& state) {
  HeadlessGame game(static_cast<int>(state.range(0)));
  game.engine.RunFor(5.0);  // past the first wave's set-up
  constexpr double kGameSeconds = 600.0;
  for (auto _ : state) game.engine.RunFor(kGameSeconds);
  state.counters["game_s_per_wall_s"] =
      benchmark::Counter(kGameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessGameSecondsPerWallSecond)->Arg(1)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MainSceneFrame(benchmark::State& state) {
  HeadlessGame game(static_cast<int>(state.range(0)));
  game.engine.RunFor(5.0);
  for (auto _ : state) game.engine.Step();
}
BENCHMARK(BM_MainSceneFrame)->Arg(1)->Arg(60)->Unit(benchmark::kMicrosecond);

// The same frame's physics against the Box2D step of the same bodies alone: the goal is a whole
// logic frame (BM_MainSceneFrame) within twice the bare step plus bookkeeping.
void BM_MainScenePhysics(benchmark::State& state) {
  HeadlessGame game(static_cast<int>(state.range(0)));
  game.engine.RunFor(5.0);
  for (auto _ : state) game.engine.Physics().Step(engine::Time::fixedDeltaTime);
  state.counters["bodies"] = game.engine.Physics().BodyCount();
}
BENCHMARK(BM_MainScenePhysics)->Arg(1)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_MainSceneBareBox2DStep(benchmark::State& state) {
  HeadlessGame game(static_cast<int>(state.range(0)));
  game.engine.RunFor(5.0);
  for (auto _ : state) game.engine.Physics().StepBodiesOnly(engine::Time::fixedDeltaTime);
  state.counters["bodies"] = game.engine.Physics().BodyCount();
}
BENCHMARK(BM_MainSceneBareBox2DStep)->Arg(1)->Arg(60)->Unit(benchmark::kMicrosecond);

// The same frame's animators alone: states, events and poses of every figure and effect.
void BM_MainSceneAnimation(benchmark::State& state) {
  HeadlessGame game(static_cast<int>(state.range(0)));
  game.engine.RunFor(5.0);
  for (auto _ : state) game.engine.Animation().Update(engine::Time::fixedDeltaTime);
  state.counters["animators"] = static_cast<double>(game.engine.Animation().AnimatorCount());
}
BENCHMARK(BM_MainSceneAnimation)->Arg(1)->Arg(60)->Unit(benchmark::kMicrosecond);

/// The whole program up to its first frame: a fresh data folder paints and synthesizes (cold), a
/// used one reads its caches (warm).
void StartToFirstFrame(benchmark::State& state, bool cold) {
  const fs::path data = BenchFolder(cold ? "cold" : "warm_start");
  if (!cold) RunGame({"--headless", "--seconds", "0", "--data-dir", data.string()});
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      fs::remove_all(data);
      state.ResumeTiming();
    }
    RunGame({"--headless", "--seconds", "0", "--data-dir", data.string()});
  }
  fs::remove_all(data);
}
void BM_ColdStart(benchmark::State& state) { StartToFirstFrame(state, true); }
void BM_WarmStart(benchmark::State& state) { StartToFirstFrame(state, false); }
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WarmStart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
