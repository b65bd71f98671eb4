/*
 * Shows what the next seal-stone ad will pay and exchanges gem fragments for seal stones. Opening
 * the drawer marks the coming ad as a seal-stone ad and recalculates the reward from the day's ad
 * counter. The exchange is separate from the ads: it finds both stacks and checks them before
 * changing either, so a refusal costs nothing.
 */
#include "monetization/GetSealStoneController.hpp"

#include <string>

#include "core/Enums.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "presentation/NoticeLine.hpp"
#include "presentation/SoundManager.hpp"

namespace {

/// The first stack of `index` holding at least `atLeast`, in the stacks' scene order.
InventorySlot* StackHolding(ItemIndex index, int atLeast) {
  if (InventoryManager::instance == nullptr || InventoryManager::instance->inventoryUI == nullptr) return nullptr;
  for (InventorySlot* slot : InventoryManager::instance->inventoryUI->GetComponentsInChildren<InventorySlot>(true)) {
    // The amount has to lie in a single stack: stacks of 6 and 4 fragments do not satisfy a
    // request for 10.
    if (slot->slotIndex == ToInt(index) && slot->totalStacks >= atLeast) return slot;
  }
  return nullptr;
}

void PlaySound(const char* clip, SoundType type) {
  if (SoundManager::instance != nullptr) SoundManager::instance->Play(clip, type);
}

void Show(engine::WeakRef<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) t->text = value;
}

}  // namespace

// The reward starts at 0 from creation: the drawer starts only when first shown, right after its
// opening has computed the reward.
void GetSealStoneController::Start() {
  Show(rewardDefaultText, std::to_string(REWARD_DEFAULT));
}

void GetSealStoneController::OpenGetSealStoneDrawer() {
  // Set before the drawer's texts are refreshed, and left in place until other code assigns
  // another type.
  if (GameManager::instance != nullptr) GameManager::instance->AdCallType = AdCallType::GetSealStone;
  UpdateUI();
}

void GetSealStoneController::UpdateUI() {
  if (GameManager::instance == nullptr) return;
  const int adNumber = GameManager::instance->gameData.TodayWatchADNumberth();
  Show(watchADCntText01, std::to_string(adNumber));
  Show(watchADCntText02, std::to_string(adNumber));
  // The reward grows with the counter: at 3 it is 3 * 10 = 30, shown as "= 30".
  rewardSealStoneCnt = adNumber * REWARD_DEFAULT;
  std::string reward = REWARD_TEXT;
  // Relies on REWARD_TEXT containing '#'; without it, find returns npos and replace throws
  // std::out_of_range.
  reward.replace(reward.find('#'), 1, std::to_string(rewardSealStoneCnt));
  Show(rewardCalcResultText, reward);
}

void GetSealStoneController::CombineGemFragmentBtnClick() {
  InventorySlot* fragments = StackHolding(ItemIndex::GemFragment, FRAGMENTS_PER_SEAL_STONE);
  if (fragments == nullptr) {
    NoticeLine::Post(*this, "notice_no_fragments", NoticeLine::Kind::Refusal, std::to_string(FRAGMENTS_PER_SEAL_STONE));
    PlaySound("Click back sounds 22 (Mix Can't)", SoundType::RandomizeSFX);
    return;
  }
  // The fragments are taken only when the seal stone has somewhere to go.
  InventorySlot* sealStones = StackHolding(ItemIndex::SealStone, 0);
  // A minimum of 0 accepts an empty stack, so null means that no seal-stone stack was found. Being
  // below maxStack leaves room for the one stone added later.
  if (sealStones == nullptr || sealStones->totalStacks >= InventorySlot::maxStack) {
    engine::Log::Error("maxStack 초과");
    NoticeLine::Post(*this, "notice_stack_full", NoticeLine::Kind::Refusal);
    PlaySound("Click back sounds 22 (Mix Can't)", SoundType::RandomizeSFX);
    return;
  }
  // Both stacks have passed their checks here, so the ten fragments and the one stone change
  // together.
  fragments->SubStacks(FRAGMENTS_PER_SEAL_STONE);
  sealStones->AddStacks(1);
  NoticeLine::Post(*this, "notice_gain_seal_stones", NoticeLine::Kind::Gain, "1");
  PlaySound("UI_Synth_02", SoundType::SFX);
}
