#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/Enums.hpp"
#include "items/RareItem.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

class LocalizationManager;
class RareItemTabController;

/// One rare item on the rare-item tab: its count, the bonus it gives, and its purchase with seal
/// stones.
class RareItemSlot : public engine::Component {
 public:
  static constexpr int32_t ONE = 1;
  static constexpr const char* MAX_TEXT = "MAX";
  /// Seconds of game time before a slot that found no localization manager subscribes.
  static constexpr float DELEGATE_ADD_DELAY = 3;

  std::shared_ptr<const RareItem> rareItem;
  /// Chooses the description format; taken from the authored `rareItemSlotIdx` at creation.
  RareItemIndex rareItemIndex = RareItemIndex::BeltOfStrength;
  /// The rare item's index; drops and the save find the slot by it.
  int32_t rareItemSlotIdx = 0;
  engine::WeakRef<engine::Image> iconImage;
  engine::WeakRef<engine::Text> itemNameText;
  engine::WeakRef<engine::Text> stacksText;
  engine::WeakRef<engine::Text> descriptionText;
  engine::WeakRef<engine::Text> costText;
  /// True once the count has reached the item's maximum; stays set.
  bool isMax = false;
  int32_t currentStacks = 0;
  engine::WeakRef<RareItemTabController> rareItemTabController;
  /// Whether the last stack change was taken.
  bool canBuy = false;
  /// Raised after every purchase that was paid.
  engine::Event<> bought;

  int32_t RareItemSlotIdx() const { return rareItemSlotIdx; }
  /// The bonus of all units held.
  float RareItemValue() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Bound to the buy button: units for seal stones, as many as the tab's multiplier asks and both
  /// the room and the seal stones allow.
  void BuyRareItem();
  /// Adds units up to the maximum (the surplus is dropped) and applies the bonus; at the maximum
  /// already, nothing changes and `canBuy` is cleared. With 0 or less the bonus is reapplied.
  void AddStacks(int amount);
  /// How many of `buyAmount` units costing `cost` seal stones in all can be bought.
  int CanBuyAmount(int buyAmount, int cost) const;
  /// Name, description with the current value, count and price in the display language.
  void UpdateRareItemSlotUI();
  /// Follows the language changes and refreshes.
  void DelegateAdd();

  /// The description template of `language` with its placeholders filled for `value`.
  std::string Description(Language language, float value) const;

 private:
  void ApplyEffect(float value) const;
  Language DisplayLanguage() const;

  engine::WeakRef<LocalizationManager> subscribedTo_;
  engine::Event<>::Token subscription_ = 0;
};
