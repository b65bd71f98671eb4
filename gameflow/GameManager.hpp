#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/Enums.hpp"
#include "core/GameData.hpp"
#include "monetization/SealStonePopupController.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/ui/PopupView.hpp"
#include "presentation/SystemPopupController.hpp"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine
class AdsPopupController;
class GetSealStoneController;
class RebirthController;
class UIPanelController;

/// The process-wide hub every component reaches through `instance`: the progress record, the pause
/// state, the daily check and gift, the routing of the shared popups between their callers and
/// their controllers, the quit question of the back key, and the fades. Survives scene loads; a
/// second copy removes itself.
class GameManager : public engine::Component {
 public:
  /// The device's local wall-clock time.
  using LocalClock = std::function<std::chrono::local_seconds()>;

  static GameManager* instance;
  static constexpr const char* DATE_FORMAT = "yyyyMMdd";

  bool isPaused = false;
  /// The shared popups' views and controllers, on the objects tagged "SystemPopup", "AdsPopup"
  /// and "SealStonePopup" (taken again whenever a scene starts).
  engine::WeakRef<engine::PopupView> systemPopup;
  engine::WeakRef<SystemPopupController> systemPopupController;
  engine::PopupView* adsPopup = nullptr;
  AdsPopupController* adsPopupController = nullptr;
  engine::WeakRef<engine::PopupView> sealStonePopup;
  engine::WeakRef<SealStonePopupController> sealStonePopupController;
  GameData gameData;
  bool isGameDataLoaded = false;
  /// Why the pending rewarded ad was asked for; read when it ends.
  ::AdCallType AdCallType = ::AdCallType::NoneOrTest;
  /// Raised for every rewarded video watched to the end, before its reward.
  engine::Event<> adFinished;
  engine::WeakRef<GetSealStoneController> getSealStoneController;
  /// The bottom panel switcher.
  engine::WeakRef<UIPanelController> uIPanelController;
  RebirthController* rebirthController = nullptr;
  engine::WeakRef<engine::Text> debugText;
  /// The hero's life and mana bars.
  engine::WeakRef<engine::CanvasGroup> healthBarCanvasGroup;
  engine::Image* fadeEffectImg = nullptr;
  /// Where the daily check learns today's date; tests set their own day.
  LocalClock localClock = SystemLocalTime;

  /// The local time of the system clock.
  static std::chrono::local_seconds SystemLocalTime();

  void Awake() override;
  /// Takes the shared popups from their tagged objects.
  void Start() override;
  /// Answers the back key with the quit question.
  void Update() override;
  void OnDestroy() override;

  /// Shows the system popup, then fills it; the strings are text keys, a button without one hides.
  void SystemPopupOpen(PopupType popupType, PopupIcon popupIcon, const std::string& title, const std::string& message,
                       const std::optional<std::string>& leftBtn, const std::optional<std::string>& centerBtn,
                       const std::optional<std::string>& rightBtn, PopupReturnDelegate returnDelegateFunc);
  /// Hides the system popup, then reports `btnIdx` to the callback.
  void SystemPopupClose(int btnIdx, PopupReturnDelegate returnDelegateFunc);
  void AdsPopupOpen(std::string title, std::string message, std::string leftBtn, std::string rightBtn,
                    PopupReturnDelegate returnDelegateFunc);
  void AdsPopupClose(int btnIdx, PopupReturnDelegate returnDelegateFunc);
  /// `buyML` is the text key of what is bought for `cost` seal stones.
  void SealStonePopupBuyOpen(const std::string& buyML, int cost, PopupReturnDelegate returnDelegateFunc);
  void SealStoneBuyPopupClose(int btnIdx, PopupReturnDelegate returnDelegateFunc);
  void SealStonePopupExchangeOpen(int exchangeItemIdx, SealStoneExchangePopupReturnDelegate returnDelegateFunc);
  void SealStoneExchangePopupClose(int btnIdx, int exchangeItemIdx, int exchangeRatio, int exchangeMulNum,
                                   SealStoneExchangePopupReturnDelegate returnDelegateFunc);
  /// The `Guide` value of the main screen on display.
  int GetCurrentGuideUI() const;

  /// Mutes the master volume unless it already is, stops game time and saves.
  void PauseGame();
  /// Unmutes only what the last pause muted and lets game time run again.
  void ResumeGame();

  /// The daily check, run by the progress load: a new calendar day resets the ad counter and
  /// brings the daily gift 2 seconds later.
  void DateDataUpdate();
  /// The daily gift: 10 seal stones and 20 mana stones.
  void FirstEXEPopupReturnFunc(int btnIdx);
  /// Copies the rare items' bonuses into the record.
  void InitGameData();
  /// Pays the seal-stone drawer's ad.
  void GetSealStoneADReward();

  /// The screen starts dark grey and clears over 4 seconds.
  void FadeInEffect();
  /// The screen goes dark over 2 seconds and clears again over 1 second from 2.5 seconds on.
  void FadeOutInEffect();

  /// The left button saves and quits 1 second later; the others leave the game running.
  void QuitSysPopupReturnFunc(int btnIdx);

  /// Starts the rebirth sequence from a control.
  void ClearGame();
  /// The rebirth's question, with its single button.
  void RebirthSelectPopupOpen();
  /// The centre button lets the warlock cast; nothing else goes on.
  void RebirthAsk(int btnIdx);
  /// The hero's bars fade and it walks into the portal; the reset follows 3 seconds later.
  void CharacterIntoThePortal();
  /// The reset: level 1, attributes 10 each, every unlocked skill at level 1, the derived status
  /// and the hero's skill use, one more rebirth; saved before the rebuild.
  void RebirthStart();
  /// Resumes, fades out and in, rebuilds level 1 behind the dark and brings the bars back.
  void RebirthAfter();

  void DebugText(const std::string& text);
  /// A developer check of the system popup's three buttons.
  void TestSystemPopupOpen();
  void PopupReturnFunc(int btnIdx);

 private:
  /// Today becomes the last day played: the ad counter starts over and the gift is due.
  void NewDay();
  void OpenDailyGiftPopup(bool firstEver = false);
  void OpenQuitPopup();
  void TakeTaggedPopups();
  /// Tweens the hero's bars to `alpha` on game time.
  void FadeHeroBars(float alpha, float seconds);

  bool resumeUnmuteFlag = false;
  // The day's gift is on offer and not yet taken: a popup put in its place hands it back.
  bool dailyGiftPending_ = false;
  bool dailyGiftFirstEver_ = false;
};
