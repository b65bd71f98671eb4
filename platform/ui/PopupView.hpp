#pragma once
#include "platform/Event.hpp"
#include "platform/Math.hpp"
#include "platform/ui/RectTransform.hpp"

namespace engine {

class CanvasGroup;
class Image;

/// A window that opens above everything on its canvas. Its object covers the canvas; a dimmer
/// (a full-screen image made as its first child) darkens and blocks what is behind it, and the
/// `panel` grows from `hiddenScale` while the whole fades in. Hiding plays the reverse and then
/// deactivates the object. The animations run on real time, so they play while the game is paused.
class PopupView : public Component {
 public:
  /// The part that scales; the first child other than the dimmer when left empty.
  WeakRef<RectTransform> panel;
  float showDuration = 0.25f;
  float hideDuration = 0.2f;
  float hiddenScale = 0.8f;
  Color dimColor{0, 0, 0, 0.6f};
  /// Show() makes the popup the last of its siblings, so that it is above them.
  bool bringToFront = true;
  /// Raised when the show animation has finished, and when the hide animation has.
  Event<> onShown;
  Event<> onHidden;

  /// Activates the object and plays the show animation (at once when `animate` is false).
  void Show(bool animate = true);
  /// Plays the hide animation, then deactivates the object. The popup takes no input meanwhile.
  void Hide(bool animate = true);
  /// Between Show() and Hide().
  bool isVisible() const { return visible_; }
  bool IsAnimating() const { return state_ != State::Idle; }

  CanvasGroup& Group();
  Image& Dimmer();

  void Awake() override;
  /// Advances the animation on real time.
  void Update() override;

 private:
  enum class State { Idle, Showing, Hiding };
  void EnsureParts();
  RectTransform* Panel();
  void Apply();
  void Finish();

  CanvasGroup* group_ = nullptr;
  Image* dimmer_ = nullptr;
  State state_ = State::Idle;
  bool visible_ = false;
  /// 0 hidden, 1 shown.
  float progress_ = 0;
};

}  // namespace engine
