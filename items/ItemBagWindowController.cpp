/*
 * Trades seal stones for a material through a popup. A tap hands the item index and a callback to
 * the GameManager; the answer comes back through that callback, and only a confirmed one reaches
 * Exchange, which finds both stacks, checks the room and then moves the units. A cancelled answer
 * only sounds, and one for too few stones also posts a notice. Without an InventoryManager or
 * either stack, an exchange ends silently.
 */
#include "items/ItemBagWindowController.hpp"

#include <cstdint>

#include "core/Enums.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "monetization/SealStonePopupController.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "presentation/NoticeLine.hpp"
#include "presentation/SoundManager.hpp"

namespace {

InventorySlot* FirstStack(int slotIndex) {
  return InventoryManager::instance != nullptr ? InventoryManager::instance->FirstStack(slotIndex) : nullptr;
}

void PlaySound(const char* name, SoundType type) {
  if (SoundManager::instance != nullptr) SoundManager::instance->Play(name, type);
}

/// Pays the seal stones and credits the material. A credit the stack could not hold is refused
/// before paying, so that no seal stone is lost to a full stack.
void Exchange(const engine::Component& from, int exchangeItemIdx, int exchangeRatio, int exchangeMulNum) {
  InventorySlot* sealStones = FirstStack(ToInt(ItemIndex::SealStone));
  InventorySlot* material = FirstStack(exchangeItemIdx);
  if (sealStones == nullptr || material == nullptr) return;
  // Widened before multiplying: 100000 x 100000 is 10000000000, which 32 bits cannot hold, and the
  // limit check below needs the true amount.
  const int64_t received = static_cast<int64_t>(exchangeRatio) * exchangeMulNum;
  // A trade that lands exactly on the limit passes: 99999990 held plus 9 is accepted, plus 10 is
  // refused whole.
  if (material->totalStacks + received > InventorySlot::maxStack) {
    engine::Log::Error("maxStack 초과");
    NoticeLine::Post(from, "notice_stack_full", NoticeLine::Kind::Refusal);
    PlaySound("Click back sounds 22 (Mix Can't)", SoundType::SFX);
    return;
  }
  sealStones->SubStacks(exchangeMulNum);
  material->AddStacks(static_cast<int>(received));
  PlaySound("UI_Synth_02", SoundType::SFX);
}

}  // namespace

void ItemBagWindowController::ButtonClick(int itemIndex) {
  if (GameManager::instance == nullptr) return;
  // The callback keeps a bare pointer to this window, so the window must still exist when the
  // answer comes.
  GameManager::instance->SealStonePopupExchangeOpen(
      itemIndex, [this](int btnIdx, int exchangeItemIdx, int exchangeRatio, int exchangeMulNum) {
        SSPopupReturnFunc(btnIdx, exchangeItemIdx, exchangeRatio, exchangeMulNum);
      });
}

void ItemBagWindowController::SSPopupReturnFunc(int btnIdx, int exchangeItemIdx, int exchangeRatio,
                                                int exchangeMulNum) {
  switch (btnIdx) {
    case SealStonePopupController::RESULT_TOO_FEW:
      NoticeLine::Post(*this, "notice_no_seal_stones", NoticeLine::Kind::Refusal, std::to_string(exchangeMulNum));
      PlaySound("Click back sounds 22 (Mix Can't)", SoundType::SFX);
      break;
    case SealStonePopupController::RESULT_CANCELLED:
      PlaySound("Pop sounds_3", SoundType::RandomizeSFX);
      break;
    case SealStonePopupController::RESULT_CONFIRMED:
      Exchange(*this, exchangeItemIdx, exchangeRatio, exchangeMulNum);
      break;
    default:
      break;
  }
}
