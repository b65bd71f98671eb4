/*
 * Turns a filled mixer into random rewards. MixItems runs Mix, which reads the slots, derives a
 * recipe key and checks the stacks before anything is rolled; each unit of the fill then makes its
 * own roll through MixResult. The rolls gather in addItems, which ShowResults displays, PayOut
 * turns into thrown pickups or skill popups, and MixFinish clears while the stacks are charged.
 * This order matters, because the later steps read what MixFinish wipes. Any refusal travels as a
 * MixFailure and ends in MixItems.
 */
#include "items/MixButton.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>

#include "enemies/DropItem.hpp"
#include "items/GemItem.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/MixerSlot.hpp"
#include "items/SpecialStoneItem.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/tween/TweenShortcuts.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/LocalizedText.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "skills/SkillInfo.hpp"
#include "skills/SkillSlot.hpp"
#include "skills/SkillUnlockPopupController.hpp"

namespace {

constexpr const char* ITEM_NAME_KEYS[] = {"ruby",        "emerald",     "sapphire",     "crystal",
                                          "power_stone", "skill_stone", "red_orb",      "green_orb",
                                          "blue_orb",    "gem_fragment", "energy_stone", "skill_unlock"};
// Each id is 800 plus one of the gem codes MixBook lists, so code 21 gives 821. A new gem code
// needs its id here too, or itemNameData has no name key for its skill.
constexpr int32_t SKILL_IDS[] = {800, 801, 802, 803, 804, 805, 808, 812, 816, 817, 820, 821, 832, 848};
constexpr int MEDIUM_QTY = DropItem::MEDIUM_QTY;
constexpr int LARGE_QTY = DropItem::LARGE_QTY;

void PlaySound(const char* name) {
  if (SoundManager::instance != nullptr) SoundManager::instance->Play(name, SoundType::SFX);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  // An empty part between separators is kept but an empty last one is dropped: "1//2" gives three
  // parts, "1/2/" only two. The callers' size checks rely on this count.
  std::string part;
  while (std::getline(stream, part, separator)) parts.push_back(part);
  return parts;
}

/// The three values of one part of a recipe.
std::array<float, 3> Three(const std::string& part) {
  const std::vector<std::string> values = Split(part, ':');
  if (values.size() != 3) throw MixButton::MixFailure("레시피 형식 오류: " + part);
  std::array<float, 3> numbers{};
  for (size_t i = 0; i < 3; ++i) {
    // MixItems catches nothing but MixFailure, so the exceptions of std::stof are converted here.
    // Text after a leading number goes unnoticed: "5x" reads as 5.
    try {
      numbers[i] = std::stof(values[i]);
    } catch (const std::exception&) {
      throw MixButton::MixFailure("레시피 형식 오류: " + part);
    }
  }
  return numbers;
}

std::string Localized(const std::string& key) {
  return LocalizationManager::instance != nullptr ? LocalizationManager::instance->GetLocalizedValue(key)
                                                  : LocalizationManager::MISSING_TEXT;
}

}  // namespace

// Folds pairs of gem sums onto one code, so that 6 and 18 both use the recipes of code 2. MixBook
// lists the folded codes only and would ignore a raw 6.
int MixButton::GemCode(int rawSum) {
  switch (rawSum) {
    case 6: case 18: return 2;
    case 9: case 24: return 8;
    case 33: case 36: return 32;
    default: return rawSum;
  }
}

void MixButton::Start() {
  addItems.clear();
  if (recipeTable != nullptr) mixData = *recipeTable;
  itemNameData.clear();
  for (int32_t index = 0; index < static_cast<int32_t>(std::size(ITEM_NAME_KEYS)); ++index) {
    itemNameData[index] = ITEM_NAME_KEYS[index];
  }
  for (const int32_t id : SKILL_IDS) itemNameData[id] = "skill_name_" + std::to_string(id);
}

// For the skill item the gem code picks the name, as GetSkill picks the skill; any other index
// outside the table gives an empty key.
std::string MixButton::ItemNameKey(int32_t item, int32_t gemCode) {
  if (item == SKILL_ITEM_INDEX) return "skill_name_" + std::to_string(FIRST_SKILL_ID + gemCode);
  if (item < 0 || item >= static_cast<int32_t>(std::size(ITEM_NAME_KEYS))) return {};
  return ITEM_NAME_KEYS[item];
}

bool MixButton::MixItems() {
  ClearResult();
  try {
    Mix();
    return true;
  } catch (const MixFailure& failure) {
    // Rolls gathered before the failure are dropped, so the next mix cannot pay them out.
    addItems.clear();
    engine::Log::Error(failure.what());
    engine::Log::Error("MixItems 처리 되지 않은 오류 발생");
    PlaySound("Click back sounds 22 (Mix Can't)");
    return false;
  }
}

void MixButton::Mix() {
  InventoryManager* inventory = InventoryManager::instance;
  if (inventory == nullptr) throw MixFailure("인벤토리 매니저가 없음");
  int rawSum = 0;
  int gemCount = 0;
  const SpecialStoneItem* specialStone = nullptr;
  // What the mixer takes from each stack, to check that the units are still there.
  std::map<int32_t, int64_t> taken;
  for (const MixerSlot* slot : inventory->MixerSlots()) {
    if (!slot->IsFilled()) throw MixFailure("비어있는 슬롯이 있음");
    // Slots holding the same item add up: 10 units in each of two slots need 20 in the stack,
    // though each 10 alone might seem covered.
    taken[slot->mixItem->SlotIdx()] += slot->totalStacks;
    // An item of another type, such as a Crystal, adds nothing to the sum, so three crystals give
    // code 0.
    if (slot->SlotIdx() < MixerSlot::SPECIAL_SLOT_INDEX && slot->mixItem->itemType == ItemType::Gem) {
      if (const auto* gem = dynamic_cast<const GemItem*>(slot->mixItem.get())) {
        rawSum += ToInt(gem->gemType);
        ++gemCount;
      }
    }
    if (slot->SlotIdx() == MixerSlot::SPECIAL_SLOT_INDEX && slot->isSpecialSlot) {
      specialStone = dynamic_cast<const SpecialStoneItem*>(slot->mixItem.get());
      if (specialStone == nullptr) throw MixFailure("스페셜 슬롯에 다른 아이템유형이 들어가있다");
    }
  }
  if (gemCount > 3) throw MixFailure("예외 케이스 발생 => Gem 이 3개 이상 들어감");
  const int gemCode = GemCode(rawSum);
  if (specialStone == nullptr) throw MixFailure("스페셜 슬롯에 아이템이 안들어가있다");
  // A penalty may have taken reserved units meanwhile: a mix never pays for units that are gone,
  // and the mixer is handed back so that the player can fill it again.
  for (const auto& [index, qty] : taken) {
    const InventorySlot* stack = inventory->FirstStack(index);
    if (stack == nullptr || stack->totalStacks < qty) {
      inventory->ClearAllMixerSlots();
      throw MixFailure("믹서에 든 아이템이 인벤토리에 부족함");
    }
  }
  // A fill of 10 rolls ten times with the same key, and equal rewards merge in addItems.
  for (int roll = 0; roll < inventory->mixMinQty; ++roll) MixResult(gemCode, gemCount, *specialStone);
  // Kept before MixFinish empties the mixer, because mixMinQty is -1 for an empty mixer and the
  // event below needs the real number.
  const int rolls = inventory->mixMinQty;
  ShowResults();
  PayOut();
  MixFinish();
  PlaySound("UI_Synth_02");
  mixed.Invoke(rolls);
}

void MixButton::MixResult(int gemNum, int /*gemCnt*/, const SpecialStoneItem& spStone) {
  // Code 21 with stone type 2 gives key 212, the same form MixBook uses.
  const int key = gemNum * 10 + ToInt(spStone.specialStoneType);
  const auto found = mixData.find(key);
  if (found == mixData.end()) {
    const std::string message = std::to_string(key) + " 에 해당하는 데이터가 없음.";
    engine::Log::Error(message);
    throw MixFailure(message);
  }
  // A recipe reads weights/items/quantities, three values each. In "50:30:20/0:1:2/5:4:3", outcome
  // 1 has weight 30 and gives 4 units of item 1.
  const std::vector<std::string> parts = Split(found->second, '/');
  if (parts.size() != 3) throw MixFailure("레시피 형식 오류: " + found->second);
  const int k = ChooseProbIdx(parts[0]);
  const std::array<float, 3> items = Three(parts[1]);
  const std::array<float, 3> quantities = Three(parts[2]);
  // Recorded only after all three parts have parsed, so a malformed recipe fails without leaving a
  // mark in the book.
  if (InventoryManager::instance != nullptr) InventoryManager::instance->mixBook.Record(key, k);
  int item = static_cast<int>(items[static_cast<size_t>(k)]);
  if (item == SKILL_ITEM_INDEX) item = GetSkill(gemNum);
  MakeAddItemDic(item, quantities[static_cast<size_t>(k)]);
}

// Draws an index in proportion to its weight; the weights need not add up to 100. They are tried
// from largest to smallest, ties in recipe order. With 20:50:30 and a random value of 0.6, r is
// 60: index 1 takes off 50, and the remaining 10 falls under 30, so index 2 wins.
int MixButton::ChooseProbIdx(const std::string& chanceStr) {
  const std::array<float, 3> weights = Three(chanceStr);
  std::array<int, 3> order{0, 1, 2};
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return weights[static_cast<size_t>(a)] > weights[static_cast<size_t>(b)];
  });
  const float total = weights[0] + weights[1] + weights[2];
  float r = total * GetEngine().random.Value();
  for (const int index : order) {
    const float w = weights[static_cast<size_t>(index)];
    if (r < w) return index;
    r -= w;
  }
  // Reached when no weight catches r, for instance when all weights are 0; the last index in the
  // sorted order is then the answer.
  return order.back();
}

// Unlocking happens during the roll, so a second skill outcome of the same mix pays mana stones.
int MixButton::GetSkill(int gemNum) {
  const int skill = FIRST_SKILL_ID + gemNum;
  PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status != nullptr && status->UnloackPlayerSkill(skill)) return skill;
  return MANA_STONE_INDEX;
}

void MixButton::MakeAddItemDic(int slotIdx, float qty) {
  // Written as a negation so that a NaN quantity is dropped along with zero and negative ones.
  if (!(qty > 0)) return;
  // Fractions are kept until the total is floored: three rolls of 0.5 make 1.5 and pay 1 unit.
  addItems[slotIdx] += qty;
}

void MixButton::ShowResults() {
  const auto texts = ResultTexts();
  const auto icons = ResultIcons();
  size_t line = 0;
  for (const auto& [index, qty] : addItems) {
    // Rewards beyond the available lines are not shown, but PayOut still hands them out.
    if (line >= texts.size()) break;
    const bool isSkill = index >= FIRST_SKILL_ID;
    const size_t iconIndex = static_cast<size_t>(isSkill ? SKILL_ITEM_INDEX : index);
    if (engine::Image* icon = icons[line]) {
      icon->sprite = iconIndex < itemIconArr.size() ? itemIconArr[iconIndex] : nullptr;
      icon->color.a = 1;
      // Each won item pops in, one after the other.
      engine::GameObject& object = icon->gameObject();
      object.transform.localScale = {1, 1, 1};
      const float delay = static_cast<float>(line) * RESULT_POP_SECONDS;
      engine::DOScale(object, RESULT_POP_SCALE, RESULT_POP_SECONDS).SetDelay(delay);
      engine::DOScale(object, 1.0f, RESULT_POP_SECONDS).SetDelay(delay + RESULT_POP_SECONDS);
    }
    if (LocalizedText* text = texts[line]) {
      text->ChangeTextByKey(isSkill ? "skill_unlock" : itemNameData[index]);
      if (engine::Text* element = text->textElement.Get()) {
        // The colon is followed by the skill's name or by the quantity, floored just as in PayOut
        // so that the shown and paid amounts agree.
        element->text += ": " + (isSkill ? Localized(itemNameData[index])
                                         : std::to_string(static_cast<int64_t>(std::floor(qty))));
      }
    }
    ++line;
  }
}

void MixButton::PayOut() {
  for (const auto& [index, qty] : addItems) {
    if (index >= FIRST_SKILL_ID) {
      ShowSkillUnlock(index);
      skillUnlocked.Invoke(index);
      continue;
    }
    const auto total = static_cast<int64_t>(std::floor(qty));
    // Splits the total into as few pickups as possible. If the sizes were 100 and 10, a total of
    // 234 would throw 2 large, 3 medium and 4 small ones. The small count uses total % MEDIUM_QTY,
    // which is right only while LARGE_QTY is a multiple of MEDIUM_QTY.
    for (int64_t i = 0; i < total / LARGE_QTY; ++i) CreateDropItem(index, ToInt(ItemSize::Large));
    for (int64_t i = 0; i < total % LARGE_QTY / MEDIUM_QTY; ++i) CreateDropItem(index, ToInt(ItemSize::Medium));
    for (int64_t i = 0; i < total % MEDIUM_QTY; ++i) CreateDropItem(index, ToInt(ItemSize::Small));
  }
}

void MixButton::ShowSkillUnlock(int skillId) {
  if (engine::Image* icon = skillUnlockPopupIcon.Get()) icon->sprite = SkillIcon(skillId);
  if (engine::PopupView* view = popup.Get()) view->Show();
  if (SkillUnlockPopupController* texts = skillUnlockPopupController.Get()) {
    // The keys themselves change, so the popup's first start and a change of language keep them.
    if (LocalizedText* title = texts->titleTextLT) title->ChangeTextKey("skill_unlock");
    if (LocalizedText* name = texts->skillNameTextLT) name->ChangeTextKey(itemNameData[skillId]);
    if (LocalizedText* ok = texts->okTextLT) ok->ChangeTextKey("ok");
  }
}

// The skills list's entry carries the skill's picture; without one the unlock item's icon stands in.
std::shared_ptr<const engine::Sprite> MixButton::SkillIcon(int skillId) const {
  for (const engine::GameObject* object : GetEngine().FindGameObjectsWithTag("SkillSlot")) {
    const SkillSlot* entry = object->GetComponent<SkillSlot>();
    if (entry == nullptr || entry->SkillKey() != skillId || entry->skillInfo == nullptr) continue;
    if (entry->skillInfo->sprite) return entry->skillInfo->sprite;
  }
  return static_cast<size_t>(SKILL_ITEM_INDEX) < itemIconArr.size() ? itemIconArr[SKILL_ITEM_INDEX] : nullptr;
}

void MixButton::CreateDropItem(int dropItemIdx, int itemSize) {
  engine::Random& random = GetEngine().random;
  const engine::Vector3 p = throwPoint != nullptr ? throwPoint->Position() : engine::Vector3{};
  const engine::Vector3 t{p.x + random.Range(-randPosX, randPosX), p.y + random.Range(0.0f, randPosY) + 1, 0};
  // The sign flips on every call, so successive pickups aim at opposite sides of x = 0.
  ranVal = -ranVal;
  const float dx = t.x * ranVal - p.x;
  const float dy = t.y - p.y;
  if (!dropItemTemplate) return;
  engine::GameObject& object = gameObject().GetScene().Instantiate(dropItemTemplate, "DropItem");
  object.Position(p);
  if (auto* body = object.GetComponent<engine::Rigidbody2D>()) {
    // Solves the throw for a landing on t after timeTillHit seconds, with flaotVal as half the
    // downward acceleration; the time must not be 0. For dx 2, dy 1, time 0.5 and flaotVal 4 the
    // velocity is (4, 4), and 4 x 0.5 - 4 x 0.25 is again 1.
    body->velocity = {dx / timeTillHit, (dy + flaotVal * timeTillHit * timeTillHit) / timeTillHit};
  }
  auto* pickup = object.GetComponent<DropItem>();
  if (pickup == nullptr) return;
  pickup->TakeSize(itemSize);
  pickup->itemIdx = dropItemIdx;
  pickup->Init(destroyDelay);
}

void MixButton::MixFinish() {
  addItems.clear();
  // The stacks are charged only here, after the rewards are out, so listeners of skillUnlocked
  // still run with the mixer full.
  if (InventoryManager::instance != nullptr) InventoryManager::instance->ConfirmMixerSlots();
  GetEngine().scheduler.DelayedCall(RESULT_CLEAR_DELAY, [this] { ClearResult(); }, this, true);
}

// Runs before each mix and again some time after a successful one. Alpha 0 hides the icons until
// ShowResults sets it back to 1.
void MixButton::ClearResult() {
  for (engine::Image* icon : ResultIcons()) {
    if (icon == nullptr) continue;
    icon->sprite = nullptr;
    icon->color.a = 0;
  }
  for (LocalizedText* text : ResultTexts()) {
    if (text != nullptr && text->textElement) text->textElement->text.clear();
  }
}

// Entry i here and entry i of ResultIcons form one result line, so both lists must keep the same
// order; a lapsed reference gives null, which the callers skip.
std::array<LocalizedText*, MixButton::RESULT_LINES> MixButton::ResultTexts() const {
  return {resultText0.Get(), resultText1.Get(), resultText2.Get(), resultText3.Get()};
}

std::array<engine::Image*, MixButton::RESULT_LINES> MixButton::ResultIcons() const {
  return {resultItemIcon0.Get(), resultItemIcon1.Get(), resultItemIcon2.Get(), resultItemIcon3.Get()};
}
