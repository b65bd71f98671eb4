#pragma once
#include <memory>
#include <string>

#include "platform/Component.hpp"
#include "platform/render/Texture.hpp"

namespace engine {
class Image;
}

/// With the settings window's colour-blind aid on, stamps a shape on a red, green or blue cue:
/// a triangle for red, a circle for green, a square for blue. The cue's colour is read from the
/// name of the picture it shows ("lifebar_fill_red", "level_icon_green").
class ColorCueMark : public engine::Component {
 public:
  engine::WeakRef<engine::Image> cue;
  /// The stamp, drawn over the cue and hidden while the aid is off or the cue has no such colour.
  engine::WeakRef<engine::Image> mark;
  std::shared_ptr<const engine::Sprite> redShape;
  std::shared_ptr<const engine::Sprite> greenShape;
  std::shared_ptr<const engine::Sprite> blueShape;

  /// The shape for a picture's name, or null for a colour without one.
  std::shared_ptr<const engine::Sprite> ShapeFor(const std::string& spriteName) const;

  void Update() override;
};
