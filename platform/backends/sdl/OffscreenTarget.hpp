#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Contrast.hpp"
#include "platform/render/DrawList.hpp"

namespace engine {

/// A picture in memory drawn by SDL's software renderer: frames without a window or a display.
class OffscreenTarget {
 public:
  /// A `width` x `height` target; the fonts are looked for in `fontFolders` first.
  OffscreenTarget(int width, int height, const std::vector<std::string>& fontFolders = {});
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  /// False when the software renderer could not start; the reason is logged.
  bool Ready() const;
  /// Draws `list` letterboxed over the whole target.
  void Draw(const DrawList& list);
  /// The pixel at (x, y), top left origin, as 0xAABBGGRR; 0 outside the target.
  uint32_t PixelAt(int x, int y) const;
  /// Draws `list` like Draw and measures every text command whose glyphs show; texts fading in or
  /// out (drawn at under 90 % opacity) are passing states and left out.
  std::vector<TextContrast> MeasureTexts(const DrawList& list);
  /// Writes the target as a PNG file; false, logged, when it cannot.
  bool SavePng(const std::string& path) const;

  /// Draws `list` at `width` x `height` and writes it as a PNG file; false, logged, when it cannot.
  static bool Save(const DrawList& list, int width, int height, const std::string& path,
                   const std::vector<std::string>& fontFolders = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
