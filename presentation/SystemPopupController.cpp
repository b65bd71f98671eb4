/*
 * Refills one shared popup for each message and hands the pressed button on to GameManager.
 * PopupOpen has to undo what the previous opening left behind, such as the gift image and its
 * tweens, before it sets the new content. Texts are set by key first; the rebirth popup then edits
 * the resulting text in place. The caller's callback is kept until a button is pressed or the next
 * opening replaces it.
 */
#include "presentation/SystemPopupController.hpp"

#include <cstdint>
#include <cstdlib>

#include "gameflow/GameManager.hpp"
#include "platform/Math.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/tween/TweenShortcuts.hpp"
#include "presentation/LocalizationManager.hpp"

namespace {

constexpr float kGiftGrownScale = 1.5f;
constexpr float kGiftStepSeconds = 1.0f;
constexpr float kGiftFadeSeconds = 2.0f;

std::string EnglishOrdinal(int number) {
  static constexpr const char* kSuffixes[] = {"th", "st", "nd", "rd"};
  const int lastDigit = std::abs(number % 10);
  const bool teen = std::abs(number % 100) >= 11 && std::abs(number % 100) <= 13;
  // Numbers ending in 11 to 13 take "th" despite their last digit: 21 gives "21st", but 111 gives
  // "111th" because 111 % 100 is 11. Digits above 3 are caught before the four-entry table is
  // indexed.
  return std::to_string(number) + (teen || lastDigit > 3 ? "th" : kSuffixes[lastDigit]);
}

void ReplaceAll(std::string& text, char mark, const std::string& with) {
  // The search resumes behind the inserted text. Replacing '#' with "#", as RebirthOrdinal asks
  // for an unknown language, would otherwise never end.
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size())) {
    text.replace(at, 1, with);
  }
}

}  // namespace

std::string SystemPopupController::RebirthOrdinal(int rebirthNumber, Language language) {
  switch (language) {
    case Language::English:
      return EnglishOrdinal(rebirthNumber);
    case Language::Korean:
      return std::to_string(rebirthNumber);
  }
  return "#";
}

void SystemPopupController::PopupOpen(PopupType popupType, PopupIcon popupIcon, const std::string& title,
                                      const std::string& message, const std::optional<std::string>& leftBtn,
                                      const std::optional<std::string>& centerBtn,
                                      const std::optional<std::string>& rightBtn,
                                      PopupReturnDelegate returnDelegateFunc) {
  ShowIcon(popupIcon);
  if (LocalizedText* text = titleLT.Get()) text->ChangeTextKey(title);
  if (engine::Image* gift = sealStoneImg.Get()) {
    // A gift animation still running from an earlier opening would bring the image back.
    engine::DOKill(gift->gameObject());
    GetEngine().Tweens().KillTarget(gift);
    // Other popup types leave the image invisible at this value, and the gift popup fades in from
    // it.
    gift->color.a = 0;
  }
  if (LocalizedText* text = messageLT.Get()) text->ChangeTextKey(message);

  if (popupType == PopupType::FirstEXE) {
    if (engine::Image* gift = sealStoneImg.Get()) PlayGiftAnimation(*gift);
  } else if (popupType == PopupType::Rebirth) {
    // Must follow the message's ChangeTextKey above, which supplies the text holding the '#'.
    ShowRebirthNumber();
  }

  SetButton(leftButton.Get(), selectLeftLT.Get(), leftBtn);
  SetButton(centerButton.Get(), selectCenterLT.Get(), centerBtn);
  SetButton(rightButton.Get(), selectRightLT.Get(), rightBtn);

  // A missing callback is logged, yet the popup still opens and the empty one replaces the earlier
  // callback.
  if (!returnDelegateFunc) engine::Log::Error("델리게이트 함수가 전달되지 않았음");
  delegateFunc = std::move(returnDelegateFunc);
}

void SystemPopupController::PopupBtnClick(int btnIdx) {
  if (GameManager::instance != nullptr) GameManager::instance->SystemPopupClose(btnIdx, delegateFunc);
}

void SystemPopupController::ShowIcon(PopupIcon popupIcon) {
  engine::Image* image = icon.Get();
  const size_t index = static_cast<size_t>(ToInt(popupIcon));
  // A negative icon value turns into a huge index through the cast, so the one bound check covers
  // both ends; an icon out of range keeps the previous sprite.
  if (image != nullptr && index < iconSpriteArr.size()) image->sprite = iconSpriteArr[index];
}

// Grows the image to 1.5 times its size in the first second and shrinks it back in the next, while
// the fade to full opacity runs across both seconds. The fade's lambdas hold a raw pointer, so the
// tween is also given the image's alive token. The image is its target, which is how PopupOpen
// finds it to stop it.
void SystemPopupController::PlayGiftAnimation(engine::Image& image) {
  engine::GameObject& object = image.gameObject();
  engine::DOScale(object, kGiftGrownScale, kGiftStepSeconds);
  engine::DOScale(object, 1.0f, kGiftStepSeconds).SetDelay(kGiftStepSeconds);
  engine::Image* target = &image;
  GetEngine()
      .Tweens()
      .To<float>([target] { return target->color.a; }, [target](float alpha) { target->color.a = alpha; }, 1.0f,
                 kGiftFadeSeconds)
      .SetTarget(target, target->AliveToken());
}

void SystemPopupController::ShowRebirthNumber() {
  LocalizedText* message = messageLT.Get();
  engine::Text* text = message != nullptr ? message->textElement.Get() : nullptr;
  if (text == nullptr || GameManager::instance == nullptr) return;
  const Language language =
      LocalizationManager::instance != nullptr ? LocalizationManager::instance->selectedLanguage : Language::English;
  // The count holds finished rebirths and the message names the coming one, so 0 shows as "1st".
  // Adding in 64 bits and saturating keeps the largest int from overflowing.
  ReplaceAll(text->text, '#', RebirthOrdinal(engine::math::SaturatingCast<int>(int64_t{GameManager::instance->gameData.RebirthCount} + 1), language));
}

void SystemPopupController::SetButton(engine::Button* button, LocalizedText* caption,
                                      const std::optional<std::string>& key) {
  // Whether a key was passed decides visibility; a hidden button keeps its old caption.
  if (button != nullptr) button->gameObject().SetActive(key.has_value());
  if (key && caption != nullptr) caption->ChangeTextKey(*key);
}
