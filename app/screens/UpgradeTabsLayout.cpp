/*
 * Builds the stat page, the character sheet, the equipment page and the quick-equip bar, and
 * returns pointers to their controllers. Row builders create the widgets and hand back plain
 * pointers, which the page builders copy into controller fields; taps run the other way, from
 * button subscriptions into controller methods. Small components on the buttons poll every frame
 * for affordability and worn gear, so the looks follow the state without a message from the
 * controllers. A family index of 0, 1 or 2 (strength, dexterity, intelligence) ties the tables,
 * enum casts and rows together.
 */
#include "app/screens/UpgradeTabsLayout.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/screens/ColorCueMarks.hpp"
#include "app/screens/MainScreenLayout.hpp"
#include "app/screens/WidgetKit.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizedText.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/CharacterInfoWindowController.hpp"
#include "progression/EquipmentTabController.hpp"
#include "progression/OrbPayment.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "progression/StatusTabController.hpp"
#include "progression/WeaponSlot.hpp"
#include "progression/WeaponSwapController.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace widget_kit;

const Color kCream = Color{0.96f, 0.91f, 0.78f, 1};
const Color kMuted = Color{0.72f, 0.66f, 0.6f, 1};
// A price the orbs do not cover: a pale rose that still reads on the dimmed gold frame.
const Color kShort = Color{1.0f, 0.8f, 0.74f, 1};
const Color kDimmed = Color{0.48f, 0.46f, 0.46f, 1};

// Indexed by family, like the other family tables here. The same number is cast to Stats,
// WeaponType and ArmorType, so reordering one table alone would pair a row with another family's
// orb, icon or price.
constexpr const char* kOrbSprites[] = {"item_red_orb", "item_green_orb", "item_blue_orb"};
constexpr const char* kFamilyIcons[] = {"ui_icon_family_str", "ui_icon_family_dex", "ui_icon_family_int"};
// The colour of a family's weapon and armor, which the colour-blind aid also shows as a shape.
constexpr ColorType kFamilyColors[] = {ColorType::Red, ColorType::Green, ColorType::Blue};
constexpr ItemIndex kOrbs[] = {ItemIndex::RedOrb, ItemIndex::GreenOrb, ItemIndex::BlueOrb};

/// A rectangle by its top-left corner inside its parent (y down), as the pages are drawn.
GameObject& At(engine::Scene& scene, GameObject& parent, const std::string& name, float x, float y, float w, float h) {
  // Box places the rectangle's centre, so half the size is added to the corner, and y is negated
  // because offsets run upward. A 48 by 48 icon at (10, 14) gets the offset (34, -38).
  return Box(scene, parent, name, {0, 1}, {x + w / 2, -(y + h / 2)}, {w, h});
}

engine::Text& Number(GameObject& object, const char* shown, float size, Color color,
                     engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft) {
  engine::Text& text = FixedText(object, shown, size, color);
  text.alignment = alignment;
  return text;
}

// The translated counterpart of Number. It puts a Text and a LocalizedText on the object and
// returns the Text, so callers can adjust the face, as the bold titles do.
engine::Text& Caption(GameObject& object, const char* key, float size, Color color,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft) {
  LocalizedText& label = Label(object, key, size, color, false, false);
  label.textElement->wrap = false;
  label.textElement->alignment = alignment;
  return *label.textElement;
}

// Taps pass through the picture, so an icon laid over a button does not swallow the press meant
// for it.
engine::Image& Picture(engine::Scene& scene, GameObject& object, const char* sprite) {
  auto& image = object.AddComponent<engine::Image>();
  image.sprite = Sprite(scene, sprite);
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

/// Dims a buy button and tints its price while the next purchase cannot be paid; the button
/// still takes the tap, which answers with the refusal sound.
class PurchaseLook : public engine::Component {
 public:
  std::function<bool()> canBuy;
  /// The price to show, set every frame when given (a multiplier's run follows the orbs held).
  std::function<std::string()> priceLabel;
  engine::Image* frame = nullptr;
  engine::Text* price = nullptr;
  void Update() override {
    // Asked again every frame, because orbs and prices change without notifying this component. An
    // unset canBuy counts as not payable.
    const bool can = canBuy && canBuy();
    if (price != nullptr && priceLabel) price->text = priceLabel();
    if (frame != nullptr) frame->color = can ? Color::White() : kDimmed;
    // Dark digits on the bright gold of a button that can be pressed.
    if (price != nullptr) price->color = can ? kInk : kShort;
  }
};

/// Whether the weapon or armor of `family` is the one worn, looked up on the tagged slots.
class WornWatch : public engine::Component {
 public:
  // 0, 1 or 2. IsWorn casts it to WeaponType or ArmorType, so both enums have to follow the
  // strength, dexterity, intelligence order.
  int family = 0;
  bool weapon = true;

 protected:
  // False while no tagged slot can be found, so nothing is marked as worn until one exists.
  bool IsWorn() {
    if (weapon) {
      const WeaponSlot* slot = Found(weaponSlot_, "WeaponSlot");
      return slot != nullptr && slot->equippedWeaponType == static_cast<WeaponType>(family);
    }
    const ArmorSlot* slot = Found(armorSlot_, "ArmorSlot");
    return slot != nullptr && slot->equippedArmorType == static_cast<ArmorType>(family);
  }

 private:
  /// The slot by its tag, looked up again only once the one found is gone.
  template <typename Slot>
  Slot* Found(engine::WeakRef<Slot>& ref, const char* tag) {
    // A weak reference turns null when its slot is destroyed, which sends the next call to the tag
    // search. If that finds no holder, null is stored and the search repeats on later calls until
    // a slot appears.
    if (Slot* slot = ref.Get()) return slot;
    const engine::GameObject* holder = GetEngine().FindWithTag(tag);
    ref = holder != nullptr ? holder->GetComponent<Slot>() : nullptr;
    return ref.Get();
  }

  engine::WeakRef<WeaponSlot> weaponSlot_;
  engine::WeakRef<ArmorSlot> armorSlot_;
};

/// Marks the worn weapon or armor on its row: the equip button turns dark with a gold rim and
/// reads "Equipped", so the tab tells what the hero wears, as the quick-equip bar does.
class WornLook : public WornWatch {
 public:
  engine::Image* frame = nullptr;
  LocalizedText* caption = nullptr;
  std::shared_ptr<const engine::Sprite> normalSprite;
  std::shared_ptr<const engine::Sprite> wornSprite;

  void Update() override {
    const bool worn = IsWorn();
    // Sprite, key and text style are written only when the answer changes. With shown_ still
    // empty, the first Update writes them whatever the answer, so a row that starts unworn gets
    // its normal look too.
    if (shown_.has_value() && *shown_ == worn) return;
    shown_ = worn;
    if (frame != nullptr) frame->sprite = worn ? wornSprite : normalSprite;
    if (caption != nullptr) {
      caption->ChangeTextKey(worn ? "gear_equipped" : "gear_equip");
      if (engine::Text* text = caption->textElement.Get()) {
        text->color = worn ? kGold : kInk;
        text->fontSize = worn ? 12 : 15;  // "Equipped" is the longer word
      }
    }
  }

 private:
  std::optional<bool> shown_;
};

/// Marks the worn weapon and armor on the quick-equip bar: a gold rim and a check in the corner,
/// so the six look-alike buttons tell at a glance what the hero wears.
class WornBadge : public WornWatch {
 public:
  engine::Image* rim = nullptr;
  engine::Image* check = nullptr;

  void Update() override {
    // Visibility goes through alpha, which leaves the marks' other colour channels alone. No last
    // state is kept, unlike in WornLook: the same value is simply written again.
    const float shown = IsWorn() ? 1.0f : 0.0f;
    if (rim != nullptr) rim->color.a = shown;
    if (check != nullptr) check->color.a = shown;
  }
};

/// A framed button with an orb and its price, centred in `object`.
engine::Text& PriceButton(engine::Scene& scene, GameObject& object, int family, engine::Button*& button,
                          std::function<bool()> canBuy) {
  // The object needs its final size before this point, since the orb and price are placed from
  // sizeDelta. On the 120 by 52 stat button the orb sits 13 down and the price is 76 wide; on the
  // 94 by 30 gear button it sits 2 down and the price is 50 wide.
  engine::Image& frame = Framed(object, Sprite(scene, "ui_button"), kButtonBorder);
  button = &object.AddComponent<engine::Button>();
  const Vector2 size = engine::RectTransform::Of(object).sizeDelta;
  GameObject& orb = At(scene, object, "Orb", 8, (size.y - 26) / 2, 26, 26);
  AddColorCueMark(orb, Picture(scene, orb, kOrbSprites[family]), {9, -8}, 11);
  engine::Text& price = Outlined(Number(At(scene, object, "Price", 36, 0, size.x - 44, size.y), "0", 18, kCream,
                                        engine::TextAnchor::MiddleCenter));
  // priceLabel is left unset here, so the price keeps its "0" until the caller fetches this
  // component and gives it one.
  auto& look = object.AddComponent<PurchaseLook>();
  look.canBuy = std::move(canBuy);
  look.frame = &frame;
  look.price = &price;
  return price;
}

// ------------------------------------------------------------------------------------------------
// The stat page: a row per attribute and the button that opens the character sheet.

constexpr float kPageWidth = 500;
// Strength comes with life, dexterity with critical, intelligence with mana. BuildStatPage relies
// on the same pairing when it assigns the derived texts.
constexpr const char* kStatKeys[] = {"stat_strength", "stat_dexterity", "stat_intelligence"};
constexpr const char* kDerivedKeys[] = {"stat_life", "stat_critical", "stat_mana"};

struct StatRowTexts {
  engine::Text* value = nullptr;
  engine::Text* derived = nullptr;
  engine::Text* damage = nullptr;
  engine::Button* buy = nullptr;
  engine::Text* price = nullptr;
};

// Rows are 76 high on a pitch of 82, so the three start at 0, 82 and 164 and end at 240, above the
// character sheet's button at 252. The row object goes out through rowObject, as the controller
// keeps it beside the texts.
StatRowTexts StatRow(engine::Scene& scene, GameObject& page, int family, GameObject*& rowObject) {
  constexpr float kRowHeight = 76;
  GameObject& row = At(scene, page, std::string("Row") + std::to_string(family), 0, family * (kRowHeight + 6), kPageWidth,
                       kRowHeight);
  rowObject = &row;
  Framed(row, Sprite(scene, "ui_message_plate"), 12).raycastTarget = false;
  engine::Image& familyIcon = Picture(scene, At(scene, row, "Icon", 10, 14, 48, 48), kFamilyIcons[family]);
  AddColorCueMark(familyIcon.gameObject(), familyIcon, {18, -18}, 18, kFamilyColors[family]);
  StatRowTexts texts;
  Caption(At(scene, row, "Name", 68, 8, 130, 24), kStatKeys[family], 16, kMuted);
  texts.value = &Number(At(scene, row, "Value", 68, 32, 130, 36), "10", 28, kGold);
  Caption(At(scene, row, "DerivedLabel", 180, 12, 112, 24), kDerivedKeys[family], 14, kMuted);
  texts.derived = &Number(At(scene, row, "Derived", 282, 12, 78, 24), "0", 17, kCream,
                          engine::TextAnchor::MiddleRight);
  // The regular face at a size up draws a decimal point that reads as one, not as a comma.
  texts.derived->bold = false;
  texts.derived->fontSize = 18;
  Caption(At(scene, row, "DamageLabel", 180, 40, 112, 24), "stat_damage", 14, kMuted);
  texts.damage = &Number(At(scene, row, "Damage", 292, 40, 68, 24), "0", 17, kCream, engine::TextAnchor::MiddleRight);
  GameObject& buy = At(scene, row, "UpButton", 370, 12, 120, 52);
  // The status manager is looked up on each call, not captured, since it may not exist yet when
  // the page is built. Until it and its tab are there, the answer is no and the button stays
  // dimmed.
  texts.price = &PriceButton(scene, buy, family, texts.buy, [family] {
    const PlayerStatusManager* status = PlayerStatusManager::instance;
    if (status == nullptr || status->statusTabController == nullptr) return false;
    return OrbsOwned(kOrbs[family]) >= status->statusTabController->CalcCost(static_cast<Stats>(family));
  });
  // Has to come after PriceButton, which puts the PurchaseLook on this object.
  buy.GetComponent<PurchaseLook>()->priceLabel = [family]() -> std::string {
    const PlayerStatusManager* status = PlayerStatusManager::instance;
    if (status == nullptr || status->statusTabController == nullptr) return "0";
    const StatusTabController& tab = *status->statusTabController;
    const int units = ToInt(tab.multiplierNumber);
    // The run depends on the orbs held as well as on the multiplier, so the label is worked out
    // afresh from current values and no price is cached.
    const auto run = tab.PriceOfRun(static_cast<Stats>(family), units, OrbsOwned(kOrbs[family]));
    return RunLabel(units, run);
  };
  return texts;
}

// Each row's widgets are copied by hand into the controller's named fields, in family order. A
// crossed index still compiles and would show one attribute's figures on another's row.
StatusTabController& BuildStatPage(engine::Scene& scene, GameObject& page) {
  page.tag = "StatusTab";
  auto& tab = page.AddComponent<StatusTabController>();
  StatRowTexts rows[3];
  GameObject* objects[3] = {};
  for (int family = 0; family < 3; ++family) rows[family] = StatRow(scene, page, family, objects[family]);
  tab.strength = objects[0];
  tab.dexterity = objects[1];
  tab.intelligence = objects[2];
  tab.Str = rows[0].value, tab.Life = rows[0].derived, tab.StrDmg = rows[0].damage;
  tab.strUp = rows[0].buy, tab.strUpCost = rows[0].price;
  tab.Dex = rows[1].value, tab.Crt = rows[1].derived, tab.DexDmg = rows[1].damage;
  tab.dexUp = rows[1].buy, tab.dexUpCost = rows[1].price;
  tab.Int = rows[2].value, tab.Mana = rows[2].derived, tab.IntDmg = rows[2].damage;
  tab.intUp = rows[2].buy, tab.intUpCost = rows[2].price;
  // The handlers keep a reference to the controller, so it has to live as long as the buttons;
  // both belong to the same page.
  tab.strUp->onClick.Subscribe([&tab] { tab.StrUpClick(); });
  tab.dexUp->onClick.Subscribe([&tab] { tab.DexUpClick(); });
  tab.intUp->onClick.Subscribe([&tab] { tab.IntUpClick(); });
  return tab;
}

// ------------------------------------------------------------------------------------------------
// The character sheet.

constexpr const char* kLeftLines[] = {"STR", "HP", "STR_DMG", "DEX", "CRT", "DEX_DMG", "INT", "MP", "INT_DMG"};
// Matched by index with kLeftLines, which gives the object names. Adding a line means extending
// both arrays as well as the count and column height written out in BuildSheet.
constexpr const char* kLeftCaptions[] = {"info_str", "info_hp", "info_str_dmg", "info_dex", "info_crt",
                                         "info_dex_dmg", "info_int", "info_mp", "info_int_dmg"};
constexpr const char* kRightLines[] = {"ATK_SPD", "MP_GEN", "DODGE", "RARE_DC", "ITEM_DC"};
constexpr const char* kRightCaptions[] = {"info_atk_spd", "info_mp_gen", "info_dodge", "info_rare_dc", "info_item_dc"};
// Leaves room for two columns 224 wide, from 22 to 246 and from 254 to 478, with the same margin
// of 22 on the right.
constexpr Vector2 kSheetSize{500, 520};

// Reads count entries from both arrays, so neither may be shorter. Each line takes 34 units of
// height, 30 for its plate and 4 as the gap to the next.
void SheetColumn(engine::Scene& scene, GameObject& column, const char* const* lines, const char* const* captions,
                 int count) {
  constexpr float kLine = 34;
  for (int i = 0; i < count; ++i) {
    GameObject& line = At(scene, column, lines[i], 0, i * kLine, 224, kLine - 4);
    Framed(line, Sprite(scene, "ui_message_plate"), 12).raycastTarget = false;
    Caption(At(scene, line, "Label", 10, 0, 140, kLine - 4), captions[i], 14, kMuted);
    // No pointer to this text is kept: the controller is given the column objects alone, so the
    // line and Point names should not be changed without checking how it reaches the values.
    Number(At(scene, line, "Point", 100, 0, 116, kLine - 4), "0", 16, kCream, engine::TextAnchor::MiddleRight);
  }
}

// Everything hangs under a full-screen root that darkens what lies behind the window. The root
// carries the PopupView and the controller, while view.panel points at the window itself.
CharacterInfoWindowController& BuildSheet(engine::Scene& scene, GameObject& canvas, engine::PopupView*& viewOut) {
  GameObject& root = FullScreen(scene, canvas, "CharacterInfoWindow");
  auto& dim = root.AddComponent<engine::Image>();
  dim.color = Color{0, 0, 0, 0.55f};
  auto& view = root.AddComponent<engine::PopupView>();
  GameObject& window = Box(scene, root, "Window", {0.5f, 0.5f}, {0, 0}, kSheetSize);
  Framed(window, Sprite(scene, "popup_frame"), kFrameBorder);
  view.panel = &engine::RectTransform::Of(window);
  Caption(Box(scene, window, "Title", {0.5f, 1}, {0, -48}, {kSheetSize.x - 48, 40}), "info_title", 28, kGold,
          engine::TextAnchor::MiddleCenter)
      .bold = true;
  // Nine lines of 34 make the left column 306 high, from 84 to 390. The close button's top edge is
  // at 441 (520 - 52 - 27), which leaves room for one more line.
  GameObject& left = At(scene, window, "LeftSide", 22, 84, 224, 9 * 34);
  GameObject& right = At(scene, window, "RightSide", 254, 84, 224, 5 * 34);
  SheetColumn(scene, left, kLeftLines, kLeftCaptions, 9);
  SheetColumn(scene, right, kRightLines, kRightCaptions, 5);

  GameObject& close = Box(scene, window, "CloseButton", {0.5f, 0}, {0, 52}, {124, 54});
  Framed(close, Sprite(scene, "popup_button"), kButtonBorder);
  auto& closeButton = close.AddComponent<engine::Button>();
  Caption(FullScreen(scene, close, "Text"), "itembag_close", 21, kParchment, engine::TextAnchor::MiddleCenter).bold = true;
  closeButton.onClick.Subscribe([target = &view] { target->Hide(); });

  auto& controller = root.AddComponent<CharacterInfoWindowController>();
  controller.leftSide = &left;
  controller.rightSide = &right;
  // Deactivated last, once the components and pointers are in place, so the sheet starts out
  // hidden until the info button calls Show.
  root.SetActive(false);
  viewOut = &view;
  return controller;
}

// The handler shows the sheet and then refreshes it in the same tap, so each opening displays
// current figures instead of those from last time. It holds references to the view and the
// controller, which have to live as long as the button.
void SheetButton(engine::Scene& scene, GameObject& page, engine::PopupView& view,
                 CharacterInfoWindowController& sheet) {
  // Beside the multiplier row at the page's foot, clear of its three buttons.
  GameObject& object = At(scene, page, "InfoButton", 0, 252, 118, 44);
  Framed(object, Sprite(scene, "ui_button"), kButtonBorder);
  auto& button = object.AddComponent<engine::Button>();
  Caption(FullScreen(scene, object, "Text"), "info_title", 15, kInk, engine::TextAnchor::MiddleCenter).bold = true;
  button.onClick.Subscribe([&view, &sheet] {
    view.Show();
    sheet.RefreshAll();
  });
}

// ------------------------------------------------------------------------------------------------
// The equipment page: a row per item, weapons and armors of a family side by side in the order
// sword, plate, bow, leather, staff, cloth.

constexpr const char* kItemNames[] = {"weapon_sword", "armor_plate", "weapon_bow", "armor_leather", "weapon_staff",
                                      "armor_cloth"};
// Same order as kItemNames: an even index is a weapon, an odd one an armor, and index / 2 is the
// family.
constexpr const char* kItemIcons[] = {"gear_sword_icon_1", "gear_plate_icon_1", "gear_bow_icon_1",
                                      "gear_leather_icon_1", "gear_staff_icon_1", "gear_cloth_icon_1"};
// Six rows and the multiplier row at the page's foot share the page, so the rows stay slim.
constexpr float kItemRowHeight = 38;
// With the row height this gives a pitch of 40, so the last row starts at 200 and ends at 238.
constexpr float kItemRowGap = 2;

// bonus stays null on weapon rows, which have no such text; BuildEquipmentPage reads it for the
// armor rows alone.
struct ItemRowParts {
  GameObject* row = nullptr;
  engine::Image* icon = nullptr;
  engine::Text* level = nullptr;
  engine::Text* power = nullptr;
  engine::Text* bonus = nullptr;
  engine::Text* exp = nullptr;
  engine::Text* price = nullptr;
  engine::Button* equip = nullptr;
  engine::Button* upgrade = nullptr;
};

// The index alone decides what the row is. Index 3 gives family 1 and weapon false, so it shows
// leather armor, priced in green orbs and placed 120 down the page.
ItemRowParts ItemRow(engine::Scene& scene, GameObject& page, int index, EquipmentTabController& tab) {
  const int family = index / 2;
  const bool weapon = index % 2 == 0;
  ItemRowParts parts;
  GameObject& row = At(scene, page, std::string("Item") + std::to_string(index), 0, index * (kItemRowHeight + kItemRowGap),
                       kPageWidth, kItemRowHeight);
  parts.row = &row;
  Framed(row, Sprite(scene, "ui_message_plate"), 12).raycastTarget = false;
  GameObject& well = At(scene, row, "IconWell", 4, 2, 34, 34);
  Framed(well, Sprite(scene, "ui_slot_well"), 8).raycastTarget = false;
  parts.icon = &Picture(scene, At(scene, well, "Icon", 3, 3, 28, 28), kItemIcons[index]);
  AddColorCueMark(well, *parts.icon, {12, -12}, 14, kFamilyColors[family]);
  Caption(At(scene, row, "Name", 46, 1, 124, 18), kItemNames[index], 13, kMuted);
  Number(At(scene, row, "LV", 46, 19, 26, 18), "LV", 14, kGold);
  parts.level = &Number(At(scene, row, "Level", 72, 19, 40, 18), "1", 16, kGold);
  Caption(At(scene, row, "PowerLabel", 170, 1, 52, 18), weapon ? "stat_damage" : "gear_defense", 12, kMuted);
  parts.power = &Number(At(scene, row, "Power", 224, 1, 32, 18), "0", 15, kCream);
  if (!weapon) {
    Caption(At(scene, row, "BonusLabel", 258, 1, 42, 18), "gear_bonus", 12, kMuted);
    parts.bonus = &Number(At(scene, row, "Bonus", 300, 1, 26, 18), "0", 15, kCream);
  }
  Caption(At(scene, row, "ExpLabel", 170, 19, 34, 18), "gear_exp", 12, kMuted);
  parts.exp = &Number(At(scene, row, "Exp", 206, 19, 118, 18), "0/0", 14, kCream);

  GameObject& equip = At(scene, row, "EquipButton", 326, 4, 70, 30);
  engine::Image& equipFrame = Framed(equip, Sprite(scene, "ui_button"), kButtonBorder);
  parts.equip = &equip.AddComponent<engine::Button>();
  GameObject& equipText = FullScreen(scene, equip, "Text");
  Caption(equipText, "gear_equip", 15, kInk, engine::TextAnchor::MiddleCenter).bold = true;
  auto& worn = equip.AddComponent<WornLook>();
  worn.family = family;
  worn.weapon = weapon;
  worn.frame = &equipFrame;
  worn.caption = equipText.GetComponent<LocalizedText>();
  // Taken while the frame still has its plain sprite; WornLook puts it back when the item is no
  // longer worn.
  worn.normalSprite = equipFrame.sprite;
  worn.wornSprite = Sprite(scene, "ui_tab_frame_selected");
  GameObject& upgrade = At(scene, row, "UpgradeButton", 400, 4, 94, 30);
  // The tab is captured by reference, which is why the page adds the controller before it builds a
  // row. The flag picks the weapon or armor methods.
  parts.price = &PriceButton(scene, upgrade, family, parts.upgrade, [&tab, weapon, family] {
    return weapon ? tab.CanUpgradeWeapon(static_cast<WeaponType>(family))
                  : tab.CanUpgradeArmor(static_cast<ArmorType>(family));
  });
  upgrade.GetComponent<PurchaseLook>()->priceLabel = [&tab, weapon, family]() -> std::string {
    const auto weaponType = static_cast<WeaponType>(family);
    const auto armorType = static_cast<ArmorType>(family);
    // The cap is tested before the price, so an item that can rise no further shows MAX_TEXT and
    // no run is priced for it.
    if (weapon ? tab.WeaponAtMost(weaponType) : tab.ArmorAtMost(armorType)) return EquipmentTabController::MAX_TEXT;
    const int units = ToInt(tab.multiplierNumber);
    const long long orbs = OrbsOwned(kOrbs[family]);
    return RunLabel(units, weapon ? tab.PriceOfWeaponRun(weaponType, units, orbs)
                                  : tab.PriceOfArmorRun(armorType, units, orbs));
  };
  // Each row sends two consecutive codes, even for equip and odd for upgrade: row 3 sends 6 and 7.
  // The controller receives nothing but this number, so the row order cannot change by itself.
  parts.equip->onClick.Subscribe([&tab, index] { tab.ButtonClick(index * 2); });
  parts.upgrade->onClick.Subscribe([&tab, index] { tab.ButtonClick(index * 2 + 1); });
  return parts;
}

// The rows follow kItemNames, so rows[4] is the staff and rows[5] the cloth armor. A change to
// that order has to be repeated in the assignments below.
EquipmentTabController& BuildEquipmentPage(engine::Scene& scene, GameObject& page) {
  auto& tab = page.AddComponent<EquipmentTabController>();
  ItemRowParts rows[6];
  for (int i = 0; i < 6; ++i) rows[i] = ItemRow(scene, page, i, tab);
  tab.strWeapon = rows[0].row, tab.strArmor = rows[1].row, tab.dexWeapon = rows[2].row;
  tab.dexArmor = rows[3].row, tab.intWeapon = rows[4].row, tab.intArmor = rows[5].row;
  tab.StrWeaponImage = rows[0].icon, tab.StrArmorImage = rows[1].icon;
  tab.DexWeaponImage = rows[2].icon, tab.DexArmorImage = rows[3].icon;
  tab.IntWeaponImage = rows[4].icon, tab.IntArmorImage = rows[5].icon;
  tab.StrWeaponExp = rows[0].exp, tab.StrWeaponLevel = rows[0].level, tab.StrWeaponDamage = rows[0].power;
  tab.StrWeaponUpCost = rows[0].price;
  tab.StrArmorExp = rows[1].exp, tab.StrArmorLevel = rows[1].level, tab.StrArmorDefense = rows[1].power;
  tab.StrArmorBonus = rows[1].bonus, tab.StrArmorUpCost = rows[1].price;
  tab.DexWeaponExp = rows[2].exp, tab.DexWeaponLevel = rows[2].level, tab.DexWeaponDamage = rows[2].power;
  tab.DexWeaponUpCost = rows[2].price;
  tab.DexArmorExp = rows[3].exp, tab.DexArmorLevel = rows[3].level, tab.DexArmorDefense = rows[3].power;
  tab.DexArmorBonus = rows[3].bonus, tab.DexArmorUpCost = rows[3].price;
  tab.IntWeaponExp = rows[4].exp, tab.IntWeaponLevel = rows[4].level, tab.IntWeaponDamage = rows[4].power;
  tab.IntWeaponUpCost = rows[4].price;
  tab.IntArmorExp = rows[5].exp, tab.IntArmorLevel = rows[5].level, tab.IntArmorDefense = rows[5].power;
  tab.IntArmorBonus = rows[5].bonus, tab.IntArmorUpCost = rows[5].price;
  return tab;
}

// ------------------------------------------------------------------------------------------------
// The quick-equip bar: the three armors and the three weapons under the top bar.

struct SwapButtonParts {
  engine::Image* frame = nullptr;
  engine::Image* icon = nullptr;
  engine::Text* level = nullptr;
};

// Indices 0 to 2 are the armors and 3 to 5 the weapons, in family order within each half. The
// badge and the colour mark are derived from that split, so index 4 gives family 1 with weapon
// true, the bow.
SwapButtonParts SwapButton(engine::Scene& scene, GameObject& bar, int index, const char* icon,
                           WeaponSwapController& swap) {
  constexpr float kSide = 46;
  // The extra 10 separates armors from weapons: button 2 ends at 152 and button 3 starts at 166.
  // The last one ends at 312, inside the bar's width of 320.
  const float x = 6 + index * (kSide + 4) + (index >= 3 ? 10 : 0);
  GameObject& object = At(scene, bar, "SwapButton" + std::to_string(index), x, 0, kSide, kSide);
  SwapButtonParts parts;
  parts.frame = &Framed(object, Sprite(scene, "ui_slot_frame"), 12);
  auto& button = object.AddComponent<engine::Button>();
  button.onClick.Subscribe([&swap, index] { swap.ButtonClick(index); });
  auto& worn = object.AddComponent<WornBadge>();
  worn.family = index % 3;
  worn.weapon = index >= 3;
  // Under the icon and its label: the worn tile turns dark with a bright rim.
  worn.rim = &Framed(At(scene, object, "WornRim", 0, 0, kSide, kSide), Sprite(scene, "ui_tab_frame_selected"), 12);
  worn.rim->raycastTarget = false;
  parts.icon = &Picture(scene, At(scene, object, "Icon", 6, 3, kSide - 12, kSide - 16), icon);
  AddColorCueMark(object, *parts.icon, {kSide / 2 - 9, kSide / 2 - 9}, 13, kFamilyColors[index % 3]);
  // Inside the frame's rim, large enough to read at a glance.
  parts.level = &Outlined(Number(At(scene, object, "Level", 0, kSide - 21, kSide, 16), "LV 1", 13, kCream,
                                 engine::TextAnchor::MiddleCenter));
  // Created last so that it lies over the icon and the level text. It reaches 4 units past the
  // tile's right edge and 5 above its top.
  worn.check = &Picture(scene, At(scene, object, "WornCheck", kSide - 17, -5, 21, 21), "ui_check_mark");
  worn.check->raycastTarget = false;
  return parts;
}

// The bar belongs to the battle area, not to an upgrade page, so it does not depend on which page
// is open.
WeaponSwapController& BuildSwapBar(engine::Scene& scene, const MainScreenLayout& screen) {
  GameObject& bar = At(scene, *screen.battleArea, "WeaponSwapBar", 0, MainScreenLayout::kTopBarHeight + 6, 320, 46);
  auto& swap = bar.AddComponent<WeaponSwapController>();
  // Armors come first, unlike on the equipment page, which alternates weapon and armor. The
  // indices in the assignments below follow this array.
  const char* icons[] = {"gear_plate_icon_1", "gear_leather_icon_1", "gear_cloth_icon_1",
                         "gear_sword_icon_1", "gear_bow_icon_1",     "gear_staff_icon_1"};
  SwapButtonParts parts[6];
  for (int i = 0; i < 6; ++i) parts[i] = SwapButton(scene, bar, i, icons[i], swap);
  swap.strArmorBtnImg = parts[0].frame, swap.dexArmorBtnImg = parts[1].frame, swap.intArmorBtnImg = parts[2].frame;
  swap.strArmorLvText = parts[0].level, swap.dexArmorLvText = parts[1].level, swap.intArmorLvText = parts[2].level;
  swap.strWeaponBtnImg = parts[3].frame, swap.dexWeaponBtnImg = parts[4].frame, swap.intWeaponBtnImg = parts[5].frame;
  swap.strWeaponLvText = parts[3].level, swap.dexWeaponLvText = parts[4].level, swap.intWeaponLvText = parts[5].level;
  swap.strWeaponIconImg = parts[3].icon, swap.dexWeaponIconImg = parts[4].icon, swap.intWeaponIconImg = parts[5].icon;
  const char* families[] = {"sword", "bow", "staff"};
  std::vector<std::shared_ptr<const engine::Sprite>>* tables[] = {&swap.strWeaponSpriteArr, &swap.dexWeaponSpriteArr,
                                                                  &swap.intWeaponSpriteArr};
  for (int f = 0; f < 3; ++f) {
    // Sprites are numbered from 1 while the table counts from 0, so gear_bow_icon_4 ends up at
    // index 3. A missing sprite is still pushed as null, which keeps later levels at their places.
    for (int level = 1; level <= 11; ++level) {
      const std::string name = std::string("gear_") + families[f] + "_icon_" + std::to_string(level);
      tables[f]->push_back(Sprite(scene, name.c_str()));
    }
  }
  return swap;
}

}  // namespace

// Needs at least two upgrade pages, the first for stats and the second for equipment, along with a
// canvas and a battle area. The sheet goes on the canvas instead of the stat page so that it can
// cover the screen. BuildSheet fills sheetView, which SheetButton's argument then dereferences, so
// those two calls cannot be swapped.
UpgradeTabsLayout BuildUpgradeTabs(engine::Scene& scene, const MainScreenLayout& screen) {
  UpgradeTabsLayout tabs;
  GameObject& statPage = screen.upgradeTabs.pages[0]->gameObject();
  tabs.statusTab = &BuildStatPage(scene, statPage);
  engine::PopupView* sheetView = nullptr;
  tabs.characterInfo = &BuildSheet(scene, screen.canvas->gameObject(), sheetView);
  SheetButton(scene, statPage, *sheetView, *tabs.characterInfo);
  tabs.equipmentTab = &BuildEquipmentPage(scene, screen.upgradeTabs.pages[1]->gameObject());
  tabs.weaponSwap = &BuildSwapBar(scene, screen);
  return tabs;
}
