#pragma once
#include <string>

#include "platform/Component.hpp"

class RebirthPortal;
class RebirthWarlock;

/// Stages the rebirth after the last level: the warlock walks in, the single-button question, the
/// warlock's spell opens the portal, the hero steps in, and the figures blink away while the
/// game manager resets the run behind the fade.
class RebirthController : public engine::Component {
 public:
  /// Where the staging is; it runs once at a time.
  enum class Phase { Idle, WarlockEntering, AwaitingAnswer, Spell, IntoThePortal, Closing };

  /// The two figures, set in the scene; either may be missing (nothing is shown for it).
  RebirthWarlock* rebirthWarlock = nullptr;
  RebirthPortal* rebirthPortal = nullptr;

  static constexpr float POPUP_DELAY = 3.0f;
  static constexpr float FOOTSTEP_TIMES[] = {0.5f, 1.0f, 1.5f, 2.0f};
  static constexpr float PORTAL_DELAY = 0.5f;
  static constexpr float SPELL_SOUND_DELAY = 0.5f;
  static constexpr float INTO_PORTAL_DELAY = 0.5f;
  static constexpr float ANIMATION_END_DELAY = 3.5f;
  static constexpr float TURN_OFF_DELAY = 1.0f;
  static constexpr float BLINK_ALPHA = 0.3f;
  static constexpr float BLINK_SECONDS = 0.2f;
  static constexpr int BLINK_LOOPS = 5;

  /// The last level's clear: the warlock walks in, the question comes 3 seconds later. Ignored
  /// while a rebirth is already under way.
  void RebirthAnimationStart();
  void RebirthPopupOpenCall();
  /// The answer: the warlock casts and the portal opens. Refused once the spell has begun, so a
  /// second answer can never reset the run twice.
  void WarlockSpellStart();
  void OpenPortalStart();
  /// From the portal's opening animation, when it stands open.
  void PortalOpened();
  void CharacterIntoThePortal();
  void RebirthAnimationEnd();
  void RebirthObjectTurnOff();

  Phase CurrentPhase() const { return phase; }
  /// The question is on screen (or was pushed aside by another popup) and has no answer yet.
  bool IsAwaitingAnswer() const { return phase == Phase::AwaitingAnswer; }

 private:
  void PlayFootstep();
  void Play(const std::string& clipName);

  Phase phase = Phase::Idle;
};
