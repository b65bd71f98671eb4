/*
 * Reads a table file and checks its JSON fields: ReadFile returns false when the file cannot be
 * opened, while malformed text and bad fields are refused with a message.
 */
#include "app/TableReading.hpp"

#include <fstream>
#include <sstream>

namespace table_reading {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The result refers into object, which must outlive it.
const Json& Require(const Json& object, const char* key, const Entry& entry) {
  const auto it = object.find(key);
  // Fail must not return, or the next line would dereference end().
  if (it == object.end()) entry.Fail("missing " + Quoted(key));
  return *it;
}

std::string Name(const Json& object, const char* key, const Entry& entry) {
  const Json& value = Require(object, key, entry);
  if (!value.is_string()) entry.Fail(Quoted(key) + " must be a text");
  std::string text = value.get<std::string>();
  if (text.empty()) entry.Fail(Quoted(key) + " is empty");
  return text;
}

Json Parse(const std::string& text, const std::string& file) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw Refusal(file + ": not a JSON document: " + e.what());
  }
}

bool ReadFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  // On this path text keeps its old value.
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace table_reading
