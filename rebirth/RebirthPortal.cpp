/*
 * Switches the portal's picture and animation on and off together and passes its opening event to
 * the controller. Show and Hide work through the components cached in Start.
 */
#include "rebirth/RebirthPortal.hpp"

#include "platform/GameObject.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "rebirth/RebirthController.hpp"

void RebirthPortal::Start() {
  animator = gameObject().GetComponent<engine::Animator>();
  spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
  OnAnimationEvent("PortalOpened", [this](const engine::AnimationEvent&) { PortalOpened(); });
  // Comes after the lookups, because Hide skips components that are still null.
  Hide();
}

void RebirthPortal::PortalOpened() {
  if (rebirthController != nullptr) rebirthController->PortalOpened();
}

void RebirthPortal::Show() {
  if (spriteRenderer != nullptr) {
    spriteRenderer->enabled(true);
    // The closing blink fades this alpha, so it is restored for the next showing.
    spriteRenderer->color.a = 1;
  }
  if (animator != nullptr) animator->enabled(true);
}

void RebirthPortal::Hide() {
  if (spriteRenderer != nullptr) spriteRenderer->enabled(false);
  if (animator != nullptr) animator->enabled(false);
}
