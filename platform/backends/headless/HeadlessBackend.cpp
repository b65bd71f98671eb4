/*
 * Runs the engine's input and pictures without a window: scripted pointer, key, wheel and pad
 * events are pushed into `engine.input`, and pictures are drawn on request into a temporary
 * offscreen target. The stored config links the two halves, giving the window size the mouse is
 * mapped through and the font folders for drawing. Until Initialize replaces it, the defaults of
 * BackendConfig (450 x 800) apply.
 */
#include "platform/backends/headless/HeadlessBackend.hpp"

#include "platform/Engine.hpp"
#include "platform/backends/sdl/OffscreenTarget.hpp"

namespace engine {

bool HeadlessBackend::Initialize(const BackendConfig& config) {
  config_ = config;
  return true;
}

bool HeadlessBackend::PumpEvents(Engine& engine) { return !engine.QuitRequested(); }

std::vector<TextContrast> HeadlessBackend::MeasureTexts(const DrawList& list, int width, int height) {
  OffscreenTarget target(width, height, config_.fontFolders);
  return target.MeasureTexts(list);
}

bool HeadlessBackend::SaveScreenshot(const DrawList& list, int width, int height, const std::string& path) {
  return OffscreenTarget::Save(list, width, height, path, config_.fontFolders);
}

void HeadlessBackend::SendPointer(Engine& engine, PointerEvent::Type type, int x, int y) {
  // The mapper is a member because it remembers a press between calls, so events must arrive in
  // the order they happened.
  const auto mapped = pointer_.Map(type, PointerMapper::PixelCentre(x, y),
                                   {static_cast<float>(config_.windowWidth), static_cast<float>(config_.windowHeight)});
  if (mapped) engine.input.PushPointer(*mapped);
}

void HeadlessBackend::SendKey(Engine& engine, const std::string& name, bool down) {
  // Both names leave as "Escape"; going down also pushes a back key, while going up sends the key
  // event alone.
  const bool back = name == "Escape" || name == "Back";
  if (down && back) engine.input.PushBackKey();
  engine.input.PushKey(KeyEvent{back ? "Escape" : name, down, name == "?"});
}

void HeadlessBackend::SendWheel(Engine& engine, int x, int y, float lines) {
  const auto at = PointerMapper::ToPicture(PointerMapper::PixelCentre(x, y), {static_cast<float>(config_.windowWidth),
                                                                               static_cast<float>(config_.windowHeight)});
  // Nothing is pushed when the mouse is over the bars.
  if (at) engine.input.PushWheel(WheelEvent{*at, lines, 0});
}

void HeadlessBackend::SendPad(Engine& engine, PadButton button, bool down) { engine.input.PushPad(PadEvent{button, down}); }

void HeadlessBackend::WindowSize(int& width, int& height) const {
  width = config_.windowWidth;
  height = config_.windowHeight;
}

}  // namespace engine
