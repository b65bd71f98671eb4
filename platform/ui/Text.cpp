/*
 * Turns a text component into a single draw command in canvas units; empty text adds none.
 */
#include "platform/ui/Text.hpp"

#include <cmath>

#include "platform/render/Contrast.hpp"

namespace engine {

void Text::Populate(const DrawContext& context, DrawList& list) const {
  if (text.empty()) return;
  DrawCommand command = NewCommand(DrawCommand::Kind::Text, context);
  command.text = text;
  command.dest = context.rect;
  command.rotation = context.rotation;
  command.fontSize = fontSize * std::abs(context.scale.y);
  // Anchors run row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 sets it right and 5 / 3
  // = 1 in the middle.
  const int anchor = static_cast<int>(alignment);
  command.horizontalAlign = anchor % 3;
  command.verticalAlign = anchor / 3;
  command.bold = bold;
  command.wrap = wrap;
  if (outlineWidth > 0) {
    command.outlineWidth = outlineWidth * std::abs(context.scale.y);
    command.outlineColor = outlineContrasts ? Contrast::OutlineFor(command.color) : outlineColor;
    command.outlineColor.a *= command.color.a;
  }
  list.commands.push_back(std::move(command));
}

}  // namespace engine
