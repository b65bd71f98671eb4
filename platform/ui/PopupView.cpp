/*
 * Runs a popup's fade and scale from one number, progress_. Show and Hide set the state and the
 * input flags, Update moves progress_ by unscaled time, Apply turns it into alpha and scale, and
 * Finish ends the run. EnsureParts must have run before group_ or dimmer_ is used. A Show or Hide
 * that interrupts the opposite animation keeps progress_, so the motion turns round from where it
 * stands.
 */
#include "platform/ui/PopupView.hpp"

#include "platform/Engine.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

namespace {
// Fast at first, slow at the end: t = 0.5 already gives 1 - 0.125 = 0.875.
float EaseOutCubic(float t) {
  const float u = 1 - t;
  return 1 - u * u * u;
}
}  // namespace

void PopupView::Awake() {
  EnsureParts();
  // An object that wakes up active is a popup already on screen.
  if (state_ == State::Idle && !visible_) {
    visible_ = true;
    progress_ = 1;
    Apply();
  }
}

void PopupView::EnsureParts() {
  GameObject& self = gameObject();
  if (self.GetComponent<RectTransform>() == nullptr) self.AddComponent<RectTransform>().Stretch();
  if (group_ == nullptr || group_->IsDestroyed()) {
    group_ = self.GetComponent<CanvasGroup>();
    if (group_ == nullptr) group_ = &self.AddComponent<CanvasGroup>();
  }
  if (dimmer_ == nullptr || dimmer_->IsDestroyed()) {
    GameObject& dim = self.GetScene().CreateObject("Dimmer", &self);
    dim.SetSiblingIndex(0);
    dim.AddComponent<RectTransform>().Stretch();
    dimmer_ = &dim.AddComponent<Image>();
    dimmer_->color = dimColor;
  }
}

CanvasGroup& PopupView::Group() {
  EnsureParts();
  return *group_;
}

Image& PopupView::Dimmer() {
  EnsureParts();
  return *dimmer_;
}

RectTransform* PopupView::Panel() {
  if (RectTransform* p = panel.Get()) return p;
  for (const auto& child : gameObject().Children()) {
    // The dimmer has a RectTransform too and is made as the first child, so without this test it
    // would be scaled in place of the panel.
    if (child.get() == &dimmer_->gameObject() || child->IsDestroyed()) continue;
    if (RectTransform* p = child->GetComponent<RectTransform>()) return p;
  }
  return nullptr;
}

void PopupView::Apply() {
  const float eased = EaseOutCubic(math::Clamp01(progress_));
  group_->alpha = eased;
  if (RectTransform* p = Panel()) {
    const float s = math::Lerp(hiddenScale, 1.0f, eased);
    p->gameObject().transform.localScale = {s, s, 1};
  }
}

void PopupView::Show(bool animate) {
  GameObject& self = gameObject();
  if (bringToFront) self.SetAsLastSibling();
  const bool wasOnScreen = self.activeSelf() && state_ != State::Hiding && visible_;
  if (!self.activeSelf()) {
    self.SetActive(true);
    // Comes after SetActive: should activation run Awake, that would leave progress_ at 1 and the
    // animation would have nothing to play.
    progress_ = 0;
  }
  EnsureParts();
  dimmer_->color = dimColor;  // the colour may have been changed since the dimmer was made
  visible_ = true;
  group_->interactable = true;
  group_->blocksRaycasts = true;
  // A popup at rest on screen neither replays the animation nor raises onShown again. One still
  // showing carries on from its progress_.
  if (wasOnScreen && state_ == State::Idle) return;
  state_ = State::Showing;
  if (!animate || showDuration <= 0) progress_ = 1;
  Apply();
  if (progress_ >= 1) Finish();
}

void PopupView::Hide(bool animate) {
  if (!visible_ && state_ != State::Showing) return;
  EnsureParts();
  visible_ = false;
  group_->interactable = false;
  group_->blocksRaycasts = false;
  state_ = State::Hiding;
  // An object inactive in the hierarchy finishes here instead of waiting for Update to play the
  // animation.
  if (!animate || hideDuration <= 0 || !gameObject().ActiveInHierarchy()) progress_ = 0;
  Apply();
  if (progress_ <= 0) Finish();
}

void PopupView::Update() {
  if (state_ == State::Idle) return;
  const float dt = GetEngine().time.unscaledDeltaTime;
  if (state_ == State::Showing) {
    // With showDuration at 0.25, a frame of 0.05 s adds 0.2.
    progress_ = std::min(1.f, progress_ + dt / showDuration);
  } else {
    progress_ = std::max(0.f, progress_ - dt / hideDuration);
  }
  Apply();
  if ((state_ == State::Showing && progress_ >= 1) || (state_ == State::Hiding && progress_ <= 0)) Finish();
}

void PopupView::Finish() {
  const State finished = state_;
  // Goes Idle before the events, so a handler may call Show or Hide and the state it sets is not
  // overwritten here.
  state_ = State::Idle;
  if (finished == State::Showing) {
    onShown.Invoke();
  } else if (finished == State::Hiding) {
    gameObject().SetActive(false);
    onHidden.Invoke();
  }
}

}  // namespace engine
