#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

/// What the content tables share when they read a JSON document: every refusal names the file and
/// the entry it sits in.
namespace table_reading {

using Json = nlohmann::json;

class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string Quoted(std::string_view text);

/// Where in a document a value sits, so that a refusal can point at it.
struct Entry {
  std::string where;

  [[noreturn]] void Fail(const std::string& problem) const { throw Refusal(where + ": " + problem); }
  Entry Child(const std::string& part) const { return {where + ": " + part}; }
};

template <typename E>
struct NamedValue {
  std::string_view name;
  E value;
};

template <typename E, size_t N>
std::string_view NameOf(E value, const std::array<NamedValue<E>, N>& names) {
  for (const auto& named : names) {
    if (named.value == value) return named.name;
  }
  return "?";
}

const Json& Require(const Json& object, const char* key, const Entry& entry);

/// A name the game looks things up by: present and not empty.
std::string Name(const Json& object, const char* key, const Entry& entry);

template <typename E, size_t N>
E Named(const Json& object, const char* key, const std::array<NamedValue<E>, N>& names, const Entry& entry) {
  const std::string text = Name(object, key, entry);
  for (const auto& named : names) {
    if (named.name == text) return named.value;
  }
  std::string known;
  for (const auto& named : names) known += (known.empty() ? "" : ", ") + std::string(named.name);
  entry.Fail(Quoted(key) + " " + Quoted(text) + " is unknown (known: " + known + ")");
}

Json Parse(const std::string& text, const std::string& file);

bool ReadFile(const std::filesystem::path& path, std::string& text);

}  // namespace table_reading
