#pragma once
#include <functional>
#include <string>

#include "core/Enums.hpp"
#include "core/GameData.hpp"
#include "platform/Component.hpp"

namespace engine {
class Image;
class PopupView;
}  // namespace engine
class AdsPopupController;
class RebirthController;

/// The callback of the system and ad popups: 0 left, 1 centre, 2 right button.
using PopupReturnDelegate = std::function<void(int btnIdx)>;

/// Owns the progress record and the pause state, routes the shared popups and plays the fades.
/// Survives scene loads; a second copy removes itself.
class GameManager : public engine::Component {
 public:
  static GameManager* instance;

  bool isPaused = false;
  engine::PopupView* adsPopup = nullptr;
  AdsPopupController* adsPopupController = nullptr;
  GameData gameData;
  bool isGameDataLoaded = false;
  ::AdCallType AdCallType = ::AdCallType::NoneOrTest;
  RebirthController* rebirthController = nullptr;
  engine::Image* fadeEffectImg = nullptr;

  void Awake() override;
  void OnDestroy() override;

  void AdsPopupOpen(std::string title, std::string message, std::string leftBtn, std::string rightBtn,
                    PopupReturnDelegate returnDelegateFunc);
  void PauseGame();
  void ResumeGame();
  /// The screen starts dark grey and clears over 4 seconds.
  void FadeInEffect();

 private:
  bool resumeUnmuteFlag = false;
};
