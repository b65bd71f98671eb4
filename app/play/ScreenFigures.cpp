/*
 * Reads what is on screen through the game manager and writes it under one key of the report. Each
 * lookup depends on the pointer before it, so without a game manager the report still gets its
 * "screen" entry, with panel 0 and both popups closed.
 */
#include "app/play/ScreenFigures.hpp"

#include <nlohmann/json.hpp>

#include "gameflow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/PopupView.hpp"
#include "presentation/NoticeLine.hpp"
#include "presentation/UIPanelController.hpp"

void AddScreenFigures(nlohmann::json& report) {
  const GameManager* game = GameManager::instance;
  const UIPanelController* panels = game != nullptr ? game->uIPanelController.Get() : nullptr;
  const engine::PopupView* system = game != nullptr ? game->systemPopup.Get() : nullptr;
  const engine::PopupView* ads = game != nullptr ? game->adsPopup : nullptr;
  const engine::GameObject* holder = game != nullptr ? game->GetEngine().FindWithTag(NoticeLine::TAG) : nullptr;
  const NoticeLine* notice = holder != nullptr ? holder->GetComponent<NoticeLine>() : nullptr;
  report["screen"] = {{"panel", panels != nullptr ? panels->currentPanelIdx : 0},
                      {"systemPopup", system != nullptr && system->isVisible()},
                      {"adsPopup", ads != nullptr && ads->isVisible()}};
  // Only while one shows, so a quiet run's report keeps its old shape.
  if (notice != nullptr && !notice->ShownKey().empty()) {
    // These keys extend the object assigned above, so that assignment has to come first; made
    // afterwards, it would replace the whole object and drop them.
    report["screen"]["notice"] = notice->Shown();
    report["screen"]["noticeKey"] = notice->ShownKey();
  }
}
