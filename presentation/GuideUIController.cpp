/*
 * Switches the help overlay by hiding everything and then showing the background and at most one
 * page. Both ways of choosing a guide end in the integer version of ActiveGuide, which uses the
 * number as an index into Pages().
 */
#include "presentation/GuideUIController.hpp"

#include <string>

#include "gameflow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "presentation/SoundManager.hpp"

void GuideUIController::Start() { InactivateAll(); }

void GuideUIController::ActiveGuide(Guide guide) { ActiveGuide(ToInt(guide)); }

void GuideUIController::ActiveGuide(int guideIdx) {
  if (SoundManager::instance != nullptr) {
    const int variant = GetEngine().random.Range(1, 3);
    SoundManager::instance->Play("Pop sounds_" + std::to_string(variant), SoundType::RandomizeSFX);
  }
  InactivateAll();
  if (engine::GameObject* background = backgroundImg.Get()) background->SetActive(true);
  // Tested before the cast, since -1 would turn into a huge index. The background is already on at
  // this point.
  if (guideIdx < 0 || guideIdx >= GUIDE_COUNT) return;
  if (engine::CanvasGroup* page = Pages()[static_cast<size_t>(guideIdx)]) page->SetShown(true);
}

void GuideUIController::InactivateAll() {
  if (engine::GameObject* background = backgroundImg.Get()) background->SetActive(false);
  for (engine::CanvasGroup* page : Pages()) {
    if (page != nullptr) page->SetShown(false);
  }
}

// Goes through ActiveGuide, so the pop sound plays here too; without a game manager the default
// page is shown.
void GuideUIController::InactivateDefault() {
  const GameManager* manager = GameManager::instance;
  ActiveGuide(manager != nullptr ? manager->GetCurrentGuideUI() : ToInt(Guide::Default));
}

// The position is the guide number, so this order must follow the values of Guide. Entries may be
// null, and callers test for that.
std::array<engine::CanvasGroup*, GuideUIController::GUIDE_COUNT> GuideUIController::Pages() const {
  return {guideDefaultCG.Get(),  guideSkillCG.Get(), guideUpgradeCG.Get(),     guideCombinationCG.Get(),
          guideRareItemCG.Get(), guideStatsCG.Get(), guideCurrencyItemCG.Get()};
}
