#include "presentation/ColorCueMark.hpp"

#include <string_view>

#include "platform/ui/Image.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SettingsWindowController.hpp"

namespace {

bool AidOn() {
  const LocalizationManager* localization = LocalizationManager::instance;
  const SettingsWindowController* window =
      localization != nullptr ? localization->settingsWindowController.Get() : nullptr;
  return window != nullptr && window->colorBlindAid;
}

}  // namespace

std::shared_ptr<const engine::Sprite> ColorCueMark::ShapeFor(const std::string& spriteName) const {
  const std::string_view name = spriteName;
  if (name.ends_with("_red")) return redShape;
  if (name.ends_with("_green")) return greenShape;
  if (name.ends_with("_blue")) return blueShape;
  return nullptr;
}

void ColorCueMark::Update() {
  engine::Image* stamp = mark.Get();
  if (stamp == nullptr) return;
  const engine::Image* shown = cue.Get();
  std::shared_ptr<const engine::Sprite> shape;
  if (AidOn() && shown != nullptr && shown->sprite) shape = ShapeFor(shown->sprite->name);
  stamp->sprite = shape;
  stamp->color.a = shape ? 1.0f : 0.0f;
}
