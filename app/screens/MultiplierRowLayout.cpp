/*
 * Builds the x1/x10/x100 button rows and ties each one to a multiplier controller on the same
 * object. AddMultiplierRows picks the screens, AddRow creates the row object and its controller
 * there, and BuildMultiplierRow adds the buttons and hands the controller its sprites, images and
 * padlocks. From then on a tap reaches the controller as the button's index, 0 to 2.
 */
#include "app/screens/MultiplierRowLayout.hpp"

#include <string>

#include "app/screens/MainScreenLayout.hpp"
#include "app/screens/WidgetKit.hpp"
#include "monetization/UpgradeStatsMultiplierController.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace {

using engine::GameObject;
using namespace widget_kit;

constexpr float kButtonWidth = 76;
// Distance between button centres, which leaves a gap of 9. The outer centres lie at -85 and 85,
// so the row spans 2 * 85 + 76 = 246, the width in MultiplierRowLayout::kSize; change the three
// together.
constexpr float kSpacing = 85;
constexpr const char* kCaptions[] = {"x1", "x10", "x100"};

// Centred 6 in from the button's top right corner and 30 wide, the lock sticks out by 9. It
// ignores raycasts, so it does not block taps meant for the button.
GameObject* Padlock(engine::Scene& scene, GameObject& button) {
  GameObject& lock = Box(scene, button, "LockIcon", {1, 1}, {-6, -6}, {30, 30});
  auto& image = lock.AddComponent<engine::Image>();
  image.sprite = Sprite(scene, "ui_icon_lock");
  image.preserveAspect = true;
  image.raycastTarget = false;
  return &lock;
}

}  // namespace

MultiplierRowLayout BuildMultiplierRow(engine::Scene& scene, GameObject& row,
                                       UpgradeStatsMultiplierController& controller) {
  MultiplierRowLayout layout;
  layout.row = &row;
  // The chosen multiplier shines gold; the others sit back.
  controller.btnUpImg = Sprite(scene, "ui_button_pressed");
  controller.btnDownImg = Sprite(scene, "ui_button");
  engine::Image** images[] = {&controller.button0Img, &controller.button1Img, &controller.button2Img};
  for (int index = 0; index < 3; ++index) {
    GameObject& object = Box(scene, row, std::string("Multiplier") + kCaptions[index], {0.5f, 0.5f},
                             {static_cast<float>(index - 1) * kSpacing, 0}, {kButtonWidth, MultiplierRowLayout::kSize.y});
    *images[index] = &Framed(object, controller.btnUpImg, 18);
    auto& button = object.AddComponent<engine::Button>();
    // The index is captured by value because the loop variable is gone by the time of a tap; the
    // controller is held by plain pointer and must outlive the subscription.
    button.onClick.Subscribe([target = &controller, index] { target->ButtonClick(index); });
    auto& caption = FullScreen(scene, object, "Text").AddComponent<engine::Text>();
    caption.text = kCaptions[index];
    caption.fontSize = 22;
    caption.bold = true;
    caption.color = kInk;
    caption.wrap = false;
    caption.raycastTarget = false;
    Outlined(caption);
    layout.buttons[index] = &button;
  }
  controller.btn1LockIcon = Padlock(scene, layout.buttons[1]->gameObject());
  controller.btn2LockIcon = Padlock(scene, layout.buttons[2]->gameObject());
  return layout;
}

namespace {

constexpr float kRowFoot = 34;

// Controller must be or derive from UpgradeStatsMultiplierController, which BuildMultiplierRow
// takes by reference. A null screen gets no row and yields null, so users of MultiplierRows have
// to expect empty entries.
template <typename Controller>
Controller* AddRow(engine::Scene& scene, engine::Component* screen, const char* name) {
  if (screen == nullptr) return nullptr;
  GameObject& row = Box(scene, screen->gameObject(), name, {0.5f, 0}, {0, kRowFoot}, MultiplierRowLayout::kSize);
  auto& controller = row.AddComponent<Controller>();
  BuildMultiplierRow(scene, row, controller);
  return &controller;
}

}  // namespace

MultiplierRows AddMultiplierRows(engine::Scene& scene, const MainScreenLayout& layout) {
  const auto& pages = layout.upgradeTabs.pages;
  MultiplierRows rows;
  rows.stats = AddRow<UpgradeStatsMultiplierController>(scene, pages[0], "StatsMultiplier");
  rows.equipment = AddRow<UpgradeEquipmentMultiplierController>(scene, pages[1], "EquipmentMultiplier");
  rows.skills = AddRow<UpgradeSkillsMultiplierController>(scene, pages[2], "SkillsMultiplier");
  rows.combination = AddRow<CombinationMultiplierController>(scene, layout.screens[2], "CombinationMultiplier");
  rows.rareItem = AddRow<RareItemMultiplierController>(scene, layout.screens[3], "RareItemMultiplier");
  return rows;
}
