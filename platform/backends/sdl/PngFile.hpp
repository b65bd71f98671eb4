#pragma once
#include <string>

struct SDL_Surface;

namespace engine {

struct Texture;

/// PNG pictures written whole or not at all: a kill midway leaves the old file, never half a new one.
class PngFile {
 public:
  /// Writes `surface` to `path`; false, logged, when it cannot.
  static bool Write(SDL_Surface* surface, const std::string& path);
  /// Writes `texture` (straight RGBA) to `path`; false, logged, when it cannot.
  static bool Write(const Texture& texture, const std::string& path);
};

}  // namespace engine
