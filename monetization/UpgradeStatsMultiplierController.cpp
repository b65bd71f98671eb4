/*
 * Runs a row of three multiplier buttons, two of which can be locked. A click on an open button
 * repaints the row and sends the multiplier out through deliver; a click on a locked one opens the
 * seal-stone popup, whose answer comes back to PopupReturnFunc. selectedIdx links the two steps:
 * it is set before the popup opens and names the button to unlock.
 */
#include "monetization/UpgradeStatsMultiplierController.hpp"

#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "presentation/NoticeLine.hpp"
#include "presentation/SoundManager.hpp"

namespace {

// Indexed by selectedIdx, so the order must match Buttons(): index 2 is button2Img and Hundred.
constexpr MulNum kMultipliers[] = {MulNum::One, MulNum::Ten, MulNum::Hundred};

void PlaySound(const char* clip, SoundType type) {
  if (SoundManager::instance != nullptr) SoundManager::instance->Play(clip, type);
}

InventorySlot* SealStoneStack() {
  const InventoryManager* inventory = InventoryManager::instance;
  return inventory != nullptr ? inventory->FirstStack(ToInt(ItemIndex::SealStone)) : nullptr;
}

}  // namespace

// Index 0 has no lock, so this paints the row and delivers One without a popup. The screen hears
// of it only if deliver was set before.
void UpgradeStatsMultiplierController::Start() { ButtonClick(0); }

void UpgradeStatsMultiplierController::ButtonClick(int index) {
  if (index < 0 || index > 2) return;
  selectedIdx = index;
  const bool locked = (index == 1 && btn1IsLocked) || (index == 2 && btn2IsLocked);
  if (!locked) {
    ButtonToggle();
    return;
  }
  if (GameManager::instance == nullptr) return;
  engine::WeakRef<UpgradeStatsMultiplierController> self = this;
  GameManager::instance->SealStonePopupBuyOpen("sspop_btn_unlock", UNLOCK_COST, [self](int btnIdx) {
    if (UpgradeStatsMultiplierController* row = self.Get()) row->PopupReturnFunc(btnIdx);
  });
}

void UpgradeStatsMultiplierController::ButtonToggle() {
  const std::array<engine::Image*, 3> buttons = Buttons();
  // All three are raised first, so at most the chosen one ends up pressed.
  for (engine::Image* button : buttons) {
    if (button != nullptr) button->sprite = btnUpImg;
  }
  if (selectedIdx < 0 || selectedIdx > 2) return;
  if (engine::Image* chosen = buttons[static_cast<size_t>(selectedIdx)]) chosen->sprite = btnDownImg;
  if (deliver) deliver(kMultipliers[selectedIdx]);
}

void UpgradeStatsMultiplierController::PopupReturnFunc(int btnIdx) {
  switch (btnIdx) {
    case 2:
      NoticeLine::Post(*this, "notice_no_seal_stones", NoticeLine::Kind::Refusal, std::to_string(UNLOCK_COST));
      PlaySound("Click back sounds 22 (Mix Can't)", SoundType::RandomizeSFX);
      break;
    case 1:
      // The popup only tests the stock; the 10 stones are taken here.
      if (InventorySlot* stack = SealStoneStack()) stack->SubStacks(UNLOCK_COST);
      // Unlocking does not select: the multiplier is delivered by the next click on the opened
      // button.
      UnlockButton(selectedIdx);
      PlaySound("UI_Synth_02", SoundType::SFX);
      break;
    case 0:
      PlaySound("Pop sounds_3", SoundType::RandomizeSFX);
      break;
    default:
      break;
  }
}

void UpgradeStatsMultiplierController::UnlockButton(int index) {
  if (index == 1) {
    if (btn1LockIcon != nullptr) btn1LockIcon->SetActive(false);
    btn1IsLocked = false;
  } else if (index == 2) {
    if (btn2LockIcon != nullptr) btn2LockIcon->SetActive(false);
    btn2IsLocked = false;
  }
}

void UpgradeStatsMultiplierController::LoadBtnIsLocked(bool b1IsLocked, bool b2IsLocked) {
  if (!b1IsLocked) UnlockButton(1);
  if (!b2IsLocked) UnlockButton(2);
}
