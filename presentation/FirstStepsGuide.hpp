#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine
class LocalizedText;

/// Short pointers that walk a new player through the loop once: an arrow over the thing to tap and
/// one line of text. A pointer shows when its step becomes possible and goes for good once its
/// target is tapped or the player dismisses it. The arrow takes no taps, and neither does the line
/// outside its close mark, so play goes on underneath. Which steps are done lives in the settings
/// file, apart from the game's progress.
class FirstStepsGuide : public engine::Component {
 public:
  static constexpr const char* DONE_KEY = "FirstStepsDone";

  struct Step {
    std::string textKey;
    engine::Button* target = nullptr;
    /// Pointed at instead while the target's screen is closed: the way to it.
    engine::Button* via = nullptr;
    /// Whether the step can be taken now.
    std::function<bool()> ready;
  };

  /// Set in the scene.
  engine::GameObject* pointer = nullptr;    ///< the ring, moved round the target
  engine::GameObject* line = nullptr;       ///< the plate holding the text and the close mark
  LocalizedText* lineText = nullptr;
  /// While true (a window over the screens), no pointer shows.
  std::function<bool()> paused;

  /// Adds a step; its bit in the saved mask is its position.
  void AddStep(Step step);
  /// Ends the step shown now.
  void DismissShown();
  /// Puts the pointer away until it is due again, as a window opens over it.
  void Rest() { Hide(); }
  /// Forgets every finished step, so they show again.
  void ShowAgain();

  /// The index of the step shown now, -1 when none.
  int Shown() const { return shown_; }
  bool Finished(int step) const { return (done_ >> step & 1u) != 0; }
  uint32_t DoneMask() const { return done_; }

  void Start() override;
  void Update() override;

 private:
  static bool Reachable(const engine::Button* target);
  /// The button to point at now, null while neither the target nor the way to it shows.
  static engine::Button* PointAt(const Step& step);
  void Finish(int step);
  void Show(int step);
  void Hide();
  void PlaceOver(const engine::Button& target);
  void Save() const;
  std::filesystem::path SettingsFolder() const;

  std::vector<Step> steps_;
  uint32_t done_ = 0;
  int shown_ = -1;
};
