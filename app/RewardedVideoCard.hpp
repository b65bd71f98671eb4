#pragma once
#include "platform/Component.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Text.hpp"

namespace engine {
class LocalRewardedVideo;
}  // namespace engine

/// The full-screen card of a video played by the local provider: the seconds left and a skip
/// button that wakes once skipping is allowed. It stays in the scene and shows only during a video.
class RewardedVideoCard : public engine::Component {
 public:
  engine::WeakRef<engine::CanvasGroup> group;
  engine::WeakRef<engine::Text> countdown;
  engine::WeakRef<engine::Button> skipButton;

  void Update() override;
  void Skip();
  void ClickCard();

 private:
  engine::LocalRewardedVideo* Local();
  bool shown_ = false;
};
