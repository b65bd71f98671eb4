/*
 * Picks one of two pictures at random on start, and offers the crash effect and its own removal as
 * separate calls.
 */
#include "gameflow/TruckController.hpp"

#include "platform/Engine.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Image.hpp"

void TruckController::Start() {
  const auto& chosen = GetEngine().random.Range(0, 2) == 1 ? whiteTruckSprite : blueTruckSprite;
  // Either component may be present, so both are tried.
  if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) renderer->sprite = chosen;
  if (auto* image = gameObject().GetComponent<engine::Image>()) image->sprite = chosen;
}

void TruckController::TruckCrash() {
  if (crashEffect != nullptr) crashEffect->SetActive(true);
}

void TruckController::Destroy() { GetEngine().Destroy(&gameObject()); }
