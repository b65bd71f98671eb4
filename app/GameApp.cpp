#include "app/GameApp.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/BattleTally.hpp"
#include "app/GearTally.hpp"
#include "app/ContentLoader.hpp"
#include "app/DataDirectory.hpp"
#include "app/MainScene.hpp"
#include "app/PlayScriptRunner.hpp"
#include "app/RunReport.hpp"
#include "app/ScreenFigures.hpp"
#include "app/SettingsWindowLayout.hpp"
#include "app/TitleScene.hpp"
#include "app/WindowSettings.hpp"
#include "app/SkillReport.hpp"
#include "app/PacingTimeline.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/WavFileWriter.hpp"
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

// Bad input like a wrong option, but without the usage, which would bury the line at fault.
int ScriptError(const std::string& message) {
  std::fprintf(stderr, "sealkeep: %s\n", message.c_str());
  return 2;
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

/// Runs before each frame is stepped; false stops the run.
using FrameHook = std::function<bool()>;

/// Steps the engine as fast as asked; a run without a length still draws one frame.
void RunUnpaced(engine::Engine& engine, engine::Backend& backend, long long frames, const FrameHook& beforeFrame) {
  const long long count = frames < 0 ? 1 : frames;
  for (long long i = 0; i < count && backend.PumpEvents(engine) && beforeFrame(); ++i) engine.Step();
}

/// Steps the engine at the fixed rate of real time and shows the frames that stepped, until the
/// player closes the window or the asked length has run. Between steps it sleeps rather than spin.
void RunPaced(engine::Engine& engine, engine::Backend& backend, long long frames, const FrameHook& beforeFrame) {
  engine::SdlAudioOutput speakers;
  bool speakersTried = false;
  bool shown = false;
  engine::FramePacer pacer;
  auto last = Clock::now();
  long long stepped = 0;
  bool going = true;
  while (going && (frames < 0 || stepped < frames) && backend.PumpEvents(engine)) {
    const auto now = Clock::now();
    const int owed = pacer.Advance(std::chrono::duration<double>(now - last).count());
    last = now;
    for (int steps = owed; steps > 0 && (frames < 0 || stepped < frames) && (going = beforeFrame()); --steps, ++stepped) {
      engine.Step();
    }
    if (owed == 0 && shown) {
      std::this_thread::sleep_for(std::chrono::duration<double>(pacer.UntilNextStep()));
      continue;
    }
    backend.Present(engine.Render().BuildDrawList(engine));
    shown = true;
    // Probing for a sound device takes a while; the first frame is already on screen by then.
    if (!speakersTried) {
      speakersTried = true;
      if (speakers.Init()) engine.Audio().AttachOutput();
    }
    speakers.Pump(engine.Audio());
  }
  if (speakers.IsOpen()) engine.Audio().DetachOutput();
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

/// The play script of `--script`, read and checked before the run; nothing, with the reason, when
/// it cannot be read or a line is malformed.
std::optional<PlayScriptRunner> LoadScript(const CommandLineOptions& options, std::string& error) {
  std::string text;
  std::string why;
  if (engine::SafeFile::ReadAll(options.scriptPath, text, why) != engine::SafeFile::ReadResult::Ok) {
    error = "cannot read the script " + options.scriptPath + ": " + why;
    return std::nullopt;
  }
  std::optional<PlayScript> script = PlayScript::Parse(text, why);
  if (!script) {
    error = options.scriptPath + ": " + why;
    return std::nullopt;
  }
  const long long frames = FramesToRun(options);
  if (frames >= 0 && script->EndFrame() > frames) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(script->EndFrame()) / 60.0);
    error = options.scriptPath + ": the script runs to " + seconds + " s, beyond --seconds";
    return std::nullopt;
  }
  return PlayScriptRunner(std::move(*script), options.scriptPath, options.shotDir);
}

/// The run's mixed sound, written to `--record-audio` as it is made.
class SoundRecording {
 public:
  bool Start(engine::AudioSystem& audio, const std::string& path) {
    if (!writer_.Open(path, engine::AudioSystem::OUTPUT_FREQUENCY, engine::AudioSystem::OUTPUT_CHANNELS)) return false;
    audio_ = &audio;
    audio.mixListener = [this](const std::vector<float>& mix) { writer_.Write(mix); };
    audio.AttachOutput();
    return true;
  }
  /// False when the file could not be completed.
  bool Stop() {
    if (audio_ != nullptr) {
      audio_->mixListener = nullptr;
      audio_->DetachOutput();
    }
    audio_ = nullptr;
    return writer_.Close();
  }
  ~SoundRecording() { Stop(); }

 private:
  engine::WavFileWriter writer_;
  engine::AudioSystem* audio_ = nullptr;
};

std::string BuildReport(const engine::Engine& engine, const BattleTally& tally, const GearTally& gearTally,
                        Clock::time_point wallStart, const PacingTimeline* timeline = nullptr) {
  const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
  RunReport report;
  report.AddContributor([&tally](nlohmann::json& figures) { tally.AddTo(figures); });
  report.AddContributor([&gearTally](nlohmann::json& figures) { gearTally.AddTo(figures); });
  report.AddContributor(AddScreenFigures);
  report.AddContributor(AddSkillFigures);
  if (timeline != nullptr) report.AddContributor([timeline](nlohmann::json& figures) { timeline->AddTo(figures); });
  return report.Build(engine, wall);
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

  std::string error;
  std::optional<PlayScriptRunner> script;
  if (!options.scriptPath.empty()) {
    script = LoadScript(options, error);
    if (!script) return ScriptError(error);
  }

  const std::string dataDir = ChooseDataDirectory(options);
  if (!PrepareDataDirectory(dataDir, error)) return Fail(error);
  PruneStaleTemporaries(dataDir);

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
  std::unique_ptr<engine::Backend> backend = OpenBackend(WithRememberedWindow(options, dataDir), error);
  if (!backend) return Fail(error);

  BattleTally tally;
  GearTally gearTally;
  MainSceneContent scene;
  scene.sounds = {content.SoundNames(), content.SongNames()};
  scene.levels = &content.Levels();
  scene.weapons = &content.Weapons();
  scene.armors = &content.Armors();
  scene.items = &content.Items();
  scene.skills = &content.Skills();
  scene.rareItems = &content.RareItems();
  scene.mixRecipes = &content.MixRecipes();
  scene.tally = &tally;
  scene.gearTally = &gearTally;
  // A script plays the popups itself, as a player in the window would.
  scene.headless = !backend->PacesToRealTime() && !script;
  scene.startLevel = options.startLevel;
  scene.openScreen = options.openScreen;
  scene.onDeath = options.onDeath;
  auto* window = dynamic_cast<engine::SdlBackend*>(backend.get());
  scene.onSettingsWindow = [window, open = options.open](const SettingsWindowLayout& settings) {
    if (window != nullptr) FollowFullscreen(*window, settings);
    if (!open.empty()) OpenAtStart(settings, open);
  };
  // Runs without a player (no window, or a script) start in the dungeon, so their timings stay
  // those of the battle alone; with --title they pass the title and press start by themselves.
  const bool unattended = !backend->PacesToRealTime() || script.has_value();
  const TitleSceneContent title{.pressStart = unattended};
  engine.scenes.Register(kTitleSceneName, [&title](engine::Scene& built) { BuildTitleScene(built, title); });
  scene.skillsAuto = options.skillsAuto;
  PacingTimeline timeline;
  scene.autoplay = options.autoplay;
  scene.greed = options.greed;
  if (options.autoplay) scene.timeline = &timeline;
  std::string invariantFailure;
  if (options.checkInvariants) scene.invariantFailure = &invariantFailure;
  engine.scenes.Register(kMainSceneName, [&scene](engine::Scene& built) { BuildMainScene(built, scene); });
  engine.scenes.LoadScene(unattended && !options.title ? kMainSceneName : kTitleSceneName);

  SoundRecording recording;
  if (!options.recordAudioPath.empty() && !recording.Start(engine.Audio(), options.recordAudioPath)) {
    return Fail("cannot write the recording " + options.recordAudioPath);
  }
  long long frames = FramesToRun(options);
  FrameHook beforeFrame = [] { return true; };
  if (script) {
    if (frames < 0) frames = script->EndFrame();
    beforeFrame = [&] {
      return script->RunDue(engine, *backend, [&] { return nlohmann::json::parse(BuildReport(engine, tally, gearTally, wallStart)); });
    };
  }
  if (options.checkInvariants) {
    beforeFrame = [inner = std::move(beforeFrame), &invariantFailure] { return invariantFailure.empty() && inner(); };
  }
  if (backend->PacesToRealTime()) {
    RunPaced(engine, *backend, frames, beforeFrame);
  } else {
    RunUnpaced(engine, *backend, frames, beforeFrame);
  }
  // The steps on the last frame see it too.
  if (script && engine.time.frameCount == frames) beforeFrame();

  int status = script ? script->Status() : 0;
  if (script && status == 0 && script->PendingLine()) {
    status = Fail(options.scriptPath + ":" + std::to_string(*script->PendingLine()) +
                  ": the run ended before this step");
  }
  if (!invariantFailure.empty()) status = Fail(invariantFailure);
  if (!recording.Stop()) status = Fail("cannot write the recording " + options.recordAudioPath);
  if (!options.screenshotPath.empty()) {
    const engine::DrawList picture = engine.Render().BuildDrawList(engine);
    if (!backend->SaveScreenshot(picture, options.windowWidth, options.windowHeight, options.screenshotPath)) {
      status = Fail("cannot write the screenshot " + options.screenshotPath);
    }
  }
  if (window != nullptr) RememberWindow(*window, dataDir);
  engine.SendApplicationQuit();

  if (options.report) {
    std::cout << BuildReport(engine, tally, gearTally, wallStart, options.autoplay ? &timeline : nullptr) << std::endl;
  }
  return status;
}
