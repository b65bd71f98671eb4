#pragma once
#include <optional>
#include <string>

#include "core/Enums.hpp"
#include "core/GameData.hpp"
#include "platform/Component.hpp"
#include "platform/ui/PopupView.hpp"
#include "presentation/SystemPopupController.hpp"

class UIPanelController;

/// The process-wide hub every component reaches through `instance`: the progress record and the
/// routing of the shared popups between their callers and their controllers. Survives scene
/// loads; a second copy removes itself.
class GameManager : public engine::Component {
 public:
  static GameManager* instance;

  /// The system popup's view and its controller, on the object tagged "SystemPopup".
  engine::WeakRef<engine::PopupView> systemPopup;
  engine::WeakRef<SystemPopupController> systemPopupController;
  GameData gameData;
  /// The bottom panel switcher.
  engine::WeakRef<UIPanelController> uIPanelController;

  void Awake() override;
  void OnDestroy() override;

  /// Shows the system popup, then fills it; the strings are text keys, a button without one hides.
  void SystemPopupOpen(PopupType popupType, PopupIcon popupIcon, const std::string& title, const std::string& message,
                       const std::optional<std::string>& leftBtn, const std::optional<std::string>& centerBtn,
                       const std::optional<std::string>& rightBtn, PopupReturnDelegate returnDelegateFunc);
  /// Hides the system popup, then reports `btnIdx` to the callback.
  void SystemPopupClose(int btnIdx, PopupReturnDelegate returnDelegateFunc);
  /// The `Guide` value of the main screen on display.
  int GetCurrentGuideUI() const;
};
