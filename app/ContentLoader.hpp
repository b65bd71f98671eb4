#pragma once
#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

/// Turns the authored content under the assets folder into the engine's textures, sprites and
/// animations. A bad document stops the start with an error that names the file and the entry.
class ContentLoader {
 public:
  explicit ContentLoader(std::filesystem::path assetsFolder) : assets_(std::move(assetsFolder)) {}

  /// Loads everything; false with `error` filled on the first bad document.
  bool LoadAll(engine::Engine& engine, std::string& error) const;

 private:
  bool LoadArt(engine::Engine& engine, std::string& error) const;
  bool LoadAnimations(engine::Engine& engine, std::string& error) const;

  std::filesystem::path assets_;
};
