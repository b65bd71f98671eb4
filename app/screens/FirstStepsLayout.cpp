/*
 * Builds an overlay that points at a target and shows one line of text: a ring of four bars, and a
 * framed plate that is itself a button. The pieces hang under one full-screen holder that carries
 * the FirstStepsGuide, which is handed pointers to the ring, the plate and the text. A tap on the
 * plate goes back to that guide.
 */
#include "app/screens/FirstStepsLayout.hpp"

#include "app/screens/WidgetKit.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/FirstStepsGuide.hpp"
#include "presentation/LocalizedText.hpp"

using namespace widget_kit;

namespace {

// Over the floor of the battle, below the hero and the enemies, above the skill slots.
constexpr float kLineY = 328;
constexpr float kLineHeight = 56;
constexpr float kCloseSize = 40;
constexpr float kRing = 5;

}  // namespace

FirstStepsGuide& AddFirstSteps(engine::Scene& scene, engine::GameObject& canvas) {
  engine::GameObject& holder = FullScreen(scene, canvas, "FirstSteps");
  auto& guide = holder.AddComponent<FirstStepsGuide>();

  // A gold ring of four bars round the target, open in the middle so the target shows.
  engine::GameObject& glow = Rect(scene, holder, "Glow", 0, 0, 10, 10);
  const struct {
    const char* name;
    engine::Vector2 min, max, size;
  } bars[] = {{"Top", {0, 1}, {1, 1}, {0, kRing}},
              {"Bottom", {0, 0}, {1, 0}, {0, kRing}},
              {"Left", {0, 0}, {0, 1}, {kRing, 0}},
              {"Right", {1, 0}, {1, 1}, {kRing, 0}}};
  // Each bar stretches along one edge through its anchors, so the ring keeps its shape when the
  // glow, 10 by 10 here, gets another size. The Top bar spans anchors {0, 1} to {1, 1} with size
  // {0, 5}: full width and 5 high, half of it outside the edge.
  for (const auto& bar : bars) {
    engine::GameObject& side = scene.CreateObject(bar.name, &glow);
    auto& rect = engine::RectTransform::Of(side);
    rect.anchorMin = bar.min;
    rect.anchorMax = bar.max;
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = bar.size;
    auto& image = side.AddComponent<engine::Image>();
    image.color = engine::Color::FromBytes(0xff, 0xe0, 0x70);
    image.raycastTarget = false;
  }
  guide.pointer = &glow;

  engine::GameObject& line = Rect(scene, holder, "Line", 20, kLineY, 500, kLineHeight);
  guide.line = &line;
  Framed(line, Sprite(scene, "ui_message_plate"), 12).color.a = 0.95f;
  auto& dismiss = line.AddComponent<engine::Button>();
  dismiss.transition = engine::Selectable::Transition::None;
  dismiss.onClick.Subscribe([target = &guide] { target->DismissShown(); });
  // The text is 500 - 28 - 40 = 432 wide from x 14, so it ends at 446, short of the icon at 452.
  engine::GameObject& textObject = Rect(scene, line, "Text", 14, 0, 500 - 28 - kCloseSize, kLineHeight);
  LocalizedText& text = Label(textObject, "firststeps_attribute", 18, kGold, true, false);
  text.textElement->alignment = engine::TextAnchor::MiddleLeft;
  text.textElement->raycastTarget = false;
  Outlined(*text.textElement.Get());
  guide.lineText = &text;
  engine::GameObject& close = Rect(scene, line, "CloseX", 500 - kCloseSize - 8, (kLineHeight - kCloseSize) / 2,
                                   kCloseSize, kCloseSize);
  auto& closeIcon = Framed(close, Sprite(scene, "popup_icon_x"), 0);
  closeIcon.preserveAspect = true;
  // The icon has no button of its own, so a tap on it must pass through to the plate.
  closeIcon.raycastTarget = false;
  return guide;
}
