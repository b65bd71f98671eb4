#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "platform/render/Texture.hpp"

class SettingsWindowController;

namespace engine {
class Image;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

/// With the settings window's colour-blind aid on, stamps a shape on a red, green or blue cue:
/// a triangle for red, a circle for green, a square for blue. The cue's colour is read from the
/// name of the picture it shows ("lifebar_fill_red", "item_green_orb"), or given by `colorOf`
/// where no picture names it (a damage number, a weapon's family).
class ColorCueMark : public engine::Component {
 public:
  engine::WeakRef<engine::Image> cue;
  /// The cue's colour when set; the picture's name is then not read.
  std::function<ColorType()> colorOf;
  /// The stamp, drawn over the cue and hidden while the aid is off, the cue is hidden or has no
  /// such colour.
  engine::WeakRef<engine::Image> mark;
  /// The stamp of a cue drawn in the world, beside the text `worldText`, whose opacity and
  /// drawing order it follows.
  engine::WeakRef<engine::SpriteRenderer> worldMark;
  engine::WeakRef<engine::TextMesh> worldText;
  std::shared_ptr<const engine::Sprite> redShape;
  std::shared_ptr<const engine::Sprite> greenShape;
  std::shared_ptr<const engine::Sprite> blueShape;

  /// The shape for a picture's name, or null for a colour without one.
  std::shared_ptr<const engine::Sprite> ShapeFor(const std::string& spriteName) const;
  std::shared_ptr<const engine::Sprite> ShapeFor(ColorType colorType) const;

  void Update() override;
  void OnDestroy() override;

 private:
  /// With the aid off and the stamps hidden there is nothing to do until the aid is switched on.
  void SleepUntilTheAidChanges(SettingsWindowController& window);
  void StopListening();

  engine::WeakRef<SettingsWindowController> listenedTo_;
  int listenToken_ = 0;
};
