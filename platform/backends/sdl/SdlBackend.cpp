/*
 * Runs the desktop window: it starts SDL's video, opens a window with a renderer, turns SDL events
 * into engine input and shows each frame's list. The state lives in one Impl, which Initialize
 * fills through Open and replaces when opening fails. Polled events and those built by
 * SendPointer, SendKey and SendWheel go through the same Impl::Handle, so scripted input takes the
 * path of real input. Present hands the list to the painter, while screenshots and text measuring
 * go to OffscreenTarget.
 */
#include "platform/backends/sdl/SdlBackend.hpp"

#include <SDL.h>

#include <optional>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/backends/sdl/OffscreenTarget.hpp"
#include "platform/backends/sdl/PointerMapper.hpp"
#include "platform/backends/sdl/SdlPad.hpp"
#include "platform/backends/sdl/SdlPainter.hpp"

namespace engine {

namespace {
// Half the reference picture: the smallest window whose texts stay readable.
constexpr int kMinimumWidth = 270;
// 270 by 480 is 9:16, the shape of the picture, so the smallest window loses no room to bars.
constexpr int kMinimumHeight = 480;

void ReportNoDisplay(const char* what) {
  Log::Error(std::string("Cannot open a window: there is no display (") + what + ": " + SDL_GetError() +
             "). Run with --headless to play without a window.");
}

// Tries a graphics-card renderer synced to the display first, unless only software is wanted, and
// falls back to the software one. Null comes back only when the software renderer fails too.
SDL_Renderer* CreateRenderer(SDL_Window* window, bool softwareOnly) {
  SDL_Renderer* renderer = nullptr;
  if (!softwareOnly) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer;
}

std::optional<PointerEvent::Type> PointerType(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) return PointerEvent::Type::Down;
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) return PointerEvent::Type::Up;
      break;
    case SDL_MOUSEMOTION: return PointerEvent::Type::Move;
  }
  return std::nullopt;
}

// Reads the member of the event union that matches the type. Anything but a motion is taken as a
// button event, so PointerType must have accepted the event first.
Vector2 PointerPixel(const SDL_Event& event) {
  if (event.type == SDL_MOUSEMOTION) return PointerMapper::PixelCentre(event.motion.x, event.motion.y);
  return PointerMapper::PixelCentre(event.button.x, event.button.y);
}

SDL_Event MouseEvent(PointerEvent::Type type, int x, int y, bool held) {
  SDL_Event event{};
  if (type == PointerEvent::Type::Move) {
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = held ? SDL_BUTTON_LMASK : 0;
    return event;
  }
  const bool down = type == PointerEvent::Type::Down;
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// Builds an event that KeyName can turn back into a name: "?" becomes slash with left shift held,
// which reads as "?" again. "Back" becomes SDL's back key, which arrives as "Escape". A name SDL
// does not know gives SDLK_UNKNOWN.
SDL_Event SdlKeyEvent(const std::string& name, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  if (name == "?") {
    event.key.keysym.sym = SDLK_SLASH;
    event.key.keysym.mod = KMOD_LSHIFT;
  } else {
    event.key.keysym.sym = name == "Back" ? SDLK_AC_BACK : SDL_GetKeyFromName(name.c_str());
  }
  return event;
}

/// The name a key goes by in the input: SDL's, but one name for each of the two enters and the
/// two back keys, and "?" for the slash key shifted, as it reads on most keyboards.
std::string KeyName(const SDL_Keysym& key) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  switch (key.sym) {
    case SDLK_AC_BACK: return "Escape";
    case SDLK_KP_ENTER: return "Return";
    case SDLK_QUESTION: return "?";
    case SDLK_SLASH:
      if (shift) return "?";
      break;
  }
  return SDL_GetKeyName(key.sym);
}
}  // namespace

struct SdlBackend::Impl {
  BackendConfig config;
  bool videoStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::optional<SdlPainter> painter;
  PointerMapper pointer;
  SdlPad pad;
  bool minimized = false;
  bool focused = true;
  bool paused = false;
  bool fullscreenKey = false;
  int windowedWidth = 0;
  int windowedHeight = 0;

  // The order matters: the painter was built on the renderer, and the renderer on the window. The
  // checks let this run after a half-finished Open too. The pad is a member, so it closes its
  // controllers after this body.
  ~Impl() {
    painter.reset();
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(const BackendConfig& wanted);
  void Handle(const SDL_Event& event, Engine& engine);
  void HandleWindow(const SDL_WindowEvent& event, Engine& engine);
  void HandleKey(const SDL_KeyboardEvent& event, Engine& engine);
  void HandlePointer(const SDL_Event& event, Engine& engine);
  void HandleWheel(const SDL_MouseWheelEvent& event, Engine& engine);
  void UpdatePause(Engine& engine);
};

// Each step needs the ones before it. A failure returns at once and leaves what was already made
// to the destructor of the Impl.
bool SdlBackend::Impl::Open(const BackendConfig& wanted) {
  config = wanted;
  const SdlTextCache::FontFiles fonts = SdlTextCache::FindFonts(config.fontFolders);
  if (fonts.regular.empty()) {
    Log::Error(SdlTextCache::MissingFontMessage());
    return false;
  }
  // SDL picks its video driver while the subsystem starts, so the hint has to be in place before
  // that call. The override priority beats a driver named in the environment.
  if (config.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // The first click on an unfocused window is a touch like any other.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  // The driver choice is for this window only; it must not outlive it in the process.
  if (config.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!started) {
    ReportNoDisplay("video");
    return false;
  }
  videoStarted = true;
  // With high DPI allowed, the output can have more pixels than the window has units. Pointer
  // positions are measured in window units, drawing in output pixels.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.windowWidth,
                            config.windowHeight, flags);
  if (window == nullptr) {
    ReportNoDisplay("window");
    return false;
  }
  SDL_SetWindowMinimumSize(window, kMinimumWidth, kMinimumHeight);
  // An invisible window has no graphics card to ask for; the software renderer always starts.
  renderer = CreateRenderer(window, config.offscreen);
  if (renderer == nullptr) {
    Log::Error(std::string("Cannot start a renderer for the window: ") + SDL_GetError());
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) Log::Info(std::string("Drawing with SDL renderer ") + info.name);
  painter.emplace(renderer, fonts);
  pad.Start();
  return true;
}

void SdlBackend::Impl::Handle(const SDL_Event& event, Engine& engine) {
  switch (event.type) {
    // Only a request: the app saves, then raises the quit on its components itself.
    case SDL_QUIT: engine.RequestQuit(); break;
    case SDL_APP_WILLENTERBACKGROUND:
      minimized = true;
      UpdatePause(engine);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      minimized = false;
      UpdatePause(engine);
      break;
    case SDL_WINDOWEVENT: HandleWindow(event.window, engine); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event.key, engine); break;
    case SDL_MOUSEWHEEL: HandleWheel(event.wheel, engine); break;
    default:
      // The pad claims the controller events it knows by returning true; what it leaves is tried
      // as a mouse event, and HandlePointer ignores the rest.
      if (!pad.Handle(event, engine.input)) HandlePointer(event, engine);
      break;
  }
}

void SdlBackend::Impl::HandleWindow(const SDL_WindowEvent& event, Engine& engine) {
  switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED: minimized = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimized = false; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
    default: return;
  }
  UpdatePause(engine);
}

void SdlBackend::Impl::HandleKey(const SDL_KeyboardEvent& event, Engine& engine) {
  // Repeats are dropped, so a held key gives one down and one up.
  if (event.repeat != 0) return;
  const bool down = event.type == SDL_KEYDOWN;
  if (event.keysym.sym == SDLK_F11) {
    // Only noted here; PumpEvents switches once the queue is empty. The flag survives a release
    // that arrives in the same pump, and two presses in one pump make one switch.
    fullscreenKey = fullscreenKey || down;
    return;
  }
  // Escape and the back key count twice: as a back request on the press, and as an ordinary key
  // event below.
  if (down && (event.keysym.sym == SDLK_ESCAPE || event.keysym.sym == SDLK_AC_BACK)) engine.input.PushBackKey();
  engine.input.PushKey(KeyEvent{KeyName(event.keysym), down, (event.keysym.mod & KMOD_SHIFT) != 0});
}

void SdlBackend::Impl::HandleWheel(const SDL_MouseWheelEvent& event, Engine& engine) {
  if (window == nullptr) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const auto at = PointerMapper::ToPicture(PointerMapper::PixelCentre(event.mouseX, event.mouseY),
                                           {static_cast<float>(w), static_cast<float>(h)});
  if (!at) return;
  // With flipped scrolling SDL reports the opposite sign, so a -2 that arrives flipped is pushed
  // as 2.
  const float flip = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
  engine.input.PushWheel(WheelEvent{*at, event.preciseY * flip, event.preciseX * flip});
}

void SdlBackend::Impl::HandlePointer(const SDL_Event& event, Engine& engine) {
  const std::optional<PointerEvent::Type> type = PointerType(event);
  if (!type || window == nullptr) return;
  int w = 0, h = 0;
  // Mouse events use window units, so they are measured against the window size and not the
  // renderer's output size.
  SDL_GetWindowSize(window, &w, &h);
  const auto mapped = pointer.Map(*type, PointerPixel(event), {static_cast<float>(w), static_cast<float>(h)});
  if (mapped) engine.input.PushPointer(*mapped);
}

// Minimizing also takes the focus away; the game hears one pause, not two.
void SdlBackend::Impl::UpdatePause(Engine& engine) {
  // On minimizing, whichever event comes first makes this true and sends the pause; the second
  // leaves it true and returns below. The game resumes only when the window is both restored and
  // focused.
  const bool away = minimized || !focused;
  if (away == paused) return;
  paused = away;
  engine.SendApplicationPause(away);
}

SdlBackend::SdlBackend() : impl_(std::make_unique<Impl>()) {}

SdlBackend::~SdlBackend() = default;

bool SdlBackend::Initialize(const BackendConfig& config) {
  // The painter is created after every step that can fail, so it marks a fully opened window. A
  // second call keeps that window and ignores the new config.
  if (impl_->painter) {
    Log::Warning("The window is already open");
    return true;
  }
  const bool opened = impl_->Open(config);
  // A half-open window is closed again, so a failed start leaves nothing behind.
  if (!opened) impl_ = std::make_unique<Impl>();
  return opened;
}

bool SdlBackend::PumpEvents(Engine& engine) {
  SDL_Event event;
  if (impl_->videoStarted) {
    while (SDL_PollEvent(&event)) impl_->Handle(event, engine);
  }
  if (impl_->fullscreenKey) {
    impl_->fullscreenKey = false;
    SetFullscreen(!IsFullscreen());
  }
  if (impl_->window != nullptr) {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    // A size of zero leaves the last good screen size in place.
    if (w > 0 && h > 0) engine.screenSize = {static_cast<float>(w), static_cast<float>(h)};
    // A window of 540 by 960 switched to a 1920 by 1080 full screen keeps 540 by 960 here, so
    // WindowedSize still reports the windowed size.
    if (!IsFullscreen() && w > 0 && h > 0) {
      impl_->windowedWidth = w;
      impl_->windowedHeight = h;
    }
  }
  return !engine.QuitRequested();
}

void SdlBackend::SetFullscreen(bool on) {
  // Asking for the state already in force returns early, so the callback runs only after a switch
  // that SDL accepted.
  if (impl_->window == nullptr || on == IsFullscreen()) return;
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Cannot switch full screen: ") + SDL_GetError());
    return;
  }
  if (onFullscreenChanged) onFullscreenChanged(on);
}

bool SdlBackend::IsFullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains the plain full-screen bit, so the test holds for both
  // kinds of full screen.
  return impl_->window != nullptr && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlBackend::WindowedSize(int& width, int& height) const {
  // Also false until PumpEvents has noted a windowed size; width and height are then left
  // untouched.
  if (impl_->window == nullptr || impl_->windowedWidth <= 0) return false;
  width = impl_->windowedWidth;
  height = impl_->windowedHeight;
  return true;
}

void SdlBackend::Present(const DrawList& list) {
  if (!impl_->painter) return;
  int w = 0, h = 0;
  // The size in real pixels, asked for each frame because the window can be resized.
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  impl_->painter->Paint(list, w, h);
  SDL_RenderPresent(impl_->renderer);
}

std::vector<TextContrast> SdlBackend::MeasureTexts(const DrawList& list, int width, int height) {
  OffscreenTarget target(width, height, impl_->config.fontFolders);
  return target.MeasureTexts(list);
}

bool SdlBackend::SaveScreenshot(const DrawList& list, int width, int height, const std::string& path) {
  return OffscreenTarget::Save(list, width, height, path, impl_->config.fontFolders);
}

void SdlBackend::SendPointer(Engine& engine, PointerEvent::Type type, int x, int y) {
  if (impl_->window != nullptr) {
    SDL_WarpMouseInWindow(impl_->window, x, y);
  }
  // Goes straight to Handle and not through SDL's queue, so the event has been dealt with when
  // this returns. Whether the button is held comes from the mapper's state before this event.
  impl_->Handle(MouseEvent(type, x, y, impl_->pointer.Pressed()), engine);
}

void SdlBackend::SendKey(Engine& engine, const std::string& name, bool down) {
  impl_->Handle(SdlKeyEvent(name, down), engine);
}

void SdlBackend::SendWheel(Engine& engine, int x, int y, float lines) {
  if (impl_->window != nullptr) SDL_WarpMouseInWindow(impl_->window, x, y);
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  // The whole-number field loses the fraction, but HandleWheel reads the precise one: 0.5 lines
  // arrive as 0.5.
  event.wheel.y = static_cast<Sint32>(lines);
  event.wheel.preciseY = lines;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  event.wheel.mouseX = x;
  event.wheel.mouseY = y;
  impl_->Handle(event, engine);
}

void SdlBackend::SendPad(Engine& engine, PadButton button, bool down) { impl_->pad.Press(button, down, engine.input); }

void SdlBackend::WindowSize(int& width, int& height) const {
  width = height = 0;
  if (impl_->window != nullptr) SDL_GetWindowSize(impl_->window, &width, &height);
}

std::string SdlBackend::PreferencePath(const std::string& org, const std::string& app) {
  // SDL allocates this string, so it is copied and then released with SDL_free.
  char* path = SDL_GetPrefPath(org.c_str(), app.c_str());
  if (path == nullptr) return "";
  std::string result(path);
  SDL_free(path);
  return result;
}

}  // namespace engine
