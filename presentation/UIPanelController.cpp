/*
 * Keeps one of the four screens visible and its tab marked. Start and the tab buttons both go
 * through SwitchPanel, which first puts all tabs and screens into the idle, hidden state and then
 * turns the chosen pair on, so the previous panel needs no special handling. The chosen index also
 * decides whether the mixer is cleared or the inventory slots are set up. Missing screens, tabs
 * and child objects are skipped.
 */
#include "presentation/UIPanelController.hpp"

#include "items/InventoryManager.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Image.hpp"

namespace {

void SetChildActive(engine::GameObject& parent, const char* child, bool active) {
  if (engine::GameObject* object = parent.Find(child)) object->SetActive(active);
}

void ClearMixer() {
  if (InventoryManager::instance != nullptr) InventoryManager::instance->ClearAllMixerSlotsNoReturn();
}

}  // namespace

void UIPanelController::Start() {
  SwitchPanel(SKILL_PANEL);
  if (engine::Button* tab = skillPanelBtn.Get()) tab->Select();
}

void UIPanelController::SwitchPanel(int panelIdx) {
  currentPanelIdx = panelIdx;
  for (engine::Button* tab : TabButtons()) ShowTabLook(tab, false);
  for (engine::CanvasGroup* screen : Screens()) {
    if (screen != nullptr) screen->SetShown(false);
  }
  switch (panelIdx) {
    case SKILL_PANEL:
    case UPGRADE_PANEL:
    case RARE_ITEM_PANEL:
      ShowScreen(panelIdx);
      ClearMixer();
      break;
    case COMBINATION_PANEL:
      // Runs before ShowScreen, so the slots are set up by the time the screen is shown.
      if (InventoryManager::instance != nullptr) InventoryManager::instance->InitInventorySlot();
      ShowScreen(panelIdx);
      break;
    // An index outside 0..3 leaves all screens hidden and no tab selected, and never reaches the
    // array lookups in ShowScreen.
    default:
      ClearMixer();
      break;
  }
}

// The order must match the panel constants, because ShowScreen uses the panel index as the array
// index.
std::array<engine::CanvasGroup*, 4> UIPanelController::Screens() const {
  return {skillCanvasGroup.Get(), upgradeCanvasGroup.Get(), combinationCanvasGroup.Get(), rareItemCanvasGroup.Get()};
}

std::array<engine::Button*, 4> UIPanelController::TabButtons() const {
  return {skillPanelBtn.Get(), upgradePanelBtn.Get(), combinationPanelBtn.Get(), rareItemPanelBtn.Get()};
}

void UIPanelController::ShowTabLook(engine::Button* tab, bool selected) {
  if (tab == nullptr) return;
  engine::GameObject& object = tab->gameObject();
  SetChildActive(object, "CoverImage", !selected);
  SetChildActive(object, "SelectedImage", selected);
  // When the frame child or its image is missing, the button keeps the sprite it had.
  engine::GameObject* frame = object.Find(selected ? "SelectedFrameImg" : "FrameImg");
  const engine::Image* frameImage = frame != nullptr ? frame->GetComponent<engine::Image>() : nullptr;
  if (engine::Image* own = object.GetComponent<engine::Image>(); own != nullptr && frameImage != nullptr) {
    own->sprite = frameImage->sprite;
  }
}

void UIPanelController::ShowScreen(int panelIdx) {
  if (engine::CanvasGroup* screen = Screens()[static_cast<size_t>(panelIdx)]) screen->SetShown(true);
  ShowTabLook(TabButtons()[static_cast<size_t>(panelIdx)], true);
}
