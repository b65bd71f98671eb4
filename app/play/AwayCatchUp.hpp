#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/play/AwayClock.hpp"
#include "app/play/BattleTally.hpp"
#include "app/screens/AwayScreensLayout.hpp"

namespace engine {
class Engine;
}

/// How the catch-up of the time away ended, as the report names it.
enum class AwayEnding { None, Off, Done, Cap, Death, Skip, Quit };
const char* AwayEndingName(AwayEnding ending);

/// Plays the time since the last save at the start, frame by frame: the main scene runs unseen at
/// the fixed step with nobody at it (the stand-in players wait too), until the time is played, the
/// hero falls (the death offer then waits for the player) or the player skips. Saves are held
/// meanwhile and the result is saved once, at its end; then a popup tells what the time gave.
class AwayCatchUp {
 public:
  /// Kept in the settings file; off, the time away is not played.
  static constexpr const char* SETTING_KEY = "AwayProgress";
  struct Settings {
    bool enabled = true;
    int64_t capSeconds = AwayClock::DEFAULT_CAP_SECONDS;
    /// How often a window shows the catch-up screen, in seconds of wall time.
    double showInterval = 0.1;
  };
  /// What the loop around the game does while the catch-up runs.
  struct Hooks {
    /// Draws the frame and reads the window's events into the engine's input; false when the
    /// window was closed. Empty without a window.
    std::function<bool()> show;
    /// False when the run must stop at once (a quit signal).
    std::function<bool()> keepGoing;
    /// Told once, halfway through, for a picture of the catch-up screen.
    std::function<void()> halfway;
  };

  AwayCatchUp(Settings settings, const BattleTally& tally) : settings_(settings), tally_(tally) {}

  /// Before every frame: once the main scene's progress has loaded, and only then, plays the time
  /// away. False when the run must stop now (a quit in the middle of it, which leaves the save as it
  /// was, so the next start plays the same time again).
  bool RunWhenDue(engine::Engine& engine, const Hooks& hooks);
  /// Frames the catch-up played; the run's own frames follow them.
  long long Frames() const { return frames_; }
  AwayEnding Ending() const { return ending_; }
  const AwaySummary& Summary() const { return summary_; }
  /// The "away" figures, when the save carried a time.
  void AddTo(nlohmann::json& report) const;

 private:
  using Counts = std::map<int32_t, int32_t>;
  struct Snapshot {
    int32_t levelsCleared = 0;
    int32_t kills = 0;
    Counts items;
    Counts rareItems;
  };

  AwayEnding Play(engine::Engine& engine, const Hooks& hooks, const CatchUpScreenLayout& screen, long long total);
  /// False when the window was closed; `skip` is set when the player asked to skip.
  bool Show(engine::Engine& engine, const Hooks& hooks, const CatchUpScreenLayout& screen, long long total, bool& skip);
  Snapshot Take() const;
  void Finish(engine::Engine& engine, const Snapshot& before);

  Settings settings_;
  const BattleTally& tally_;
  bool considered_ = false;
  std::optional<AwayTime> time_;
  AwayEnding ending_ = AwayEnding::None;
  long long frames_ = 0;
  AwaySummary summary_;
};
