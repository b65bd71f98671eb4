/*
 * Builds the notice line: a plate and a text that starts out empty in the refusal colour, both
 * handed to the NoticeLine component and both ignoring raycasts.
 */
#include "app/screens/NoticeLineLayout.hpp"

#include "app/screens/WidgetKit.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/NoticeLine.hpp"

using namespace widget_kit;

NoticeLine& AddNoticeLine(engine::Scene& scene, engine::GameObject& canvas) {
  // Over the foot of the battle, clear of the top bar and of the windows' buttons.
  engine::GameObject& object = Rect(scene, canvas, "NoticeLine", 20, 330, 500, 46);
  object.tag = NoticeLine::TAG;
  auto& line = object.AddComponent<NoticeLine>();
  line.plate = &Framed(object, Sprite(scene, "ui_message_plate"), 12);
  line.plate->raycastTarget = false;
  // Inset by 12 on both sides, 12 + 476 + 12 = 500, to keep the text off the plate's ends.
  engine::GameObject& textObject = Rect(scene, object, "Text", 12, 0, 476, 46);
  line.text = &Outlined(FixedText(textObject, "", 17, NoticeLine::ColorOf(NoticeLine::Kind::Refusal)));
  line.text->raycastTarget = false;
  return line;
}
