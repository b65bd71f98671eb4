#pragma once
#include <typeinfo>

#include "platform/Component.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace engine {
class LocalRewardedVideo;
class RewardedVideo;
}  // namespace engine

/// The full-screen card of a video played by the local provider: the seconds left and a skip
/// button that wakes once skipping is allowed. It stays in the scene and shows only during a video.
class RewardedVideoCard : public engine::Component {
 public:
  engine::WeakRef<engine::CanvasGroup> group;
  engine::WeakRef<engine::Text> countdown;
  /// Drawn up to the share of the video still to run.
  engine::WeakRef<engine::Image> ring;
  engine::WeakRef<engine::Button> skipButton;

  void Update() override;
  void Skip();
  void ClickCard();

 private:
  engine::LocalRewardedVideo* Local();
  bool shown_ = false;
  /// The provider last asked about, by address and type, and whether it was the local one: the
  /// same object of the same type casts the same way, so the cast runs only when either changes.
  const engine::RewardedVideo* askedVideo_ = nullptr;
  const std::type_info* askedType_ = nullptr;
  engine::LocalRewardedVideo* local_ = nullptr;
};
