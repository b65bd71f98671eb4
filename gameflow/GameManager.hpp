#pragma once
#include <optional>
#include <string>

#include "core/Enums.hpp"
#include "core/GameData.hpp"
#include "platform/Component.hpp"
#include "platform/ui/PopupView.hpp"
#include "presentation/SystemPopupController.hpp"

namespace engine {
class Image;
}  // namespace engine
class AdsPopupController;
class RebirthController;
class UIPanelController;

/// The process-wide hub every component reaches through `instance`: the progress record, the pause
/// state, the routing of the shared popups between their callers and their controllers, and the
/// fades. Survives scene loads; a second copy removes itself.
class GameManager : public engine::Component {
 public:
  static GameManager* instance;

  bool isPaused = false;
  /// The system popup's view and its controller, on the object tagged "SystemPopup".
  engine::WeakRef<engine::PopupView> systemPopup;
  engine::WeakRef<SystemPopupController> systemPopupController;
  engine::PopupView* adsPopup = nullptr;
  AdsPopupController* adsPopupController = nullptr;
  GameData gameData;
  bool isGameDataLoaded = false;
  ::AdCallType AdCallType = ::AdCallType::NoneOrTest;
  RebirthController* rebirthController = nullptr;
  engine::Image* fadeEffectImg = nullptr;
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
  void AdsPopupOpen(std::string title, std::string message, std::string leftBtn, std::string rightBtn,
                    PopupReturnDelegate returnDelegateFunc);
  /// The `Guide` value of the main screen on display.
  int GetCurrentGuideUI() const;

  void PauseGame();
  void ResumeGame();
  /// The screen starts dark grey and clears over 4 seconds.
  void FadeInEffect();

 private:
  bool resumeUnmuteFlag = false;
};
