/*
 * Shows one page of the upgrade screen and hides the rest. TabClick goes through all pages on each
 * call, setting page and button image together, so no earlier selection has to be remembered.
 * Start uses the same path to open the first tab.
 */
#include "presentation/UpgradePanelController.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "skills/SkillSlot.hpp"

void UpgradePanelController::Start() { TabClick(STATS_TAB); }

void UpgradePanelController::TabClick(int n) {
  for (size_t i = 0; i < Tab.size(); ++i) {
    const bool selected = static_cast<int>(i) == n;
    // A page whose reference is gone is skipped, but its button image is still updated.
    if (engine::CanvasGroup* page = Tab[i].Get()) selected ? ShowCanvasGroup(*page) : HideCanvasGroup(*page);
    ShowTabButton(i, selected);
  }
  if (n == SKILLS_TAB) RefreshSkillSlots();
}

void UpgradePanelController::ShowCanvasGroup(engine::CanvasGroup& canvasGroup) {
  canvasGroup.alpha = 1;
  canvasGroup.blocksRaycasts = true;
}

void UpgradePanelController::HideCanvasGroup(engine::CanvasGroup& canvasGroup) {
  canvasGroup.alpha = 0;
  canvasGroup.blocksRaycasts = false;
}

void UpgradePanelController::ShowTabButton(size_t i, bool selected) {
  // The image and sprite lists may be shorter than Tab; the extra pages then switch without a
  // change of button look.
  if (i >= TabBtnImage.size()) return;
  engine::Image* image = TabBtnImage[i].Get();
  const auto& sprites = selected ? SelectSprite : IdleSprite;
  if (image != nullptr && i < sprites.size()) image->sprite = sprites[i];
}

void UpgradePanelController::RefreshSkillSlots() {
  for (engine::GameObject* object : GetEngine().FindGameObjectsWithTag("SkillSlot")) {
    if (SkillSlot* slot = object->GetComponent<SkillSlot>()) slot->InitSkillSlot();
  }
}
