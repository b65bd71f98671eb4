/*
 * Builds a square image object under a parent and gives it a ColorCueMark wired to the cue image,
 * the stamp and one sprite each for red, green and blue.
 */
#include "app/ColorCueMarks.hpp"

#include "app/WidgetKit.hpp"
#include "platform/GameObject.hpp"
#include "platform/Engine.hpp"
#include "platform/Scene.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/Image.hpp"
#include "presentation/ColorCueMark.hpp"

void AddColorCueMark(engine::GameObject& parent, engine::Image& cue, engine::Vector2 offset, float size) {
  engine::Scene& scene = parent.GetScene();
  engine::GameObject& object = widget_kit::Box(scene, parent, "ColorCueMark", {0.5f, 0.5f}, offset, {size, size});
  auto& stamp = object.AddComponent<engine::Image>();
  stamp.preserveAspect = true;
  // Keeps the stamp from catching pointer hits meant for what lies under it.
  stamp.raycastTarget = false;
  // Starts fully transparent, so no blank square shows.
  stamp.color.a = 0;
  auto& mark = object.AddComponent<ColorCueMark>();
  // Stored as a plain address, so the cue has to live as long as the mark uses it.
  mark.cue = &cue;
  mark.mark = &stamp;
  mark.redShape = scene.GetEngine().Render().FindSprite("cue_shape_red");
  mark.greenShape = scene.GetEngine().Render().FindSprite("cue_shape_green");
  mark.blueShape = scene.GetEngine().Render().FindSprite("cue_shape_blue");
}
