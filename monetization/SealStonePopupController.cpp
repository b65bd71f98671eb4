/*
 * Fills and answers one popup that has two faces: a purchase paid in seal stones, and a trade of
 * seal stones for a material. Opening a face hides both, shows its own canvas groups, fills the
 * texts and stores the callback and the cost. A button click later tests the inventory against
 * that stored cost and hands a result code with the callback to the GameManager. Both faces share
 * sealStoneCost, so the latest opening or multiplier choice decides what a click tests. Widgets
 * sit behind weak references, and one that is gone is skipped.
 */
#include "monetization/SealStonePopupController.hpp"

#include <array>
#include <vector>

#include "core/Enums.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "platform/GameObject.hpp"

namespace {

// A row of the rate table. The ratio counts units per single seal stone, so "crystal" with 20 and
// a multiplier of 10 yields 200 units.
struct ExchangeEntry {
  const char* nameKey;
  int ratio;
};

// By ItemIndex, Ruby to ManaStone.
constexpr std::array<ExchangeEntry, 11> kExchangeRates = {{
    {"ruby", 10},
    {"emerald", 10},
    {"sapphire", 10},
    {"crystal", 20},
    {"power_stone", 5},
    {"skill_stone", 5},
    {"red_orb", 3},
    {"green_orb", 3},
    {"blue_orb", 3},
    {"gem_fragment", 10},
    {"energy_stone", 4},
}};

void SetShown(engine::WeakRef<engine::CanvasGroup>& group, bool shown) {
  if (engine::CanvasGroup* g = group.Get()) g->SetShown(shown);
}

void SetKey(engine::WeakRef<LocalizedText>& text, const std::string& key) {
  if (LocalizedText* t = text.Get()) t->ChangeTextKey(key);
}

// Two weak references are resolved in turn, the localized text and then its text element; null
// comes back when either is gone.
engine::Text* Displayed(engine::WeakRef<LocalizedText>& text) {
  LocalizedText* t = text.Get();
  return t != nullptr ? t->textElement.Get() : nullptr;
}

// Adds to whatever the element shows at that moment. Two calls in a row would leave both numbers,
// as in " 1 10", so the key is set again before a new number goes on.
void AppendNumber(engine::WeakRef<LocalizedText>& text, int number) {
  if (engine::Text* shown = Displayed(text)) shown->text += " " + std::to_string(number);
}

void ReplaceMarks(engine::WeakRef<LocalizedText>& text, const std::string& with) {
  engine::Text* shown = Displayed(text);
  if (shown == nullptr) return;
  std::string& value = shown->text;
  // The search resumes behind the inserted text. A replacement that itself held a '#' would
  // otherwise be found again and the loop would not end.
  for (size_t at = value.find('#'); at != std::string::npos; at = value.find('#', at + with.size())) {
    value.replace(at, 1, with);
  }
}

std::vector<InventorySlot*> SealStoneStacks() {
  std::vector<InventorySlot*> stacks;
  if (InventoryManager::instance == nullptr || InventoryManager::instance->inventoryUI == nullptr) return stacks;
  for (InventorySlot* slot : InventoryManager::instance->inventoryUI->GetComponentsInChildren<InventorySlot>(true)) {
    if (slot->slotIndex == ToInt(ItemIndex::SealStone)) stacks.push_back(slot);
  }
  return stacks;
}

// Stacks are not added together: with stacks of 6 and 7, a cost of 10 is not covered.
bool HoldsSealStones(int cost) {
  for (const InventorySlot* slot : SealStoneStacks()) {
    if (slot->totalStacks >= cost) return true;
  }
  return false;
}

/// The count of the stack the game pays from and credits to: the first.
void ShowStock(engine::WeakRef<engine::Text>& text) {
  engine::Text* shown = text.Get();
  if (shown == nullptr) return;
  const std::vector<InventorySlot*> stacks = SealStoneStacks();
  shown->text = std::to_string(stacks.empty() ? 0 : stacks.front()->totalStacks);
}

}  // namespace

// On false both outputs keep the values they had, so the caller must test the result before using
// them. Index 3 gives "crystal" and 20; index 11 is already outside.
bool SealStonePopupController::ExchangeRate(int itemIdx, std::string& nameKey, int& ratio) {
  // The range is tested on the signed value, since a negative index cast to size_t would become a
  // huge one.
  if (itemIdx < 0 || itemIdx >= static_cast<int>(kExchangeRates.size())) return false;
  nameKey = kExchangeRates[static_cast<size_t>(itemIdx)].nameKey;
  ratio = kExchangeRates[static_cast<size_t>(itemIdx)].ratio;
  return true;
}

void SealStonePopupController::CanvasGropOff() {
  SetShown(buyCanvasGroup, false);
  SetShown(buyBtnCanvasGroup, false);
  SetShown(exchangeCanvasGroup, false);
  SetShown(exchangeBtnCanvasGroup, false);
}

void SealStonePopupController::BuyPopupOpen(const std::string& buyML, int cost,
                                            PopupReturnDelegate returnDelegateFunc) {
  // Clears the exchange face too, which may still be showing from an earlier opening.
  CanvasGropOff();
  SetShown(buyCanvasGroup, true);
  SetShown(buyBtnCanvasGroup, true);

  SetKey(titleLT, "sspop_title");
  SetKey(stockLT, "sspop_stock");
  ShowStock(stockCntText);
  SetKey(buyMiddleLeftLT, buyML);
  SetKey(buyMiddleRightLT, "sspop_cost");
  // Edits the text on display, so it has to follow the key change. With a cost of 10, each '#' in
  // the line becomes "10".
  ReplaceMarks(buyMiddleRightLT, std::to_string(cost));
  SetKey(buyBottomLT, "sspop_buy");
  SetKey(leftBuyBtnLT, "sspop_no");
  SetKey(rightBuyBtnLT, "sspop_yes");

  delegateFunc = std::move(returnDelegateFunc);
  sealStoneCost = cost;
}

void SealStonePopupController::ExchangePopupOpen(int excItemIdx,
                                                 SealStoneExchangePopupReturnDelegate returnDelegateFunc) {
  CanvasGropOff();
  SetShown(exchangeCanvasGroup, true);
  SetShown(exchangeBtnCanvasGroup, true);

  SetKey(titleLT, "sspop_title");
  SetKey(stockLT, "sspop_stock");
  ShowStock(stockCntText);
  engine::Image* icon = currencyIcon.Get();
  // An index without a sprite leaves the icon as it was.
  if (icon != nullptr && excItemIdx >= 0 && excItemIdx < static_cast<int>(currencyIconSpriteArr.size())) {
    icon->sprite = currencyIconSpriteArr[static_cast<size_t>(excItemIdx)];
  }
  SetKey(exchangeBottomLT, "sspop_exchange");
  SetKey(leftExchangeBtnLT, "sspop_no");
  if (engine::Text* caption = rightExchangeBtnText.Get()) caption->text = "-1";

  // Set before ExchangeMultiplierApply, which looks up the material's name and ratio through this
  // field.
  exchangeItemIdx = excItemIdx;
  exchangeMulNum = 1;
  // The toggle is switched without raising its change event, so the multiplier of 1 is applied by
  // the direct call below.
  if (engine::Toggle* first = multiplierToggles[0].Get()) first->SetIsOnWithoutNotify(true);
  ExchangeMultiplierApply(1);

  exchangeDelegateFunc = std::move(returnDelegateFunc);
  sealStoneCost = exchangeMulNum;
}

void SealStonePopupController::ExchangeMultiplierApply(int mulNum) {
  exchangeMulNum = mulNum;
  SetKey(exchangeMiddleLeftLT, "seal_stone");
  AppendNumber(exchangeMiddleLeftLT, exchangeMulNum);

  std::string nameKey;
  int ratio = 0;
  if (ExchangeRate(exchangeItemIdx, nameKey, ratio)) {
    exchangeRatio = ratio;
    SetKey(exchangeMiddleRightLT, nameKey);
  }
  AppendNumber(exchangeMiddleRightLT, exchangeMulNum * exchangeRatio);

  if (mulNum == 1 || mulNum == 10 || mulNum == 100) {
    if (engine::Text* caption = rightExchangeBtnText.Get()) caption->text = "-" + std::to_string(mulNum);
  }
  // The ratio is per stone, so the price in stones equals the multiplier itself.
  sealStoneCost = mulNum;
}

// Shared by both faces. A false return means the click is to be ignored, and the callers then
// report nothing.
bool SealStonePopupController::StockResult(int btnIdx, int& result) {
  canBuyOrExchange = false;
  if (btnIdx == RESULT_CANCELLED) {
    result = RESULT_CANCELLED;
    return true;
  }
  if (btnIdx != 1) return false;
  // The stock is read at the click, not at the opening, so stones gained or spent meanwhile count.
  canBuyOrExchange = HoldsSealStones(sealStoneCost);
  result = canBuyOrExchange ? RESULT_CONFIRMED : RESULT_TOO_FEW;
  return true;
}

void SealStonePopupController::BuyPopupBtnClick(int btnIdx) {
  int result = 0;
  if (!StockResult(btnIdx, result) || GameManager::instance == nullptr) return;
  GameManager::instance->SealStoneBuyPopupClose(result, delegateFunc);
}

void SealStonePopupController::ExchangePopupBtnClick(int btnIdx) {
  int result = 0;
  if (!StockResult(btnIdx, result) || GameManager::instance == nullptr) return;
  // The whole trade travels with the result, so the receiver can work out the amounts without
  // asking the popup again.
  GameManager::instance->SealStoneExchangePopupClose(result, exchangeItemIdx, exchangeRatio, exchangeMulNum,
                                                     exchangeDelegateFunc);
}
