#include "items/ItemBagWindowController.hpp"

#include "core/Enums.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "monetization/SealStonePopupController.hpp"
#include "platform/GameObject.hpp"
#include "presentation/SoundManager.hpp"

namespace {

InventorySlot* FirstStack(int slotIndex) {
  if (InventoryManager::instance == nullptr || InventoryManager::instance->inventoryUI == nullptr) return nullptr;
  for (InventorySlot* slot : InventoryManager::instance->inventoryUI->GetComponentsInChildren<InventorySlot>(true)) {
    if (slot->SlotIdx() == slotIndex) return slot;
  }
  return nullptr;
}

void PlaySound(const char* name, SoundType type) {
  if (SoundManager::instance != nullptr) SoundManager::instance->Play(name, type);
}

}  // namespace

void ItemBagWindowController::ButtonClick(int itemIndex) {
  if (GameManager::instance == nullptr) return;
  GameManager::instance->SealStonePopupExchangeOpen(
      itemIndex, [this](int btnIdx, int exchangeItemIdx, int exchangeRatio, int exchangeMulNum) {
        SSPopupReturnFunc(btnIdx, exchangeItemIdx, exchangeRatio, exchangeMulNum);
      });
}

void ItemBagWindowController::SSPopupReturnFunc(int btnIdx, int exchangeItemIdx, int exchangeRatio,
                                                int exchangeMulNum) {
  switch (btnIdx) {
    case SealStonePopupController::RESULT_TOO_FEW:
      PlaySound("Click back sounds 22 (Mix Can't)", SoundType::SFX);
      break;
    case SealStonePopupController::RESULT_CANCELLED:
      PlaySound("Pop sounds_3", SoundType::RandomizeSFX);
      break;
    case SealStonePopupController::RESULT_CONFIRMED:
      if (InventorySlot* sealStones = FirstStack(ToInt(ItemIndex::SealStone))) sealStones->SubStacks(exchangeMulNum);
      if (InventorySlot* material = FirstStack(exchangeItemIdx)) material->AddStacks(exchangeRatio * exchangeMulNum);
      PlaySound("UI_Synth_02", SoundType::SFX);
      break;
    default:
      break;
  }
}
