/*
 * Switches the warlock's picture and animation on and off together and holds the casting state as
 * an animator flag. The components come from Start, and without an animator the spell calls do
 * nothing.
 */
#include "rebirth/RebirthWarlock.hpp"

#include "platform/GameObject.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"

void RebirthWarlock::Start() {
  animator = gameObject().GetComponent<engine::Animator>();
  spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
  Hide();
}

// The flag stays set until StopSpell clears it, which the controller does once the portal has
// opened.
void RebirthWarlock::StartSpell() {
  if (animator != nullptr) animator->SetBool("Spell", true);
}

void RebirthWarlock::StopSpell() {
  if (animator != nullptr) animator->SetBool("Spell", false);
}

void RebirthWarlock::Show() {
  if (spriteRenderer != nullptr) {
    spriteRenderer->enabled(true);
    spriteRenderer->color.a = 1;
  }
  if (animator != nullptr) animator->enabled(true);
}

void RebirthWarlock::Hide() {
  if (spriteRenderer != nullptr) spriteRenderer->enabled(false);
  if (animator != nullptr) animator->enabled(false);
}
