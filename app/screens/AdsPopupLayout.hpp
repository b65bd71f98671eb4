#pragma once

namespace engine {
class Button;
class GameObject;
class PopupView;
class Scene;
}  // namespace engine
class AdsPopupController;
class RewardedAdsButton;
class RewardedVideoCard;

/// The two-button popup that offers a rewarded video, built hidden.
struct AdsPopupLayout {
  /// Tagged "AdsPopup": its view and controller are what GameManager routes the offer through.
  engine::GameObject* root = nullptr;
  engine::PopupView* view = nullptr;
  AdsPopupController* controller = nullptr;
  /// Reports 0: the offer declined.
  engine::Button* leftButton = nullptr;
  /// Reports 1 and shows the video; tagged "KestraAdsRewardedAdsButton".
  engine::Button* rightButton = nullptr;
  RewardedAdsButton* adsButton = nullptr;
  /// Covers the canvas while the local provider plays a video.
  RewardedVideoCard* videoCard = nullptr;
};

/// Builds the ad popup and the video card under `canvas`.
AdsPopupLayout BuildAdsPopupLayout(engine::Scene& scene, engine::GameObject& canvas);
