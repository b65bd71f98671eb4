#pragma once
#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

/// Turns the authored content under the assets folder into the engine's textures, sprites,
/// animations and sound clips. A bad document stops the start with an error that names the file and the entry.
class ContentLoader {
 public:
  /// Rendered sounds are kept in `cacheFolder` so that later starts skip the synthesis.
  ContentLoader(std::filesystem::path assetsFolder, std::filesystem::path cacheFolder)
      : assets_(std::move(assetsFolder)), cache_(std::move(cacheFolder)) {}

  /// Loads everything; false with `error` filled on the first bad document.
  bool LoadAll(engine::Engine& engine, std::string& error) const;

 private:
  bool LoadArt(engine::Engine& engine, std::string& error) const;
  bool LoadAnimations(engine::Engine& engine, std::string& error) const;
  bool LoadSounds(engine::Engine& engine, std::string& error) const;

  std::filesystem::path assets_;
  std::filesystem::path cache_;
};
