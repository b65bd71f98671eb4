#include "app/GameApp.hpp"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <nlohmann/json.hpp>

#include "app/AwaySetting.hpp"
#include "app/DataDirectory.hpp"
#include "app/DataFolderLock.hpp"
#include "app/WindowSettings.hpp"
#include "app/content/ContentLoader.hpp"
#include "app/play/AwayCatchUp.hpp"
#include "app/play/BattleTally.hpp"
#include "app/play/GearTally.hpp"
#include "app/play/PacingTimeline.hpp"
#include "app/play/ContrastLog.hpp"
#include "app/play/PlayScriptRunner.hpp"
#include "app/play/RunReport.hpp"
#include "app/play/ScenePlayers.hpp"
#include "app/play/ScreenFigures.hpp"
#include "app/play/SkillReport.hpp"
#include "app/scene/MainScene.hpp"
#include "app/scene/TitleScene.hpp"
#include "app/screens/SettingsWindowLayout.hpp"
#include "persistence/GPGSManager.hpp"
#include "persistence/ProgressFile.hpp"
#include "persistence/SaveLoadManager.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/WavFileWriter.hpp"
#include "platform/backends/headless/HeadlessBackend.hpp"
#include "platform/backends/sdl/BrowserLoop.hpp"
#include "platform/backends/sdl/FramePacer.hpp"
#include "platform/backends/sdl/SdlAudioOutput.hpp"
#include "platform/backends/sdl/SdlBackend.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/FolderCloudSavedGames.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/SafeFile.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "presentation/LocalizationData.hpp"
#include "presentation/SettingsWindowController.hpp"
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

void ConfigurePlatform(engine::Engine& engine, const std::string& dataDir, std::optional<int64_t> now) {
  auto platform = std::make_unique<engine::DesktopPlatformQuery>();
  platform->PersistentDataPath(dataDir);
  platform->FixTime(now);
  engine.Services().Platform(std::move(platform));
}

/// The cloud copy lives in the folder of --cloud-dir, remembered in the settings file ("none"
/// forgets it); without one, sign-in fails and the progress stays local.
void ConfigureCloud(engine::Engine& engine, const CommandLineOptions& options, const std::string& dataDir) {
  engine::KeyValueFile settings(dataDir, SettingsWindowController::SETTING_FILE);
  if (!options.cloudDir.empty()) {
    if (options.cloudDir == "none") {
      settings.Delete(GPGSManager::CLOUD_FOLDER_KEY);
    } else {
      settings.Write(GPGSManager::CLOUD_FOLDER_KEY, fs::absolute(options.cloudDir).string());
    }
    settings.Save();
  }
  const std::string folder = settings.Read(GPGSManager::CLOUD_FOLDER_KEY, "");
  if (folder.empty()) return;
  engine.Services().Cloud(std::make_unique<engine::FolderCloudSavedGames>(engine::FolderCloudSavedGames::Settings{folder, "", ""}));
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

/// The frame loop at the fixed rate of real time, one pass at a time: each pass steps what real
/// time owes and shows the frames that stepped, until the player closes the window or the asked
/// length has run.
class PacedLoop {
 public:
  PacedLoop(engine::Engine& engine, engine::Backend& backend, long long frames, const FrameHook& beforeFrame)
      : engine_(engine), backend_(backend), frames_(frames), beforeFrame_(beforeFrame), last_(Clock::now()) {}

  /// False once the run is over.
  bool Pass() {
    if (!going_ || (frames_ >= 0 && stepped_ >= frames_) || !backend_.PumpEvents(engine_)) return false;
    const auto now = Clock::now();
    const int owed = pacer_.Advance(std::chrono::duration<double>(now - last_).count());
    last_ = now;
    for (int steps = owed; steps > 0 && (frames_ < 0 || stepped_ < frames_) && (going_ = beforeFrame_()); --steps, ++stepped_) {
      engine_.Step();
    }
    idle_ = owed == 0 && shown_;
    if (idle_) return true;
    backend_.Present(engine_.Render().BuildDrawList(engine_));
    shown_ = true;
    // Probing for a sound device takes a while; the first frame is already on screen by then.
    if (!speakersTried_) {
      speakersTried_ = true;
      if (speakers_.Init()) engine_.Audio().AttachOutput();
    }
    speakers_.Pump(engine_.Audio());
    return true;
  }

  /// Nothing was due in the last pass: the time until the next step.
  std::optional<double> Idle() const { return idle_ ? std::optional(pacer_.UntilNextStep()) : std::nullopt; }

  void Close() {
    if (speakers_.IsOpen()) engine_.Audio().DetachOutput();
  }

 private:
  engine::Engine& engine_;
  engine::Backend& backend_;
  const long long frames_;
  const FrameHook& beforeFrame_;
  engine::SdlAudioOutput speakers_;
  bool speakersTried_ = false;
  bool shown_ = false;
  bool idle_ = false;
  engine::FramePacer pacer_;
  Clock::time_point last_;
  long long stepped_ = 0;
  bool going_ = true;
};

#ifdef __EMSCRIPTEN__
/// The browser owns the frame loop: a pass every animation frame. This never returns, so the
/// run's state stays where it is; the end of the loop saves as a closed window does.
[[noreturn]] void RunPaced(engine::Engine& engine, engine::Backend& backend, long long frames, const FrameHook& beforeFrame) {
  auto* loop = new PacedLoop(engine, backend, frames, beforeFrame);
  engine::RunInBrowser({.pass = [loop] { return loop->Pass(); },
                        .ended =
                            [loop, &engine] {
                              loop->Close();
                              engine.SendApplicationQuit();
                            },
                        .hidden = [&engine](bool hidden) { engine.SendApplicationPause(hidden); }});
}
#else
/// Between passes with nothing due it sleeps rather than spin.
void RunPaced(engine::Engine& engine, engine::Backend& backend, long long frames, const FrameHook& beforeFrame) {
  PacedLoop loop(engine, backend, frames, beforeFrame);
  while (loop.Pass()) {
    if (const auto idle = loop.Idle()) std::this_thread::sleep_for(std::chrono::duration<double>(*idle));
  }
  loop.Close();
}
#endif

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
  PlayScriptRunner runner(std::move(*script), options.scriptPath, options.shotDir);
  runner.MeasureContrastInto(options.contrastPath);
  return runner;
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

// Set by SIGINT and SIGTERM: the run stops at the next frame and quits as a closed window does,
// saving first.
volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int) { quitSignal = 1; }

void CatchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // A second signal ends the process at once, whatever the run is doing.
  action.sa_flags = SA_RESETHAND;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

void AddSaveFigures(nlohmann::json& figures) {
  figures["saves"] = SaveLoadManager::instance != nullptr ? SaveLoadManager::instance->Writes() : 0;
}

std::string BuildReport(const engine::Engine& engine, const BattleTally& tally, const GearTally& gearTally,
                        const AwayCatchUp& catchUp, Clock::time_point wallStart, const PacingTimeline* timeline = nullptr) {
  const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
  RunReport report;
  report.AddContributor([&tally](nlohmann::json& figures) { tally.AddTo(figures); });
  report.AddContributor([&gearTally](nlohmann::json& figures) { gearTally.AddTo(figures); });
  report.AddContributor(AddScreenFigures);
  report.AddContributor(AddSkillFigures);
  report.AddContributor(AddSaveFigures);
  report.AddContributor([&catchUp](nlohmann::json& figures) { catchUp.AddTo(figures); });
  if (timeline != nullptr) report.AddContributor([timeline](nlohmann::json& figures) { timeline->AddTo(figures); });
  return report.Build(engine, wall);
}

/// A run that skips the title signs in to the cloud folder as the loading screen would, before the
/// dungeon's load asks whether it is signed in. Without a folder it answers at once and nothing
/// steps, so the run stays the same frame for frame.
void SignInBeforeTheDungeon(engine::Engine& engine) {
  auto* folder = dynamic_cast<engine::FolderCloudSavedGames*>(&engine.Services().Cloud());
  if (folder == nullptr || folder->Folder().empty()) return;
  engine.scenes.Register("SignIn", [](engine::Scene& scene) { scene.CreateObject("GPGSManager").AddComponent<GPGSManager>(); });
  engine.scenes.LoadScene("SignIn");
  engine.Step();
  bool answered = false;
  GPGSManager::instance->LogIn([&answered](bool success) {
    answered = true;
    if (GPGSManager::instance != nullptr) GPGSManager::instance->GPGSLogin = success;
  });
  for (int frame = 0; frame < 10 && !answered; ++frame) engine.Step();
}

/// The window shows the catch-up screen and reads its events; without one nothing is drawn but the
/// picture of `--catch-up-shot`. A quit signal stops it as it stops the run.
AwayCatchUp::Hooks CatchUpHooks(engine::Engine& engine, engine::Backend& backend, const CommandLineOptions& options) {
  AwayCatchUp::Hooks hooks;
  hooks.keepGoing = [] { return quitSignal == 0; };
  if (backend.PacesToRealTime()) {
    hooks.show = [&engine, &backend] {
      backend.Present(engine.Render().BuildDrawList(engine));
      return backend.PumpEvents(engine);
    };
  }
  if (!options.catchUpShotPath.empty()) {
    hooks.halfway = [&engine, &backend, &options] {
      const engine::DrawList picture = engine.Render().BuildDrawList(engine);
      if (!backend.SaveScreenshot(picture, options.windowWidth, options.windowHeight, options.catchUpShotPath)) {
        engine::Log::Error("cannot write the picture " + options.catchUpShotPath);
      }
    };
  }
  return hooks;
}

/// `--export-save`: the progress file goes out as the text the cloud copy carries.
int ExportSave(const CommandLineOptions& options, const std::string& dataDir) {
  engine::LogCapture quiet;
  const ProgressFile progress(dataDir);
  if (progress.HowOpened() == ProgressFile::Opened::Fresh || progress.HowOpened() == ProgressFile::Opened::DamagedFresh) {
    return Fail("there is no saved progress to export in " + dataDir);
  }
  std::string why;
  if (!engine::SafeFile::WriteAtomically(options.exportSavePath, progress.Cache().Text(), why)) {
    return Fail("cannot write " + options.exportSavePath + ": " + why);
  }
  std::printf("Exported the progress of %s to %s\n", dataDir.c_str(), options.exportSavePath.c_str());
  return 0;
}

/// `--import-save`: a progress text, checked as the cloud copy is, takes the place of the save.
int ImportSave(const CommandLineOptions& options, const std::string& dataDir) {
  std::string text, why;
  switch (engine::SafeFile::ReadAll(options.importSavePath, text, why, engine::KeyValueFile::MAX_FILE_BYTES)) {
    case engine::SafeFile::ReadResult::Ok: break;
    case engine::SafeFile::ReadResult::TooLarge: return ScriptError(options.importSavePath + " is too large to be a save");
    default: return ScriptError("cannot read " + options.importSavePath + ": " + why);
  }
  if (const std::string bad = ProgressFile::CheckProgress(text); !bad.empty()) {
    return ScriptError(options.importSavePath + " is not a save the game can load: " + bad + "; nothing was changed");
  }
  engine::LogCapture quiet;
  fs::path kept;
  if (!ProgressFile::Install(dataDir, text, why, &kept)) return Fail("cannot install " + options.importSavePath + ": " + why);
  if (kept.empty()) {
    std::printf("Installed %s as the progress of %s\n", options.importSavePath.c_str(), dataDir.c_str());
  } else {
    std::printf("Installed %s as the progress of %s; the previous save is kept as %s\n", options.importSavePath.c_str(),
                dataDir.c_str(), kept.filename().c_str());
  }
  return 0;
}

#ifdef __EMSCRIPTEN__
/// The page's import button leaves the chosen file in the data folder and reloads; it is installed
/// here like --import-save, before anything reads the progress, and removed either way.
void InstallImportedProgress(const std::string& dataDir) {
  const fs::path imported = fs::path(dataDir) / "ImportedProgress.txt";
  std::error_code ignored;
  if (!fs::exists(imported, ignored)) return;
  CommandLineOptions import;
  import.importSavePath = imported.string();
  if (ImportSave(import, dataDir) != 0) {
    EM_ASM(Module.refused());
  }
  fs::remove(imported, ignored);
}
#endif

/// The quit's save has asked the cloud to commit; its answers come on the game loop, which has
/// ended. They are pumped here for a bounded time, so the cloud copy holds the last save.
void FinishCloudCommit(engine::Engine& engine) {
  constexpr auto kLongest = std::chrono::seconds(5);
  const GPGSManager* cloud = GPGSManager::instance;
  if (cloud == nullptr || !cloud->CommitPending()) return;
  const auto until = Clock::now() + kLongest;
  for (;;) {
    engine.Services().Update(0);
    if (!cloud->CommitPending()) return;
    if (Clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  engine::Log::Warning("The last save did not reach the cloud copy within 5 seconds; the local save holds it");
}

/// A run whose saves failed has not kept what it played; a headless run says so in its status.
int SavesStatus() {
  const SaveLoadManager* saves = SaveLoadManager::instance;
  if (saves == nullptr || saves->FailedSaves() == 0) return 0;
  return Fail(std::to_string(saves->FailedSaves()) + " of the run's saves could not be written; see the log");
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
  if (!options.exportSavePath.empty()) return ExportSave(options, dataDir);
  // Held until the run returns: a second game or an import would overwrite this one's progress.
  DataFolderLock lock;
  if (!lock.Take(dataDir, error)) return Fail(error);
  PruneStaleTemporaries(dataDir);
#ifdef __EMSCRIPTEN__
  InstallImportedProgress(dataDir);
#endif
  if (!options.importSavePath.empty()) return ImportSave(options, dataDir);

  // From here on a SIGINT or SIGTERM ends the run as a closed window does, saving first.
  CatchQuitSignals();
  const auto wallStart = Clock::now();
  engine::Engine engine;
  if (options.seed) engine.random.InitState(*options.seed);
  ConfigurePlatform(engine, dataDir, options.now);
  ConfigureCloud(engine, options, dataDir);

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
  AwayCatchUp catchUp({.enabled = AwayProgressOn(dataDir), .capSeconds = options.awayCap.value_or(AwayClock::DEFAULT_CAP_SECONDS)},
                      tally);
  MainSceneContent scene = MainSceneContentOf(content);
  scene.beforeLoad = [&tally, &gearTally](const MainSceneParts& parts) {
    tally.Follow(parts);
    gearTally.Follow(parts);
  };
  ScenePlayers players;
  // A script plays the popups itself, as a player in the window would.
  players.headless = !backend->PacesToRealTime() && !script;
  scene.startLevel = options.startLevel;
  scene.clearLevel = options.clearLevel;
  scene.openScreen = options.openScreen;
  players.onDeath = options.onDeath;
  auto* window = dynamic_cast<engine::SdlBackend*>(backend.get());
  scene.onSettingsWindow = [window, open = options.open, dataDir](const SettingsWindowLayout& settings) {
    if (window != nullptr) FollowFullscreen(*window, settings);
    FollowAwaySetting(settings, dataDir);
    if (!open.empty()) OpenAtStart(settings, open);
  };
  // Runs without a player (no window, or a script) start in the dungeon, so their timings stay
  // those of the battle alone; with --title they pass the title and press start by themselves,
  // unless the script presses it.
  const bool unattended = !backend->PacesToRealTime() || script.has_value();
  const bool scriptStarts = script.has_value() && script->Presses(kStartButtonPath);
  const TitleSceneContent title{.pressStart = unattended && !scriptStarts};
  engine.scenes.Register(kTitleSceneName, [&title](engine::Scene& built) { BuildTitleScene(built, title); });
  players.skillsAuto = options.skillsAuto;
  PacingTimeline timeline;
  players.autoplay = options.autoplay;
  players.greed = options.greed;
  players.sloppy = options.sloppy;
  players.watchAds = options.watchAds;
  players.weapons = scene.weapons;
  players.armors = scene.armors;
  if (options.autoplay) players.timeline = &timeline;
  std::string invariantFailure;
  if (options.checkInvariants) players.invariantFailure = &invariantFailure;
  engine.scenes.Register(kMainSceneName, [&scene, &players](engine::Scene& built) {
    BuildMainScene(built, scene);
    AddScenePlayers(built, players);
  });
  if (unattended && !options.title) SignInBeforeTheDungeon(engine);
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
      return script->RunDue(engine, *backend, [&] { return nlohmann::json::parse(BuildReport(engine, tally, gearTally, catchUp, wallStart)); });
    };
  }
  // The time away is played before anything else of the run, whose script counts from its end.
  const AwayCatchUp::Hooks awayHooks = CatchUpHooks(engine, *backend, options);
  beforeFrame = [&, inner = std::move(beforeFrame)] {
    if (!catchUp.RunWhenDue(engine, awayHooks)) {
      engine.RequestQuit();
      return false;
    }
    if (script) script->CountFrom(catchUp.Frames());
    return inner();
  };
  beforeFrame = [&engine, inner = std::move(beforeFrame)] {
    if (quitSignal == 0) return inner();
    engine.RequestQuit();
    return false;
  };
  if (options.checkInvariants) {
    beforeFrame = [inner = std::move(beforeFrame), &invariantFailure] { return invariantFailure.empty() && inner(); };
  }
  if (backend->PacesToRealTime()) {
    RunPaced(engine, *backend, frames, beforeFrame);
  } else {
    RunUnpaced(engine, *backend, frames, beforeFrame);
  }
  // The steps on the last frame see it too.
  if (script && engine.time.frameCount - catchUp.Frames() == frames) beforeFrame();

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
    const ContrastLog contrast(options.contrastPath);
    const std::string name = std::filesystem::path(options.screenshotPath).filename().string();
    if (contrast.Enabled() &&
        !contrast.Append(name, picture, backend->MeasureTexts(picture, options.windowWidth, options.windowHeight))) {
      status = Fail("cannot write the contrast to " + options.contrastPath);
    }
  }
  if (window != nullptr) RememberWindow(*window, dataDir);
  engine.SendApplicationQuit();
  FinishCloudCommit(engine);
  if (status == 0 && !backend->PacesToRealTime()) status = SavesStatus();

  if (options.report) {
    std::cout << BuildReport(engine, tally, gearTally, catchUp, wallStart, options.autoplay ? &timeline : nullptr) << std::endl;
  }
  return status;
}
