/*
 * Mirrors the state of a locally played video onto a card at every update and passes the card's
 * taps back to it. Update, Skip and ClickCard reach the provider through Local(), which returns
 * null for any other kind, so the card then stays hidden and its taps do nothing. Hiding goes
 * through the canvas group, so the object stays active and Update keeps polling.
 */
#include "app/screens/RewardedVideoCard.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/services/LocalRewardedVideo.hpp"
#include "platform/services/Services.hpp"

engine::LocalRewardedVideo* RewardedVideoCard::Local() {
  engine::RewardedVideo& video = GetEngine().Services().RewardedVideo();
  const std::type_info& type = typeid(video);
  if (&video != askedVideo_ || askedType_ == nullptr || type != *askedType_) {
    askedVideo_ = &video;
    askedType_ = &type;
    local_ = dynamic_cast<engine::LocalRewardedVideo*>(&video);
  }
  return local_;
}

void RewardedVideoCard::Update() {
  const engine::LocalRewardedVideo* video = Local();
  const bool showing = video != nullptr && video->IsShowing();
  // Above whatever opened since the card was built.
  if (showing && !shown_) gameObject().SetAsLastSibling();
  shown_ = showing;
  if (engine::CanvasGroup* target = group.Get()) {
    target->alpha = showing ? 1.0f : 0.0f;
    target->blocksRaycasts = showing;
    target->interactable = showing;
  }
  if (!showing) return;
  if (engine::Text* text = countdown.Get()) {
    // Rounded up, so 4.2 seconds left reads 5.
    text->text = std::to_string(static_cast<int>(std::ceil(video->SecondsLeft())));
  }
  // With 5 of 20 seconds left the ring fills to 0.25; a zero length is skipped to avoid dividing
  // by it.
  if (engine::Image* image = ring.Get(); image != nullptr && video->ShowSeconds() > 0) {
    image->fillAmount = std::clamp(video->SecondsLeft() / video->ShowSeconds(), 0.0f, 1.0f);
  }
  if (engine::Button* button = skipButton.Get()) button->interactable = video->CanSkip();
}

void RewardedVideoCard::Skip() {
  if (engine::LocalRewardedVideo* video = Local()) video->Skip();
}

void RewardedVideoCard::ClickCard() {
  if (engine::LocalRewardedVideo* video = Local()) video->Click();
}
