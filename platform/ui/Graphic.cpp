/*
 * Mixes a graphic's colours and fills in the parts of a draw command that do not depend on its
 * shape.
 */
#include "platform/ui/Graphic.hpp"

namespace engine {

Color Graphic::DrawColor(float groupAlpha) const {
  // A colour of 0.8 under a tint of 0.5 draws as 0.4.
  return {color.r * tintColor.r, color.g * tintColor.g, color.b * tintColor.b,
          color.a * tintColor.a * groupAlpha};
}

DrawCommand Graphic::NewCommand(DrawCommand::Kind kind, const DrawContext& context) const {
  DrawCommand command;
  command.kind = kind;
  command.color = DrawColor(context.alpha);
  command.clip = context.clip;
  command.clipRect = context.clipRect;
  command.owner = &gameObject();
  return command;
}

}  // namespace engine
