#pragma once
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/render/DrawList.hpp"

namespace engine {

/// Base of everything an interface tree draws. A graphic fills its object's rectangle and, when
/// `raycastTarget` is set, takes the pointer there (even where it is transparent).
class Graphic : public Component {
 public:
  /// Where and how the interface system asks a graphic to draw.
  struct DrawContext {
    Rect rect;             ///< canvas units, top-left origin, y down
    Vector2 scale{1, 1};   ///< the object's scale on the canvas (font sizes and borders follow it)
    float alpha = 1;       ///< product of the groups above
    bool clip = false;
    Rect clipRect;
    float rotation = 0;    ///< degrees clockwise
    bool flipX = false;    ///< a negative scale mirrors the picture
    bool flipY = false;
  };

  Color color = Color::White();
  bool raycastTarget = true;
  /// Laid over `color` by a Selectable's normal, pressed and disabled looks; white otherwise.
  Color tintColor = Color::White();

  /// The colour drawn: `color` times `tintColor`, its alpha also times `groupAlpha`.
  Color DrawColor(float groupAlpha) const;
  /// Appends the commands that draw the graphic in `context.rect`.
  virtual void Populate(const DrawContext& context, DrawList& list) const = 0;

 protected:
  /// A command of `kind` with the colour and clip of the context.
  DrawCommand NewCommand(DrawCommand::Kind kind, const DrawContext& context) const;
};

}  // namespace engine
