#pragma once
#include <array>

namespace engine {
class Button;
class GameObject;
class PopupView;
class Scene;
class Toggle;
}  // namespace engine
class GetSealStoneController;
class SealStonePopupController;

/// The seal-stone popup and drawer, built hidden.
struct SealStoneLayout {
  /// Tagged "SealStonePopup": the view and controller GameManager routes both modes through.
  engine::GameObject* popupObject = nullptr;
  engine::PopupView* popup = nullptr;
  SealStonePopupController* popupController = nullptr;
  /// The exchange's multiplier choices x1, x10, x100, one group.
  std::array<engine::Toggle*, 3> multiplierToggles{};
  engine::Button* buyNoButton = nullptr;
  engine::Button* buyYesButton = nullptr;
  engine::Button* exchangeNoButton = nullptr;
  engine::Button* exchangeYesButton = nullptr;

  /// Open it with `drawer->Show()` and `drawerController->OpenGetSealStoneDrawer()`.
  engine::GameObject* drawerObject = nullptr;
  engine::PopupView* drawer = nullptr;
  GetSealStoneController* drawerController = nullptr;
  /// Starts the seal-stone ad; the rewarded-ad component goes on its object.
  engine::Button* watchButton = nullptr;
  engine::Button* combineButton = nullptr;
  engine::Button* drawerCloseButton = nullptr;
};

/// Builds the seal-stone popup and drawer under `canvas`, the popup above the drawer.
SealStoneLayout BuildSealStoneLayout(engine::Scene& scene, engine::GameObject& canvas);
