#include "app/play/ScreenFigures.hpp"

#include <nlohmann/json.hpp>

#include "gameflow/GameManager.hpp"
#include "platform/ui/PopupView.hpp"
#include "presentation/UIPanelController.hpp"

void AddScreenFigures(nlohmann::json& report) {
  const GameManager* game = GameManager::instance;
  const UIPanelController* panels = game != nullptr ? game->uIPanelController.Get() : nullptr;
  const engine::PopupView* system = game != nullptr ? game->systemPopup.Get() : nullptr;
  const engine::PopupView* ads = game != nullptr ? game->adsPopup : nullptr;
  report["screen"] = {{"panel", panels != nullptr ? panels->currentPanelIdx : 0},
                      {"systemPopup", system != nullptr && system->isVisible()},
                      {"adsPopup", ads != nullptr && ads->isVisible()}};
}
