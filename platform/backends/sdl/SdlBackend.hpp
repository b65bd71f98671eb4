#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/backends/Backend.hpp"

namespace engine {

/// The desktop backend: an SDL2 window letterboxed to 9:16, SDL_Renderer drawing, SDL2_ttf text,
/// the mouse as touch and Escape as the back key, the keys, the wheel and game controllers as input.
class SdlBackend final : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  /// Opens the window; false, with the reason logged, without a display or without the fonts.
  bool Initialize(const BackendConfig& config) override;
  /// Window close requests the quit (the app saves and quits after the loop), minimizing or losing focus pauses, keys and mouse fill the input.
  bool PumpEvents(Engine& engine) override;
  /// Draws `list` in the window and shows it.
  void Present(const DrawList& list) override;
  /// Draws `list` offscreen with the software renderer and writes it as a PNG file.
  bool SaveScreenshot(const DrawList& list, int width, int height, const std::string& path) override;
  std::vector<TextContrast> MeasureTexts(const DrawList& list, int width, int height) override;
  /// Frames are shown at the fixed step of real time.
  bool PacesToRealTime() const override { return true; }
  /// Handled as the same SDL event from the mouse would be; the cursor moves there too.
  void SendPointer(Engine& engine, PointerEvent::Type type, int x, int y) override;
  /// Handled as the same SDL key event would be.
  void SendKey(Engine& engine, const std::string& name, bool down) override;
  /// Handled as the same SDL wheel event would be; the cursor moves there first.
  void SendWheel(Engine& engine, int x, int y, float lines) override;
  /// Pressed on SDL's virtual controller, which is plugged in at the first press.
  void SendPad(Engine& engine, PadButton button, bool down) override;
  void WindowSize(int& width, int& height) const override;

  /// Switches between the window and the desktop's full screen (F11 does too).
  void SetFullscreen(bool on);
  bool IsFullscreen() const;
  /// The window's size while windowed; false when there is no window.
  bool WindowedSize(int& width, int& height) const;
  /// Told of every switch to or from full screen.
  std::function<void(bool)> onFullscreenChanged;

  /// The folder where this user's data for `app` of `org` belongs, ending in a separator; "" if none.
  static std::string PreferencePath(const std::string& org, const std::string& app);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
