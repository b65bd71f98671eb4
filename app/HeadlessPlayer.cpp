/*
 * Answers popups in place of a person: Start hands the local video provider its scripted result,
 * then each Update looks at the system popup and the ads popup and presses a button where one is
 * due. Both must be visible and no longer animating first. No answer is remembered, so a popup
 * still settled on the next frame is answered again.
 */
#include "app/HeadlessPlayer.hpp"

#include <optional>

#include "gameflow/GameManager.hpp"
#include "monetization/AdsPopupController.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/services/LocalRewardedVideo.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/PopupView.hpp"
#include "presentation/SystemPopupController.hpp"

namespace {

bool Shown(const engine::WeakRef<engine::Button>& button) {
  return button && button->gameObject().activeSelf();
}

bool Settled(const engine::PopupView* view) { return view != nullptr && view->isVisible() && !view->IsAnimating(); }

std::optional<engine::ShowOutcome> Outcome(DeathAnswer answer) {
  switch (answer) {
    case DeathAnswer::AdFinished: return engine::ShowOutcome::Finished;
    case DeathAnswer::AdSkipped: return engine::ShowOutcome::Skipped;
    case DeathAnswer::AdFailed: return engine::ShowOutcome::Failed;
    case DeathAnswer::Decline: break;
  }
  // Decline starts no video, so it has no outcome; Start tests for it before calling this.
  return std::nullopt;
}

}  // namespace

void HeadlessPlayer::Start() {
  auto* local = dynamic_cast<engine::LocalRewardedVideo*>(&GetEngine().Services().RewardedVideo());
  // With another provider the cast yields null and nothing is scripted.
  if (local != nullptr && onDeath != DeathAnswer::Decline) local->ScriptOutcome(Outcome(onDeath));
}

void HeadlessPlayer::Update() {
  const GameManager* game = GameManager::instance;
  if (game == nullptr) return;
  AnswerSystemPopup(*game);
  AnswerAdsPopup(*game);
}

void HeadlessPlayer::AnswerSystemPopup(const GameManager& game) {
  SystemPopupController* popup = game.systemPopupController.Get();
  if (!Settled(game.systemPopup.Get()) || popup == nullptr) return;
  // A popup that also shows a left or right button is left open.
  if (Shown(popup->centerButton) && !Shown(popup->leftButton) && !Shown(popup->rightButton)) {
    popup->PopupBtnClick(1);
  }
}

// The watch button waits, as a player would, until a video is ready.
void HeadlessPlayer::AnswerAdsPopup(const GameManager& game) {
  AdsPopupController* popup = game.adsPopupController;
  if (!Settled(game.adsPopup) || popup == nullptr) return;
  if (onDeath == DeathAnswer::Decline) {
    popup->PopupBtnClick(0);
    return;
  }
  engine::Button* watch = popup->rightButton.Get();
  // While interactable is false nothing is pressed, and the next frame tries again.
  if (watch != nullptr && watch->interactable) watch->onClick.Invoke();
}
