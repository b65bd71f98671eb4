/*
 * Runs the rebirth as a chain of delayed calls, with `phase` deciding which outside calls may move
 * it on. The start leads by timer to the question, then the chain waits for WarlockSpellStart.
 * After that it waits again, for the portal animation to report through PortalOpened. From there
 * timers carry it to RebirthObjectTurnOff, which returns the phase to Idle.
 */
#include "rebirth/RebirthController.hpp"

#include <string>

#include "gameflow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/TweenShortcuts.hpp"
#include "presentation/SoundManager.hpp"
#include "rebirth/RebirthPortal.hpp"
#include "rebirth/RebirthWarlock.hpp"

namespace {

constexpr const char* kFootstepPrefix = "Heavy (Running)  Dirt footsteps ";
constexpr int kFootstepVariants = 5;

// Five loops of 0.2 seconds last 1 second, the same as TURN_OFF_DELAY, so changing one of these
// constants means checking the others. The alpha this leaves behind does not matter later, because
// Show sets it back to 1.
void Blink(engine::SpriteRenderer* renderer) {
  if (renderer == nullptr) return;
  engine::DOFade(*renderer, RebirthController::BLINK_ALPHA, RebirthController::BLINK_SECONDS)
      .SetLoops(RebirthController::BLINK_LOOPS, engine::LoopType::Yoyo)
      .SetEase(engine::Ease::Flash);
}

void StopTweens(engine::SpriteRenderer* renderer) {
  if (renderer != nullptr) engine::DOKill(*renderer);
}

}  // namespace

void RebirthController::RebirthAnimationStart() {
  if (phase != Phase::Idle) {
    engine::Log::Warning("The rebirth is already under way; the second start is ignored.");
    return;
  }
  // Set before anything is scheduled, so a repeated start cannot queue a second set of footsteps
  // and a second popup.
  phase = Phase::WarlockEntering;
  if (rebirthWarlock != nullptr) {
    rebirthWarlock->Show();
    if (engine::Animator* animator = rebirthWarlock->GetAnimator()) animator->SetTrigger("Enter");
  }
  engine::Scheduler& scheduler = GetEngine().scheduler;
  // The last footstep falls at 2 seconds, one second before the popup opens.
  for (const float at : FOOTSTEP_TIMES) scheduler.DelayedCall(at, [this] { PlayFootstep(); }, this, true);
  Invoke("RebirthPopupOpenCall", POPUP_DELAY, [this] { RebirthPopupOpenCall(); });
}

void RebirthController::RebirthPopupOpenCall() {
  // The phase changes first, so code run by the popup call already sees IsAwaitingAnswer return
  // true.
  phase = Phase::AwaitingAnswer;
  if (GameManager::instance != nullptr) GameManager::instance->RebirthSelectPopupOpen();
}

void RebirthController::WarlockSpellStart() {
  if (phase == Phase::Spell || phase == Phase::IntoThePortal || phase == Phase::Closing) {
    engine::Log::Warning("The rebirth was answered already; the second answer is ignored.");
    return;
  }
  phase = Phase::Spell;
  if (rebirthWarlock != nullptr) rebirthWarlock->StartSpell();
  // The portal and its sound share a delay of half a second but have separate constants, so a
  // change to one should be matched in the other.
  Invoke("OpenPortalStart", PORTAL_DELAY, [this] { OpenPortalStart(); });
  GetEngine().scheduler.DelayedCall(SPELL_SOUND_DELAY, [this] { Play("Spawn 6"); }, this, true);
}

void RebirthController::OpenPortalStart() {
  if (rebirthPortal == nullptr) return;
  rebirthPortal->Show();
  if (engine::Animator* animator = rebirthPortal->GetAnimator()) animator->SetTrigger("Enter");
}

void RebirthController::PortalOpened() {
  // Only the opening after the spell leads on; the hero steps in once.
  if (phase != Phase::Spell) return;
  // Moves on before the delay starts, so another opening event within that half second fails the
  // check above. From here to Idle takes 0.5 + 3.5 + 1.0 = 5 seconds.
  phase = Phase::IntoThePortal;
  if (rebirthWarlock != nullptr) rebirthWarlock->StopSpell();
  Invoke("CharacterIntoThePortal", INTO_PORTAL_DELAY, [this] { CharacterIntoThePortal(); });
}

void RebirthController::CharacterIntoThePortal() {
  if (GameManager::instance != nullptr) GameManager::instance->CharacterIntoThePortal();
  GetEngine().scheduler.DelayedCall(ANIMATION_END_DELAY, [this] { RebirthAnimationEnd(); }, this, true);
}

// The portal's closing animation and the blinking of both figures run together until the turn-off.
void RebirthController::RebirthAnimationEnd() {
  phase = Phase::Closing;
  if (rebirthPortal != nullptr) {
    if (engine::Animator* animator = rebirthPortal->GetAnimator()) animator->SetTrigger("PortalClose");
    Blink(rebirthPortal->GetSpriteRenderer());
  }
  if (rebirthWarlock != nullptr) Blink(rebirthWarlock->GetSpriteRenderer());
  GetEngine().scheduler.DelayedCall(TURN_OFF_DELAY, [this] { RebirthObjectTurnOff(); }, this, true);
}

void RebirthController::RebirthObjectTurnOff() {
  if (rebirthWarlock != nullptr) {
    // The blink lasts as long as the delay before this call, so it may still be running; it is
    // stopped before the figure is hidden.
    StopTweens(rebirthWarlock->GetSpriteRenderer());
    rebirthWarlock->Hide();
  }
  if (rebirthPortal != nullptr) {
    StopTweens(rebirthPortal->GetSpriteRenderer());
    rebirthPortal->Hide();
  }
  // Comes last, so a new rebirth is refused until both figures are hidden.
  phase = Phase::Idle;
}

void RebirthController::PlayFootstep() {
  // The prefix ends in a space, so variant 3 gives a clip name ending in "footsteps 3".
  Play(kFootstepPrefix + std::to_string(GetEngine().random.Range(1, kFootstepVariants + 1)));
}

void RebirthController::Play(const std::string& clipName) {
  if (SoundManager::instance != nullptr) SoundManager::instance->Play(clipName, SoundType::SFX);
}
