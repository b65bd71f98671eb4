/*
 * Appends one tab-separated line for each measured text to the log and names the object that drew
 * it by its path.
 */
#include "app/play/ContrastLog.hpp"

#include <cstdio>
#include <fstream>

#include "platform/GameObject.hpp"

namespace {

// A tab or line break inside a text would split its row, so each becomes a space.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

std::string ContrastLog::ObjectPath(const engine::DrawCommand& command) {
  std::string path;
  for (const engine::GameObject* at = command.owner; at != nullptr; at = at->Parent()) {
    path = path.empty() ? at->name : at->name + "/" + path;
  }
  return path.empty() ? "(unnamed)" : path;
}

bool ContrastLog::Append(const std::string& picture, const engine::DrawList& list,
                         const std::vector<engine::TextContrast>& measures) const {
  std::ofstream out(path_, std::ios::app);
  for (const engine::TextContrast& m : measures) {
    // The index points into this very list, so the measures must come from the same picture.
    const engine::DrawCommand& command = list.commands[m.command];
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.2f\t%.1f\t%.0f", m.ratio, engine::Contrast::Threshold(command.fontSize),
                  command.fontSize);
    out << figures << '\t' << picture << '\t' << ObjectPath(command) << '\t' << OneLine(command.text) << '\n';
  }
  return static_cast<bool>(out);
}
