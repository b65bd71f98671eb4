#pragma once
#include <string>

#include "platform/backends/Backend.hpp"
#include "platform/backends/sdl/PointerMapper.hpp"

namespace engine {

/// No window and no sound device: the same frames, as fast as they are asked for. Tests, the
/// simulator and CI run on it.
class HeadlessBackend final : public Backend {
 public:
  /// Always succeeds; remembers the font folders for screenshots.
  bool Initialize(const BackendConfig& config) override;
  /// There are no events; false once the engine is quitting.
  bool PumpEvents(Engine& engine) override;
  /// Nothing to show.
  void Present(const DrawList&) override {}
  /// Draws `list` with SDL's software renderer, which needs no display, and writes a PNG file.
  bool SaveScreenshot(const DrawList& list, int width, int height, const std::string& path) override;
  std::vector<TextContrast> MeasureTexts(const DrawList& list, int width, int height) override;
  /// Frames run back to back.
  bool PacesToRealTime() const override { return false; }
  /// Mapped as the window's mouse would be, onto a window of the configured size.
  void SendPointer(Engine& engine, PointerEvent::Type type, int x, int y) override;
  void SendKey(Engine& engine, const std::string& name, bool down) override;
  void SendWheel(Engine& engine, int x, int y, float lines) override;
  /// Goes straight into the input, as the window's controller events would.
  void SendPad(Engine& engine, PadButton button, bool down) override;
  void WindowSize(int& width, int& height) const override;

 private:
  BackendConfig config_;
  PointerMapper pointer_;
};

}  // namespace engine
