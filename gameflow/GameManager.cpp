/*
 * Holds the game's shared state and passes control between popups, sound, saving and the dungeon.
 * An open call shows a popup and hands the caller's callback to its controller; the matching close
 * call hides it and runs the callback, which carries the flow on. The system popup serves the quit
 * question, the daily gift and the rebirth alike, so its close also puts back a question that
 * another one pushed aside. In a rebirth, CharacterIntoThePortal schedules RebirthStart, which
 * pauses, resets and saves, then calls RebirthAfter to resume and rebuild.
 */
#include "gameflow/GameManager.hpp"

#include <cctype>
#include <ctime>
#include <cstdio>
#include <limits>
#include <optional>

#include "combat/PlayerCharacter.hpp"
#include "gameflow/DungeonManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/RareItemSlot.hpp"
#include "monetization/AdsPopupController.hpp"
#include "monetization/GetSealStoneController.hpp"
#include "persistence/SaveLoadManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/services/Services.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/NoticeLine.hpp"
#include "presentation/SoundManager.hpp"
#include "presentation/UIPanelController.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "rebirth/RebirthController.hpp"

namespace {

namespace chrono = std::chrono;

constexpr int kGiftSealStones = 10;
constexpr int kGiftManaStones = 20;
constexpr float kGiftPopupDelay = 2.0f;
constexpr float kQuitDelay = 1.0f;
constexpr float kFadeInSeconds = 4.0f;
constexpr float kFadeOutSeconds = 2.0f;
// Counted from the start of the fade out, not from its end: after 2 seconds of darkening the
// screen stays dark for another half second.
constexpr float kFadeBackDelay = 2.5f;
constexpr float kFadeBackSeconds = 1.0f;
constexpr float kHeroBarsOutSeconds = 0.5f;
constexpr float kHeroBarsInSeconds = 1.0f;
constexpr float kHeroBarsBackDelay = 3.0f;
constexpr float kTeleportSoundDelay = 2.0f;
constexpr float kRebirthStartDelay = 3.0f;
// Matches kFadeOutSeconds, so the level is rebuilt just as the screen has gone fully dark; a
// shorter delay would show the change.
constexpr float kRebirthRebuildDelay = 2.0f;
constexpr int kRebirthAttribute = 10;

// Looks the hero up by tag on each call instead of keeping a pointer; null when the object or its
// component is absent.
PlayerCharacter* Hero(const engine::Engine& engine) {
  engine::GameObject* object = engine.FindWithTag("Player");
  return object != nullptr ? object->GetComponent<PlayerCharacter>() : nullptr;
}

InventorySlot* FirstInventorySlot(ItemIndex index) {
  return InventoryManager::instance != nullptr ? InventoryManager::instance->FirstStack(ToInt(index)) : nullptr;
}

// Adds nothing when the inventory manager or the item's slot is absent.
void AddToFirstStack(ItemIndex index, int amount) {
  if (InventorySlot* slot = FirstInventorySlot(index)) slot->AddStacks(amount);
}

/// The container of the rare items. Taken by its tag until the inventory manager holds it.
engine::GameObject* RareItemContainer() {
  return InventoryManager::instance != nullptr ? InventoryManager::instance->rareItemUI : nullptr;
}

/// Midnight of a "yyyyMMdd" date; empty for any other text.
std::optional<chrono::local_days> ParseDate(const std::string& text) {
  if (text.size() != 8) return std::nullopt;
  // With eight digits and nothing else, the std::stoi calls below cannot throw. The cast matters
  // because isdigit is undefined for negative char values.
  for (const char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return std::nullopt;
  }
  const int year = std::stoi(text.substr(0, 4));
  const auto month = static_cast<unsigned>(std::stoi(text.substr(4, 2)));
  const auto day = static_cast<unsigned>(std::stoi(text.substr(6, 2)));
  const chrono::year_month_day date{chrono::year{year}, chrono::month{month}, chrono::day{day}};
  // Digits alone do not make a date: "20240230" splits into 2024, 2 and 30, which ok() rejects
  // because February has no 30th.
  if (year < 1 || !date.ok()) return std::nullopt;
  return chrono::local_days{date};
}

// Drops the time of day and pads with zeros, so that ParseDate finds its eight characters again: 5
// March 2024 at 14:30 becomes "20240305".
std::string FormatDate(chrono::local_seconds time) {
  const chrono::year_month_day date{chrono::floor<chrono::days>(time)};
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

// Starts from the alpha the image has at the time and changes nothing else of its colour. Without
// an ease the tween keeps its default one.
void FadeTo(engine::Engine& engine, engine::Image& image, float alpha, float seconds,
            std::optional<engine::Ease> ease = std::nullopt) {
  engine::Image* target = &image;
  engine::Tween& tween =
      engine.Tweens()
          .To<float>([target] { return target->color.a; }, [target](float a) { target->color.a = a; }, alpha, seconds)
          .SetTarget(target, target->AliveToken());
  if (ease) tween.SetEase(*ease);
}

void Save() {
  if (SaveLoadManager::instance != nullptr) SaveLoadManager::instance->SaveData();
}

}  // namespace

GameManager* GameManager::instance = nullptr;

chrono::local_seconds GameManager::SystemLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0, so 124 and 2 stand for March 2024.
  const chrono::year_month_day date{chrono::year{local.tm_year + 1900},
                                    chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                    chrono::day{static_cast<unsigned>(local.tm_mday)}};
  return chrono::local_days{date} + chrono::hours{local.tm_hour} + chrono::minutes{local.tm_min} +
         chrono::seconds{local.tm_sec};
}

void GameManager::Awake() {
  isGameDataLoaded = false;
  // A second copy leaves before it can replace the instance or be kept across scene loads.
  if (instance != nullptr && instance != this) {
    GetEngine().Destroy(&gameObject());
    return;
  }
  instance = this;
  GetEngine().DontDestroyOnLoad(gameObject());
}

void GameManager::Start() {
  TakeTaggedPopups();
}

void GameManager::Update() {
  engine::Engine& engine = GetEngine();
  if (engine.input.BackKeyDown() && engine.Services().Platform().HasBackKey()) OpenQuitPopup();
}

void GameManager::OnDestroy() {
  // A second copy is destroyed too, and its end must not clear the pointer to the one that stays.
  if (instance == this) instance = nullptr;
}

void GameManager::TakeTaggedPopups() {
  const engine::Engine& engine = GetEngine();
  // When no object carries a tag, the references for that popup stay as they were.
  if (engine::GameObject* object = engine.FindWithTag("SystemPopup")) {
    systemPopup = object->GetComponent<engine::PopupView>();
    systemPopupController = object->GetComponent<SystemPopupController>();
  }
  if (engine::GameObject* object = engine.FindWithTag("AdsPopup")) {
    adsPopup = object->GetComponent<engine::PopupView>();
    adsPopupController = object->GetComponent<AdsPopupController>();
  }
  if (engine::GameObject* object = engine.FindWithTag("SealStonePopup")) {
    sealStonePopup = object->GetComponent<engine::PopupView>();
    sealStonePopupController = object->GetComponent<SealStonePopupController>();
  }
}

void GameManager::SystemPopupOpen(PopupType popupType, PopupIcon popupIcon, const std::string& title,
                                  const std::string& message, const std::optional<std::string>& leftBtn,
                                  const std::optional<std::string>& centerBtn,
                                  const std::optional<std::string>& rightBtn, PopupReturnDelegate returnDelegateFunc) {
  if (engine::PopupView* view = systemPopup.Get()) view->Show();
  if (SystemPopupController* controller = systemPopupController.Get()) {
    controller->PopupOpen(popupType, popupIcon, title, message, leftBtn, centerBtn, rightBtn,
                          std::move(returnDelegateFunc));
  }
}

// The close operations take the callback by value: it may open the next popup, which replaces the
// stored one.
void GameManager::SystemPopupClose(int btnIdx, PopupReturnDelegate returnDelegateFunc) {
  engine::PopupView* view = systemPopup.Get();
  // Hidden before the callback runs, because the callback may open the next popup in this same
  // view, and hiding afterwards would close that one.
  if (view != nullptr) view->Hide();
  if (returnDelegateFunc) returnDelegateFunc(btnIdx);
  // Another popup (the back key's quit question) may have taken the place of the rebirth's
  // question; without it the run would wait forever on a field with no enemies.
  if ((view == nullptr || !view->isVisible()) && rebirthController != nullptr &&
      rebirthController->IsAwaitingAnswer()) {
    // The rebirth goes before the gift; a gift still pending is offered again at a later close.
    RebirthSelectPopupOpen();
  } else if ((view == nullptr || !view->isVisible()) && dailyGiftPending_) {
    // Say the back key's question replaced the gift and was answered with no: the flag is still
    // set, so the gift returns with the greeting it had. Taking the gift clears the flag inside
    // the callback, so it does not reopen.
    OpenDailyGiftPopup(dailyGiftFirstEver_);
  }
}

void GameManager::AdsPopupOpen(std::string title, std::string message, std::string leftBtn, std::string rightBtn,
                               PopupReturnDelegate returnDelegateFunc) {
  if (adsPopup != nullptr) adsPopup->Show();
  if (adsPopupController != nullptr) {
    adsPopupController->PopupOpen(std::move(title), std::move(message), std::move(leftBtn), std::move(rightBtn),
                                  std::move(returnDelegateFunc));
  }
}

void GameManager::AdsPopupClose(int btnIdx, PopupReturnDelegate returnDelegateFunc) {
  if (adsPopup != nullptr) adsPopup->Hide();
  if (returnDelegateFunc) returnDelegateFunc(btnIdx);
}

void GameManager::SealStonePopupBuyOpen(const std::string& buyML, int cost, PopupReturnDelegate returnDelegateFunc) {
  if (engine::PopupView* view = sealStonePopup.Get()) view->Show();
  if (SealStonePopupController* controller = sealStonePopupController.Get()) {
    controller->BuyPopupOpen(buyML, cost, std::move(returnDelegateFunc));
  }
}

void GameManager::SealStoneBuyPopupClose(int btnIdx, PopupReturnDelegate returnDelegateFunc) {
  if (engine::PopupView* view = sealStonePopup.Get()) view->Hide();
  if (returnDelegateFunc) returnDelegateFunc(btnIdx);
}

void GameManager::SealStonePopupExchangeOpen(int exchangeItemIdx,
                                             SealStoneExchangePopupReturnDelegate returnDelegateFunc) {
  if (engine::PopupView* view = sealStonePopup.Get()) view->Show();
  if (SealStonePopupController* controller = sealStonePopupController.Get()) {
    controller->ExchangePopupOpen(exchangeItemIdx, std::move(returnDelegateFunc));
  }
}

// The item, ratio and multiplier go to the callback unchanged; no inventory is touched here.
void GameManager::SealStoneExchangePopupClose(int btnIdx, int exchangeItemIdx, int exchangeRatio, int exchangeMulNum,
                                              SealStoneExchangePopupReturnDelegate returnDelegateFunc) {
  if (engine::PopupView* view = sealStonePopup.Get()) view->Hide();
  if (returnDelegateFunc) returnDelegateFunc(btnIdx, exchangeItemIdx, exchangeRatio, exchangeMulNum);
}

int GameManager::GetCurrentGuideUI() const {
  const UIPanelController* panels = uIPanelController.Get();
  if (panels == nullptr) return ToInt(Guide::Default);
  // Guide values of the panels run one above the panel index, so panel 0 gives 1. Default is the
  // answer while there is no panel switcher.
  return panels->currentPanelIdx + 1;
}

void GameManager::PauseGame() {
  resumeUnmuteFlag = false;
  // If the player had already muted the sound, the flag stays false and ResumeGame leaves the
  // sound off.
  if (SoundManager::instance != nullptr && !SoundManager::instance->masterIsMute) {
    SoundManager::instance->MasterVolumeMute();
    resumeUnmuteFlag = true;
  }
  GetEngine().time.timeScale = 0;
  isPaused = true;
  // After the mute, so that the save keeps the muted state.
  Save();
}

void GameManager::ResumeGame() {
  if (resumeUnmuteFlag && SoundManager::instance != nullptr) SoundManager::instance->MasterVolumeUnMute();
  GetEngine().time.timeScale = 1;
  isPaused = false;
}

void GameManager::DateDataUpdate() {
  gameData.isFirstExe = false;
  // Read before NewDay writes today's date, after which a first start could no longer be told from
  // a later one.
  const bool firstEver = gameData.LastExeDate.empty();
  if (gameData.LastExeDate.empty()) {
    NewDay();
  } else if (const std::optional<chrono::local_days> last = ParseDate(gameData.LastExeDate)) {
    // Truncated toward zero, so a clock set back (a date still to come) never counts as a new day.
    if (chrono::duration_cast<chrono::days>(localClock() - *last).count() >= 1) NewDay();
  } else {
    engine::Log::Warning("LastExeDate \"" + gameData.LastExeDate + "\" is not a " + DATE_FORMAT +
                         " date; today counts as a new day");
    // This also replaces the unreadable text with a valid date, so the next check can parse it.
    NewDay();
  }
  if (gameData.isFirstExe) {
    GetEngine().scheduler.DelayedCall(kGiftPopupDelay, [this, firstEver] { OpenDailyGiftPopup(firstEver); }, this, true);
  }
}

void GameManager::NewDay() {
  // Taken from the same clock as the check, so a second check on the same day finds less than one
  // day and gives no second gift. The record is only changed in memory here; saving is left to
  // others.
  gameData.LastExeDate = FormatDate(localClock());
  gameData.TodayWatchADNumberth(1);
  gameData.isFirstExe = true;
}

void GameManager::OpenDailyGiftPopup(bool firstEver) {
  // Set before the popup opens, so that SystemPopupClose can bring the gift back if another popup
  // takes its place.
  dailyGiftPending_ = true;
  dailyGiftFirstEver_ = firstEver;
  // A first start greets as one; both name what the gift holds.
  SystemPopupOpen(PopupType::FirstEXE, PopupIcon::Information, "syspop_title_firstexe",
                  firstEver ? "gift_message_first_start" : "gift_message_new_day",
                  std::nullopt, "syspop_select_firstexe_ok", std::nullopt,
                  [this](int btnIdx) { FirstEXEPopupReturnFunc(btnIdx); });
}

// The button index is ignored, since any answer takes the gift. Also called directly by the quit,
// without the popup being closed.
void GameManager::FirstEXEPopupReturnFunc(int /*btnIdx*/) {
  // Cleared first, because SystemPopupClose looks at it right after this callback; left set, it
  // would offer the gift again and pay it twice.
  dailyGiftPending_ = false;
  AddToFirstStack(ItemIndex::SealStone, kGiftSealStones);
  AddToFirstStack(ItemIndex::ManaStone, kGiftManaStones);
  NoticeLine::Post(*this, "notice_gift", NoticeLine::Kind::Gain);
  if (SoundManager::instance != nullptr) SoundManager::instance->Play("Click 3", SoundType::SFX);
}

void GameManager::InitGameData() {
  const engine::GameObject* rareItems = RareItemContainer();
  if (rareItems == nullptr) return;
  for (const RareItemSlot* slot : rareItems->GetComponentsInChildren<RareItemSlot>(true)) {
    const float value = slot->RareItemValue();
    // The values are assigned, not added, so running this again does not pile the bonuses up. A
    // bonus whose slot is not found keeps its former value in the record.
    switch (static_cast<RareItemIndex>(slot->rareItemSlotIdx)) {
      case RareItemIndex::RingOfRegeneration: gameData.AdditionalManaRegen = value; break;
      case RareItemIndex::RingOfWind: gameData.AdditionalAttackSpeed = value; break;
      case RareItemIndex::EvasionCloak: gameData.DodgeRate = value; break;
      case RareItemIndex::LuckyPendant: gameData.AdditionalRareItemDropRate = value; break;
      case RareItemIndex::LuckyCharm: gameData.AdditionalItemDropRate = value; break;
      default: break;
    }
  }
}

void GameManager::GetSealStoneADReward() {
  GetSealStoneController* drawer = getSealStoneController.Get();
  // A missing drawer or an amount of zero or less pays nothing and posts no notice, only the
  // error.
  if (drawer == nullptr || drawer->rewardSealStoneCnt <= 0) {
    engine::Log::Error("보상으로 줘야하는 값이 잘못되었다");
    return;
  }
  AddToFirstStack(ItemIndex::SealStone, drawer->rewardSealStoneCnt);
  NoticeLine::Post(*this, "notice_gain_seal_stones", NoticeLine::Kind::Gain, std::to_string(drawer->rewardSealStoneCnt));
  drawer->UpdateUI();
}

void GameManager::FadeInEffect() {
  if (fadeEffectImg == nullptr) return;
  // Made opaque at once, so the scene is covered from the start. The grey stays for later fades,
  // which move only the alpha.
  fadeEffectImg->color = engine::Color::FromBytes(19, 19, 19, 255);
  FadeTo(GetEngine(), *fadeEffectImg, 0.0f, kFadeInSeconds);
}

void GameManager::FadeOutInEffect() {
  if (fadeEffectImg == nullptr) return;
  FadeTo(GetEngine(), *fadeEffectImg, 1.0f, kFadeOutSeconds, engine::Ease::InOutBounce);
  // The image may be gone when the delayed call runs, so it is held weakly and checked again
  // there.
  engine::WeakRef<engine::Image> image = fadeEffectImg;
  GetEngine().scheduler.DelayedCall(
      kFadeBackDelay,
      [this, image] {
        if (engine::Image* target = image.Get()) {
          FadeTo(GetEngine(), *target, 0.0f, kFadeBackSeconds, engine::Ease::InOutBounce);
        }
      },
      this, true);
}

void GameManager::OpenQuitPopup() {
  SystemPopupOpen(PopupType::None, PopupIcon::Question, "syspop_title_quit", "syspop_message_quit",
                  "syspop_select_quit_yes", std::nullopt, "syspop_select_quit_no",
                  [this](int btnIdx) { QuitSysPopupReturnFunc(btnIdx); });
}

void GameManager::QuitSysPopupReturnFunc(int btnIdx) {
  if (btnIdx != SystemPopupController::LEFT_BUTTON) return;
  // Quitting over the day's gift takes it, so the quit's save keeps it.
  if (dailyGiftPending_) FirstEXEPopupReturnFunc(SystemPopupController::CENTER_BUTTON);
  Save();
  // Real time: the quit question may come while the game is paused.
  GetEngine().scheduler.DelayedCall(kQuitDelay, [this] { GetEngine().Services().AppQuit().Quit(); }, this, true);
}

// Only sets the controller going; the progress is not reset until RebirthStart runs.
void GameManager::ClearGame() {
  if (rebirthController != nullptr) rebirthController->RebirthAnimationStart();
}

void GameManager::RebirthSelectPopupOpen() {
  SystemPopupOpen(PopupType::Rebirth, PopupIcon::Skull, "syspop_title_rebirth", "syspop_message_rebirth",
                  std::nullopt, "syspop_select_rebirth_ok", std::nullopt, [this](int btnIdx) { RebirthAsk(btnIdx); });
}

void GameManager::RebirthAsk(int btnIdx) {
  if (btnIdx == SystemPopupController::CENTER_BUTTON && rebirthController != nullptr) {
    rebirthController->WarlockSpellStart();
  }
}

// Counted from this call, the bars are gone after 0.5 seconds, the teleport sounds at 2 and the
// reset comes at 3.
void GameManager::CharacterIntoThePortal() {
  FadeHeroBars(0.0f, kHeroBarsOutSeconds);
  if (PlayerCharacter* hero = Hero(GetEngine())) hero->SetCharacterState(CharacterState::IntoThePortal);
  GetEngine().scheduler.DelayedCall(
      kTeleportSoundDelay,
      [] {
        if (SoundManager::instance != nullptr) SoundManager::instance->Play("Teleport 20", SoundType::SFX);
      },
      this, true);
  Invoke("RebirthStart", kRebirthStartDelay, [this] { RebirthStart(); });
}

void GameManager::RebirthStart() {
  DungeonManager* dungeon = DungeonManager::instance;
  if (dungeon != nullptr) dungeon->BackGroundMovingStop();
  // Stops game time for the whole reset; RebirthAfter starts it again. Pausing also saves, here
  // still with the old record apart from what the mute changed, so the later save is the one that
  // keeps the rebirth.
  PauseGame();
  // Stops at the largest value, because going past it would overflow a signed integer.
  if (gameData.RebirthCount < std::numeric_limits<int32_t>::max()) gameData.RebirthCount += 1;
  // Written directly as well, so the record returns to level 1 even when there is no dungeon
  // manager to mirror it.
  gameData.DungeonLevel = 1;
  if (dungeon != nullptr) dungeon->DungeonLevel(1);
  if (PlayerStatusManager* status = PlayerStatusManager::instance) {
    status->SetStrength(kRebirthAttribute);
    status->SetDexterity(kRebirthAttribute);
    status->SetIntelligence(kRebirthAttribute);
    // Comes after the three attributes, so that the status is worked out from the new values.
    status->InitPlayerStatus();
    if (const engine::IntDictionary* skills = status->GetPlayerSkill()) {
      // Every unlocked skill starts over at level 1 and stays unlocked.
      engine::IntDictionary reset = *skills;
      // Walks the original while writing to the copy, so the dictionary being iterated is not
      // changed. Skills at levels 7 and 3 both end at 1, and no key is added or lost.
      for (const auto& [skill, level] : *skills) reset.Set(skill, 1);
      status->SetPlayerSkill(std::move(reset));
    }
  }
  if (PlayerCharacter* hero = Hero(GetEngine())) {
    hero->SkillEnd();
    hero->InitUseSkill();
  }
  // Before the rebuild, so that the rebirth is kept even if the app stops now.
  Save();
  RebirthAfter();
}

void GameManager::RebirthAfter() {
  // Must come first: the bars' tween runs on game time and would stand still while the time scale
  // is 0.
  ResumeGame();
  FadeOutInEffect();
  GetEngine().scheduler.DelayedCall(
      kRebirthRebuildDelay,
      [] {
        if (DungeonManager::instance != nullptr) DungeonManager::instance->ResetDungen();
      },
      this, true);
  // The screen clears from 2.5 to 3.5 seconds, so the bars start to return halfway through, over
  // the rebuilt level.
  GetEngine().scheduler.DelayedCall(kHeroBarsBackDelay, [this] { FadeHeroBars(1.0f, kHeroBarsInSeconds); }, this,
                                    true);
}

void GameManager::FadeHeroBars(float alpha, float seconds) {
  engine::CanvasGroup* group = healthBarCanvasGroup.Get();
  if (group == nullptr) return;
  GetEngine()
      .Tweens()
      .To<float>([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, seconds)
      .SetTarget(group, group->AliveToken());
}

void GameManager::DebugText(const std::string& text) {
  if (engine::Text* label = debugText.Get()) label->text = text;
}

void GameManager::TestSystemPopupOpen() {
  SystemPopupOpen(PopupType::None, PopupIcon::Question, "syspop_title", "syspop_message", "syspop_select_left",
                  std::nullopt, "syspop_select_right", [this](int btnIdx) { PopupReturnFunc(btnIdx); });
}

// Only logs the answer: 0 is the left button and 2 the right. The test popup has no centre button,
// so 1 is not expected from it.
void GameManager::PopupReturnFunc(int btnIdx) {
  switch (btnIdx) {
    case 0: engine::Log::Info("콜백으로 0을 받음: 왼쪽을 선택하다니 당신은 왼쪽을 좋아하는군요?"); break;
    case 1: engine::Log::Info("콜백으로 1을 받음:이건 안나옴... 어케했냐?"); break;
    case 2: engine::Log::Info("콜백으로 2을 받음: 오른쪽을 선택하다니 당신은 오른쪽을 좋아하는군요?"); break;
    default: break;
  }
}
