#include "app/content/TableReading.hpp"

#include "platform/storage/SafeFile.hpp"

namespace table_reading {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

const Json& Require(const Json& object, const char* key, const Entry& entry) {
  const auto it = object.find(key);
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
  } catch (const Json::exception& e) {  // a number beyond a double is out_of_range, not a parse error
    throw Refusal(file + ": not a JSON document: " + e.what());
  }
}

// Through SafeFile, so a FIFO or device put in place of a table is refused instead of waited on.
bool ReadFile(const std::filesystem::path& path, std::string& text) {
  std::string why;
  return engine::SafeFile::ReadAll(path, text, why) == engine::SafeFile::ReadResult::Ok;
}

}  // namespace table_reading
