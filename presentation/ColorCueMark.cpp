/*
 * Stamps a shape on a coloured cue while the colour-blind aid is on, so that the cue can be told
 * apart without its hue. Update picks the shape from colorOf, or else from the shown image's
 * sprite name, and puts it on the interface mark, the world mark or both. While the aid is off the
 * component clears its marks and pauses its updates until the settings window reports a change.
 */
#include "presentation/ColorCueMark.hpp"

#include <string_view>

#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/ui/Image.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SettingsWindowController.hpp"

namespace {

SettingsWindowController* AidSwitch() {
  const LocalizationManager* localization = LocalizationManager::instance;
  return localization != nullptr ? localization->settingsWindowController.Get() : nullptr;
}

}  // namespace

std::shared_ptr<const engine::Sprite> ColorCueMark::ShapeFor(const std::string& spriteName) const {
  const std::string_view name = spriteName;
  // The colour must be a whole word after an underscore: gate_red and gate_red_big count as red,
  // gate_redder does not.
  const auto says = [name](std::string_view colour) {
    const std::string word = "_" + std::string(colour);
    return name.ends_with(word) || name.find(word + "_") != std::string_view::npos;
  };
  if (says("red")) return redShape;
  if (says("green")) return greenShape;
  if (says("blue")) return blueShape;
  return nullptr;
}

std::shared_ptr<const engine::Sprite> ColorCueMark::ShapeFor(ColorType colorType) const {
  switch (colorType) {
    case ColorType::Red:
      return redShape;
    case ColorType::Green:
      return greenShape;
    case ColorType::Blue:
      return blueShape;
    case ColorType::White:
    case ColorType::Black:
      break;
  }
  return nullptr;
}

void ColorCueMark::Update() {
  SettingsWindowController* window = AidSwitch();
  const bool aidOn = window != nullptr && window->colorBlindAid;
  std::shared_ptr<const engine::Sprite> shape;
  if (aidOn) {
    if (colorOf) {
      shape = ShapeFor(colorOf());
    } else if (const engine::Image* shown = cue.Get(); shown != nullptr && shown->sprite && shown->color.a > 0) {
      shape = ShapeFor(shown->sprite->name);
    }
  }
  if (engine::Image* stamp = mark.Get()) {
    if (stamp->sprite != shape) stamp->sprite = shape;
    stamp->color.a = shape ? 1.0f : 0.0f;
  }
  if (engine::SpriteRenderer* stamp = worldMark.Get()) {
    const engine::TextMesh* text = worldText.Get();
    if (stamp->sprite != shape) stamp->sprite = shape;
    stamp->color.a = shape && text != nullptr ? text->color.a : 0.0f;
    if (text != nullptr) stamp->sortingOrder = text->sortingOrder;
  }
  // Reached after the marks are cleared, so none stays visible during the pause. With no window
  // yet there is nothing to listen to, and updates go on until one appears.
  if (!aidOn && window != nullptr) SleepUntilTheAidChanges(*window);
}

void ColorCueMark::SleepUntilTheAidChanges(SettingsWindowController& window) {
  // Drops an earlier subscription first, since listenToken_ has room for just one.
  StopListening();
  listenedTo_ = &window;
  engine::WeakRef<ColorCueMark> self(this);
  listenToken_ = window.colorBlindAidChanged.Subscribe([self](bool) {
    if (ColorCueMark* mark = self.Get()) {
      mark->StopListening();
      mark->ResumeUpdates();
    }
  });
  PauseUpdates();
}

void ColorCueMark::StopListening() {
  if (SettingsWindowController* window = listenedTo_.Get()) window->colorBlindAidChanged.Unsubscribe(listenToken_);
  listenedTo_.Reset(nullptr);
}

void ColorCueMark::OnDestroy() { StopListening(); }
