#include "app/GameApp.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/BattleTally.hpp"
#include "app/ContentLoader.hpp"
#include "app/DataDirectory.hpp"
#include "app/MainScene.hpp"
#include "app/RunReport.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/backends/headless/HeadlessBackend.hpp"
#include "platform/backends/sdl/FramePacer.hpp"
#include "platform/backends/sdl/SdlAudioOutput.hpp"
#include "platform/backends/sdl/SdlBackend.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/SafeFile.hpp"
#include "presentation/LocalizationData.hpp"
#include "presentation/LocalizationManager.hpp"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

int UsageError(const std::string& message) {
  std::fprintf(stderr, "sealkeep: %s\n\n%s", message.c_str(), CommandLineUsage().c_str());
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "sealkeep: %s\n", message.c_str());
  return 1;
}

std::string ChooseDataDirectory(const CommandLineOptions& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  const std::string preferred = engine::SdlBackend::PreferencePath("", "Sealkeep");
  return preferred.empty() ? FallbackDataDirectory() : preferred;
}

void ConfigurePlatform(engine::Engine& engine, const std::string& dataDir) {
  auto platform = std::make_unique<engine::DesktopPlatformQuery>();
  platform->PersistentDataPath(dataDir);
  engine.Services().Platform(std::move(platform));
}

/// The window when there is a display; otherwise headless, which only a screenshot run may fall
/// back to, since it needs no display to draw its picture.
std::unique_ptr<engine::Backend> OpenBackend(const CommandLineOptions& options, std::string& error) {
  engine::BackendConfig config;
  config.windowWidth = options.windowWidth;
  config.windowHeight = options.windowHeight;
  config.fullscreen = options.fullscreen;
  config.title = "Sealkeep";
  if (!options.headless) {
    auto window = std::make_unique<engine::SdlBackend>();
    if (window->Initialize(config)) return window;
    if (options.screenshotPath.empty()) {
      error =
          "cannot open a window here (no display?). Run without a window with: "
          "sealkeep --headless --seconds N";
      return nullptr;
    }
    engine::Log::Warning("No window could be opened; drawing the screenshot without one.");
  }
  auto headless = std::make_unique<engine::HeadlessBackend>();
  headless->Initialize(config);
  return headless;
}

long long FramesToRun(const CommandLineOptions& options) {
  return options.seconds ? static_cast<long long>(*options.seconds * 60.0 + 0.5) : -1;
}

/// Steps the engine as fast as asked; a run without a length still draws one frame.
void RunUnpaced(engine::Engine& engine, engine::Backend& backend, long long frames) {
  const long long count = frames < 0 ? 1 : frames;
  for (long long i = 0; i < count && backend.PumpEvents(engine); ++i) engine.Step();
}

/// Steps the engine at the fixed rate of real time and shows every frame, until the player closes
/// the window or the asked length has run.
void RunPaced(engine::Engine& engine, engine::Backend& backend, long long frames) {
  engine::SdlAudioOutput speakers;
  speakers.Init();
  engine::FramePacer pacer;
  auto last = Clock::now();
  long long stepped = 0;
  while ((frames < 0 || stepped < frames) && backend.PumpEvents(engine)) {
    const auto now = Clock::now();
    int steps = pacer.Advance(std::chrono::duration<double>(now - last).count());
    last = now;
    for (; steps > 0 && (frames < 0 || stepped < frames); --steps, ++stepped) engine.Step();
    backend.Present(engine.Render().BuildDrawList(engine));
    speakers.Pump(engine.Audio());
  }
}

/// Prints one content list, a name a line.
// The English table is the reference: every other table carries the same keys.
bool PrintTextKeys(const fs::path& assets, std::string& error) {
  const fs::path table = assets / LocalizationManager::TEXT_ASSET_FOLDER / LocalizationManager::EN_TEXT_FILE;
  std::string text;
  std::string why;
  if (engine::SafeFile::ReadAll(table, text, why) != engine::SafeFile::ReadResult::Ok) {
    error = "cannot read " + table.string() + ": " + why;
    return false;
  }
  LocalizationData data;
  if (!LocalizationData::Parse(text, data, why)) {
    error = table.string() + ": " + why;
    return false;
  }
  for (const LocalizationItem& item : data.items) std::cout << item.key << "\n";
  return true;
}

bool PrintList(const std::string& which, engine::Engine& engine, std::string& error) {
  if (which == "texts") return PrintTextKeys(engine.Services().Platform().AssetsPath(), error);
  for (const std::string& name : engine.Audio().ClipNames()) std::cout << name << "\n";
  return true;
}

}  // namespace

int RunGame(const std::vector<std::string>& args) {
  const CommandLineResult parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) return UsageError(parsed.error);
  const CommandLineOptions& options = parsed.options;
  if (options.help) {
    std::cout << CommandLineUsage();
    return 0;
  }
  if (options.version) {
    std::cout << "sealkeep " << SEALKEEP_VERSION << "\n";
    return 0;
  }

  const std::string dataDir = ChooseDataDirectory(options);
  std::string error;
  if (!PrepareDataDirectory(dataDir, error)) return Fail(error);

  const auto wallStart = Clock::now();
  engine::Engine engine;
  if (options.seed) engine.random.InitState(*options.seed);
  ConfigurePlatform(engine, dataDir);

  ContentLoader content(engine.Services().Platform().AssetsPath(), fs::path(dataDir) / "cache");
  if (!content.LoadAll(engine, error)) return Fail("bad content: " + error);
  if (!options.list.empty()) {
    return PrintList(options.list, engine, error) ? 0 : Fail(error);
  }

  const auto levelCount = static_cast<int32_t>(content.Levels().dungeonLevelDataArr.size());
  if (options.startLevel && *options.startLevel > levelCount) {
    return UsageError("--start-level needs a dungeon level from 1 to " + std::to_string(levelCount));
  }
  std::unique_ptr<engine::Backend> backend = OpenBackend(options, error);
  if (!backend) return Fail(error);

  BattleTally tally;
  MainSceneContent scene;
  scene.sounds = {content.SoundNames(), content.SongNames()};
  scene.levels = &content.Levels();
  scene.weapons = &content.Weapons();
  scene.armors = &content.Armors();
  scene.items = &content.Items();
  scene.rareItems = &content.RareItems();
  scene.mixRecipes = &content.MixRecipes();
  scene.openScreen = options.openScreen;
  scene.tally = &tally;
  scene.headless = !backend->PacesToRealTime();
  scene.startLevel = options.startLevel;
  scene.onDeath = options.onDeath;
  engine.scenes.Register(kMainSceneName, [&scene](engine::Scene& built) { BuildMainScene(built, scene); });
  engine.scenes.LoadScene(kMainSceneName);

  const long long frames = FramesToRun(options);
  if (backend->PacesToRealTime()) {
    RunPaced(engine, *backend, frames);
  } else {
    RunUnpaced(engine, *backend, frames);
  }

  int status = 0;
  if (!options.screenshotPath.empty()) {
    const engine::DrawList picture = engine.Render().BuildDrawList(engine);
    if (!backend->SaveScreenshot(picture, options.windowWidth, options.windowHeight, options.screenshotPath)) {
      status = Fail("cannot write the screenshot " + options.screenshotPath);
    }
  }
  engine.SendApplicationQuit();

  if (options.report) {
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    RunReport report;
    report.AddContributor([&tally](nlohmann::json& figures) { tally.AddTo(figures); });
    std::cout << report.Build(engine, wall) << std::endl;
  }
  return status;
}
