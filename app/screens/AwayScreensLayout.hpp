#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class PopupView;
class Scene;
class Text;
}  // namespace engine

/// The screen over the battle while the time away is played, with its bar and skip button.
struct CatchUpScreenLayout {
  engine::GameObject* root = nullptr;
  engine::Image* barFill = nullptr;
  engine::Text* progressText = nullptr;
  engine::Button* skipButton = nullptr;
};

/// What the time away gave, for the popup that tells it.
struct AwaySummary {
  int64_t secondsPlayed = 0;
  int32_t levelsCleared = 0;
  int32_t kills = 0;
  /// Stack index and rare-item index to the count gained; what did not grow is left out.
  std::map<int32_t, int32_t> items;
  std::map<int32_t, int32_t> rareItems;
  /// The level the hero fell on; 0 when it did not.
  int32_t fellOnLevel = 0;
};

/// The "While you were away" popup.
struct AwaySummaryLayout {
  engine::PopupView* view = nullptr;
  /// The time played, levels and kills.
  engine::Text* figures = nullptr;
  /// Says that nothing was gained, when so.
  engine::Text* nothing = nullptr;
  /// The stacks gained in two columns, then the rare items in two columns.
  engine::Text* itemsLeft = nullptr;
  engine::Text* itemsRight = nullptr;
  engine::Text* rareLeft = nullptr;
  engine::Text* rareRight = nullptr;
  /// A short list of rare items, in one column.
  engine::Text* rareWide = nullptr;
  /// Where the hero fell, when it did.
  engine::Text* fell = nullptr;
  engine::Button* okButton = nullptr;
};

/// Builds the catch-up screen, shown, as a canvas of its own above every other.
CatchUpScreenLayout BuildCatchUpScreen(engine::Scene& scene);
/// "Catching up: 2 h 14 min of 8 h" and the bar's fill.
void ShowCatchUpProgress(const CatchUpScreenLayout& layout, int64_t playedSeconds, int64_t totalSeconds);

/// Builds the summary popup hidden on `canvas`, just below its system popup: the game's own
/// popups (the daily gift, the death offer, the back key's quit question) open above it.
AwaySummaryLayout BuildAwaySummary(engine::Scene& scene, engine::GameObject& canvas);
/// Fills the popup's lines in the current language and opens it.
void ShowAwaySummary(const AwaySummaryLayout& layout, const AwaySummary& summary);

/// A length of time in the current language: "2 h 14 min", "45 s".
std::string AwayDuration(int64_t seconds);
/// The popup's texts in the current language.
struct AwaySummaryTexts {
  std::string figures;
  std::string nothing;
  std::string itemsLeft, itemsRight;
  std::string rareLeft, rareRight, rareWide;
  std::string fell;
};
AwaySummaryTexts AwaySummaryText(const AwaySummary& summary);
