#pragma once

namespace engine {
class GameObject;
class PopupView;
class Scene;
}  // namespace engine
class GuideUIController;
class SystemPopupController;

/// The windows that open above the main screen, built hidden.
struct PopupsLayout {
  /// Tagged "SystemPopup": its view and controller are what GameManager routes messages through.
  engine::GameObject* systemPopupObject = nullptr;
  engine::PopupView* systemPopup = nullptr;
  SystemPopupController* systemPopupController = nullptr;
  /// Covers the canvas; its background closes it when tapped. Open it with
  /// `guideUIController->InactivateDefault()` (the guide of the screen on display).
  engine::GameObject* guideWindow = nullptr;
  GuideUIController* guideUIController = nullptr;
};

/// Builds the system popup and the guide window under `canvas`, the guide below the popup.
PopupsLayout BuildPopupsLayout(engine::Scene& scene, engine::GameObject& canvas);
