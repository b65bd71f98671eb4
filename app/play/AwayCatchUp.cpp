/*
 * Spends the time since the last save in one blocking call, stepping the engine at 60 frames to
 * the second, and works out what that gained. RunWhenDue measures the time, takes a snapshot and
 * hands the frame count to Play, which steps the game and calls Show now and then. Finish takes a
 * second snapshot and keeps the differences in summary_. AddTo later reads time_, frames_, ending_
 * and summary_, so it belongs after RunWhenDue has done its work.
 */
#include "app/play/AwayCatchUp.hpp"

#include <nlohmann/json.hpp>

#include "app/play/Autoplay.hpp"
#include "app/play/HeadlessPlayer.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/RareItemSlot.hpp"
#include "persistence/SaveLoadManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/RectTransform.hpp"

namespace {

using WallClock = std::chrono::steady_clock;

/// The death offer is open and the game paused under it: with nobody there, nothing moves on.
bool DeathOfferWaits() {
  const GameManager* game = GameManager::instance;
  return game != nullptr && game->isPaused && game->adsPopup != nullptr && game->adsPopup->isVisible();
}

/// The stand-in players keep still during the catch-up, as nobody is at the window; they go on after it.
class StandInsWait {
 public:
  explicit StandInsWait(engine::Engine& engine) {
    Hold(engine.FindObjectOfType<HeadlessPlayer>(true));
    Hold(engine.FindObjectOfType<Autoplay>(true));
  }
  ~StandInsWait() {
    for (engine::Component* component : held_) component->enabled(true);
  }
  StandInsWait(const StandInsWait&) = delete;
  StandInsWait& operator=(const StandInsWait&) = delete;

 private:
  void Hold(engine::Component* component) {
    // One that was already off is not remembered, so the destructor cannot switch on a player the
    // run had left disabled.
    if (component == nullptr || !component->enabled()) return;
    component->enabled(false);
    held_.push_back(component);
  }
  std::vector<engine::Component*> held_;
};

/// The sound of hours played in seconds is no sound: the outputs stop listening meanwhile, so no
/// mix is made or queued.
class OutputsWait {
 public:
  explicit OutputsWait(engine::AudioSystem& audio) : audio_(audio) {
    // Detaches until nothing mixes and counts how often that took, so that the destructor attaches
    // exactly as many outputs again.
    while (audio_.Mixing()) {
      audio_.DetachOutput();
      ++detached_;
    }
  }
  ~OutputsWait() {
    for (int i = 0; i < detached_; ++i) audio_.AttachOutput();
  }
  OutputsWait(const OutputsWait&) = delete;
  OutputsWait& operator=(const OutputsWait&) = delete;

 private:
  engine::AudioSystem& audio_;
  int detached_ = 0;
};

bool PressedOn(const engine::Input& input, const engine::GameObject* target) {
  if (target == nullptr) return false;
  const engine::Rect rect = engine::RectTransform::SpaceOf(*target).CanvasRect();
  for (const engine::PointerEvent& event : input.PointerEvents()) {
    if (event.type != engine::PointerEvent::Type::Down) continue;
    // Scales the event's position to a canvas of 540 by 960: a press at (0.5, 0.5) becomes (270,
    // 480). The rectangle's edges count as inside.
    const float x = event.position.x * 540.0f;
    const float y = event.position.y * 960.0f;
    if (x >= rect.x && x <= rect.x + rect.width && y >= rect.y && y <= rect.y + rect.height) return true;
  }
  return false;
}

nlohmann::json CountsJson(const std::map<int32_t, int32_t>& counts) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [index, count] : counts) {
    // Zero counts are left out, but losses stay: {0: 3, 2: 0, 5: -1} gives {"0": 3, "5": -1}.
    if (count != 0) out[std::to_string(index)] = count;
  }
  return out;
}

}  // namespace

const char* AwayEndingName(AwayEnding ending) {
  switch (ending) {
    case AwayEnding::None: return "none";
    case AwayEnding::Off: return "off";
    case AwayEnding::Done: return "done";
    case AwayEnding::Cap: return "cap";
    case AwayEnding::Death: return "death";
    case AwayEnding::Skip: return "skip";
    case AwayEnding::Quit: return "quit";
  }
  // Reached only by a value outside the enum, as the switch names every ending and has no default.
  return "none";
}

bool AwayCatchUp::RunWhenDue(engine::Engine& engine, const Hooks& hooks) {
  if (considered_) return true;
  const GameManager* game = GameManager::instance;
  SaveLoadManager* saves = SaveLoadManager::instance;
  // Returns before considered_ is set, so the next frame asks again until the data has loaded.
  if (game == nullptr || saves == nullptr || !game->isGameDataLoaded) return true;
  considered_ = true;
  const std::string stored = saves->SaveFile().Cache().Read(SaveLoadManager::SAVE_TIME_KEY, "");
  // time_ stays unset here, which makes AddTo leave the "away" entry out.
  if (stored.empty()) return true;
  time_ = AwayClock::Measure(stored, engine.Services().Platform().UnixTime(), settings_.capSeconds);
  // Checked after the measuring, so a run with the setting off still reports how long the player
  // was away.
  if (!settings_.enabled) {
    ending_ = AwayEnding::Off;
    return true;
  }
  if (time_->toPlay == 0) return true;

  engine::Log::Info("AwayCatchUp: " + std::to_string(time_->away) + " s away, playing " + std::to_string(time_->toPlay) + " s");
  // Must come before the first step, as Finish subtracts these figures from the later ones.
  const Snapshot before = Take();
  saves->holdSaves = true;
  const CatchUpScreenLayout screen = BuildCatchUpScreen(*engine.scenes.ActiveScene());
  {
    // The inner block ends both waits, on a quit too, before the screen is destroyed and the
    // result saved.
    StandInsWait standIns(engine);
    OutputsWait outputs(engine.Audio());
    ending_ = Play(engine, hooks, screen, time_->toPlay * 60);
  }
  engine.Destroy(screen.root);
  // A quit in the middle keeps the save it started from: the next start plays the same time again.
  if (ending_ == AwayEnding::Quit) return false;
  // The hold has to end before SaveData, which writes the one save of the whole catch-up.
  saves->holdSaves = false;
  saves->SaveData();
  Finish(engine, before);
  return true;
}

// Returns why the stepping stopped. Skip and quit are checked before a frame is stepped, death
// after it, so a hero who falls on the very last frame still ends as Death and not as Done.
AwayEnding AwayCatchUp::Play(engine::Engine& engine, const Hooks& hooks, const CatchUpScreenLayout& screen, long long total) {
  auto lastShown = WallClock::now();
  bool skip = false;
  // Draws once before any step, so the screen is up from the start and not only after the first
  // interval.
  if (!Show(engine, hooks, screen, total, skip)) return AwayEnding::Quit;
  while (frames_ < total) {
    if (skip) return AwayEnding::Skip;
    if (hooks.keepGoing && !hooks.keepGoing()) return AwayEnding::Quit;
    engine.Step();
    ++frames_;
    if (DeathOfferWaits()) return AwayEnding::Death;
    // The total is whole seconds times 60, so its half is exact: 70 s make 4200 frames, and the
    // hook runs at frame 2100 with the screen at 35 of 70.
    if (frames_ == total / 2 && hooks.halfway) {
      ShowCatchUpProgress(screen, frames_ / 60, total / 60);
      hooks.halfway();
    }
    // Drawing goes by wall time, not by frames played: at an interval of 0.1, five seconds of
    // stepping draw about 50 times. Without a window the clock is not even read.
    if (hooks.show && std::chrono::duration<double>(WallClock::now() - lastShown).count() >= settings_.showInterval) {
      lastShown = WallClock::now();
      if (!Show(engine, hooks, screen, total, skip)) return AwayEnding::Quit;
    }
  }
  return time_->capped ? AwayEnding::Cap : AwayEnding::Done;
}

bool AwayCatchUp::Show(engine::Engine& engine, const Hooks& hooks, const CatchUpScreenLayout& screen, long long total,
                       bool& skip) {
  ShowCatchUpProgress(screen, frames_ / 60, total / 60);
  // Without a window there is no input to read, and `skip` stays as it was.
  if (!hooks.show) return true;
  if (!hooks.show()) return false;
  const engine::GameObject* button = screen.skipButton != nullptr ? &screen.skipButton->gameObject() : nullptr;
  // Read between the hook that fills the input and the EndFrame that closes it, as this is the
  // only look taken at these events.
  skip = engine.input.BackKeyDown() || PressedOn(engine.input, button);
  // The game saw none of it: nobody is at the window while the time away plays.
  engine.input.EndFrame();
  return true;
}

AwayCatchUp::Snapshot AwayCatchUp::Take() const {
  Snapshot snapshot;
  snapshot.levelsCleared = tally_.levelsCleared;
  snapshot.kills = tally_.enemiesKilled;
  const InventoryManager* inventory = InventoryManager::instance;
  if (inventory == nullptr) return snapshot;
  if (inventory->inventoryUI != nullptr) {
    for (const InventorySlot* slot : inventory->inventoryUI->GetComponentsInChildren<InventorySlot>(true)) {
      // try_emplace keeps the first slot found for an index; a second one with the same index does
      // not change the count.
      snapshot.items.try_emplace(slot->slotIndex, slot->totalStacks);
    }
  }
  if (inventory->rareItemUI != nullptr) {
    for (const RareItemSlot* slot : inventory->rareItemUI->GetComponentsInChildren<RareItemSlot>(true)) {
      snapshot.rareItems.try_emplace(slot->rareItemSlotIdx, slot->currentStacks);
    }
  }
  return snapshot;
}

void AwayCatchUp::Finish(engine::Engine& engine, const Snapshot& before) {
  const Snapshot after = Take();
  // Whole seconds for the popup: 119 frames show as 1, while AddTo divides by 60.0 and reports
  // about 1.98.
  summary_.secondsPlayed = frames_ / 60;
  summary_.levelsCleared = after.levelsCleared - before.levelsCleared;
  summary_.kills = after.kills - before.kills;
  const auto gains = [](const Counts& from, const Counts& to) {
    Counts gained;
    // An index absent before counts from zero, and stacks used up give a negative gain: 5 before
    // and 2 after is -3.
    for (const auto& [index, count] : to) {
      const auto was = from.find(index);
      gained[index] = count - (was != from.end() ? was->second : 0);
    }
    return gained;
  };
  summary_.items = gains(before.items, after.items);
  summary_.rareItems = gains(before.rareItems, after.rareItems);
  if (ending_ == AwayEnding::Death && GameManager::instance != nullptr) {
    summary_.fellOnLevel = GameManager::instance->gameData.DungeonLevel;
  }
  // Without this canvas no popup is built, but the summary is already filled for the report.
  if (engine::GameObject* canvas = engine.scenes.ActiveScene()->Find("MainCanvas")) {
    ShowAwaySummary(BuildAwaySummary(*engine.scenes.ActiveScene(), *canvas), summary_);
  }
}

void AwayCatchUp::AddTo(nlohmann::json& report) const {
  if (!time_) return;
  report["away"] = {{"secondsAway", time_->away},
                    {"secondsPlayed", static_cast<double>(frames_) / 60.0},
                    {"ended", AwayEndingName(ending_)},
                    {"levelsCleared", summary_.levelsCleared},
                    {"kills", summary_.kills},
                    {"items", CountsJson(summary_.items)},
                    {"rareItems", CountsJson(summary_.rareItems)},
                    {"fellOnLevel", summary_.fellOnLevel}};
}
