#include "platform/backends/headless/HeadlessBackend.hpp"

#include "platform/Engine.hpp"
#include "platform/backends/sdl/OffscreenTarget.hpp"

namespace engine {

bool HeadlessBackend::Initialize(const BackendConfig& config) {
  config_ = config;
  return true;
}

bool HeadlessBackend::PumpEvents(Engine& engine) { return !engine.QuitRequested(); }

bool HeadlessBackend::SaveScreenshot(const DrawList& list, int width, int height, const std::string& path) {
  return OffscreenTarget::Save(list, width, height, path, config_.fontFolders);
}

}  // namespace engine
