#pragma once
#include <string>
#include <vector>

#include "platform/render/Contrast.hpp"
#include "platform/render/DrawList.hpp"

/// The contrast of every text of the pictures a run takes, a line each, appended to one file:
/// ratio, the ratio the text needs, its size, the picture, the object path and the text, by tabs.
class ContrastLog {
 public:
  explicit ContrastLog(std::string path) : path_(std::move(path)) {}

  bool Enabled() const { return !path_.empty(); }
  /// Appends the measures of `picture`'s texts; false when the file cannot be written.
  bool Append(const std::string& picture, const engine::DrawList& list,
              const std::vector<engine::TextContrast>& measures) const;

  /// "MainCanvas/TopBar/Level/Text": the names from the root down.
  static std::string ObjectPath(const engine::DrawCommand& command);

 private:
  std::string path_;
};
