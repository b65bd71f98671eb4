#include "app/screens/ColorCueMarks.hpp"

#include <cmath>

#include "app/screens/WidgetKit.hpp"
#include "combat/DamagePopup.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/ui/Image.hpp"
#include "presentation/ColorCueMark.hpp"

namespace {

constexpr float kPopupMarkSize = 0.2f;
// A digit's width as a share of the font size, and the room left between the mark and the digits.
constexpr float kDigitWidth = 0.56f;
constexpr float kPopupMarkGap = 0.04f;

/// Keeps a number's shape just left of its digits, on their line: above them it covered the
/// number stacked over it and the next enemy's life bar.
class BesideTheDigits : public engine::Component {
 public:
  const engine::TextMesh* text = nullptr;
  void Update() override {
    if (text == nullptr) return;
    size_t glyphs = 0;
    for (const char c : text->text) glyphs += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    const float em = text->fontSize * std::abs(text->gameObject().transform.localScale.y);
    const float half = 0.5f * kDigitWidth * em * static_cast<float>(glyphs);
    gameObject().transform.localPosition = {-(half + kPopupMarkGap + kPopupMarkSize / 2), 0, 0};
  }
};

ColorCueMark& AddShapes(engine::GameObject& object) {
  auto& mark = object.AddComponent<ColorCueMark>();
  const engine::RenderSystem& render = object.GetScene().GetEngine().Render();
  mark.redShape = render.FindSprite("cue_shape_red");
  mark.greenShape = render.FindSprite("cue_shape_green");
  mark.blueShape = render.FindSprite("cue_shape_blue");
  return mark;
}

ColorCueMark& StampOver(engine::GameObject& parent, engine::Image& cue, engine::Vector2 offset, float size) {
  engine::Scene& scene = parent.GetScene();
  engine::GameObject& object = widget_kit::Box(scene, parent, "ColorCueMark", {0.5f, 0.5f}, offset, {size, size});
  auto& stamp = object.AddComponent<engine::Image>();
  stamp.preserveAspect = true;
  stamp.raycastTarget = false;
  stamp.color.a = 0;
  ColorCueMark& mark = AddShapes(object);
  mark.cue = &cue;
  mark.mark = &stamp;
  return mark;
}

/// The hit's colour, told by the colour the popup gave its text (a critical hit flashes the text
/// itself, so its current colour would not do).
ColorType PopupColor(const DamagePopup& popup) {
  const auto same = [&popup](ColorType colorType) {
    const engine::Color c = DamagePopup::TextColorOf(colorType);
    return c.r == popup.textColor.r && c.g == popup.textColor.g && c.b == popup.textColor.b;
  };
  for (ColorType colorType : {ColorType::Red, ColorType::Green, ColorType::Blue}) {
    if (same(colorType)) return colorType;
  }
  return ColorType::White;
}

}  // namespace

void AddColorCueMark(engine::GameObject& parent, engine::Image& cue, engine::Vector2 offset, float size) {
  StampOver(parent, cue, offset, size);
}

void AddColorCueMark(engine::GameObject& parent, engine::Image& cue, engine::Vector2 offset, float size,
                     ColorType colorType) {
  StampOver(parent, cue, offset, size).colorOf = [colorType] { return colorType; };
}

void AddDamagePopupCueMark(engine::GameObject& popup) {
  auto* damagePopup = popup.GetComponent<DamagePopup>();
  auto* text = popup.GetComponentInChildren<engine::TextMesh>(true);
  if (damagePopup == nullptr || text == nullptr) return;
  engine::GameObject& object = popup.GetScene().CreateObject("ColorCueMark", &popup);
  object.AddComponent<BesideTheDigits>().text = text;
  auto& stamp = object.AddComponent<engine::SpriteRenderer>();
  stamp.useCustomSize = true;
  stamp.size = {kPopupMarkSize, kPopupMarkSize};
  stamp.sortingLayerName = text->sortingLayerName;
  stamp.color.a = 0;
  ColorCueMark& mark = AddShapes(object);
  mark.worldMark = &stamp;
  mark.worldText = text;
  mark.colorOf = [popupRef = engine::WeakRef<DamagePopup>(damagePopup)] {
    const DamagePopup* shown = popupRef.Get();
    return shown != nullptr ? PopupColor(*shown) : ColorType::White;
  };
}
