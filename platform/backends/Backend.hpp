#pragma once
#include <string>
#include <vector>

#include "platform/Input.hpp"
#include "platform/render/Contrast.hpp"
#include "platform/render/DrawList.hpp"

namespace engine {

class Engine;

/// How the app wants its backend started.
struct BackendConfig {
  int windowWidth = 450;
  int windowHeight = 800;
  bool fullscreen = false;
  std::string title;
  /// Draw into an invisible window (SDL's offscreen driver): a real frame loop without a display.
  bool offscreen = false;
  /// Folders searched for the Nanum fonts before the system's font folders.
  std::vector<std::string> fontFolders;
};

/// What the app's main loop runs on: events in, frames out.
class Backend {
 public:
  virtual ~Backend() = default;

  /// Opens what the backend needs; false, with the reason logged, when it cannot run here.
  virtual bool Initialize(const BackendConfig& config) = 0;
  /// Moves the window's events into `engine.input` and the engine; false once the app is quitting.
  virtual bool PumpEvents(Engine& engine) = 0;
  /// Shows one frame.
  virtual void Present(const DrawList& list) = 0;
  /// Draws `list` into a `width` x `height` picture, letterboxed, and writes it as a PNG file.
  virtual bool SaveScreenshot(const DrawList& list, int width, int height, const std::string& path) = 0;
  /// Draws `list` offscreen like SaveScreenshot and measures how every text stands out there.
  virtual std::vector<TextContrast> MeasureTexts(const DrawList& list, int width, int height) = 0;
  /// True when frames must be spaced at the fixed step of real time; false runs as fast as asked.
  virtual bool PacesToRealTime() const = 0;

  // Input from a play script, entering where the window's own mouse and keys enter.

  /// A left-button mouse event at a window pixel (top-left origin).
  virtual void SendPointer(Engine& engine, PointerEvent::Type type, int x, int y) = 0;
  /// A key going down or up by name ("Escape", "Return", "1", "F1", "?", ...); "Escape" and
  /// "Back" are the back key.
  virtual void SendKey(Engine& engine, const std::string& name, bool down) = 0;
  /// A turn of the mouse wheel by `lines` (up positive) with the mouse at a window pixel.
  virtual void SendWheel(Engine& engine, int x, int y, float lines) = 0;
  /// A button of a game controller going down or up; the first one plugs a controller in.
  virtual void SendPad(Engine& engine, PadButton button, bool down) = 0;
  /// The window's size in pixels, through which the mouse is mapped onto the picture.
  virtual void WindowSize(int& width, int& height) const = 0;
};

}  // namespace engine
