/*
 * Answers what the game asks of a desktop system: its language, its data folder and its assets.
 * Construction settles the language from environment variables and the assets folder from the
 * executable's location, and ReadAsset later reads below that folder. Environment lookups go
 * through a passed-in function, so the same rules run against the real process or a made-up set of
 * variables.
 */
#include "platform/services/DesktopPlatformQuery.hpp"

#include <cstdlib>

#include "platform/Log.hpp"
#include "platform/storage/SafeFile.hpp"

namespace engine {

namespace {
#ifdef SEALKEEP_VERSION
constexpr const char* BUILD_VERSION = SEALKEEP_VERSION;
#else
constexpr const char* BUILD_VERSION = "0.0.0";
#endif
#ifdef SEALKEEP_SOURCE_ASSETS
constexpr const char* SOURCE_ASSETS = SEALKEEP_SOURCE_ASSETS;
#else
constexpr const char* SOURCE_ASSETS = "assets";
#endif
// The assets folder of an installed build, relative to the folder of its executable.
#ifdef SEALKEEP_INSTALLED_ASSETS
constexpr const char* INSTALLED_ASSETS = SEALKEEP_INSTALLED_ASSETS;
#else
constexpr const char* INSTALLED_ASSETS = "";
#endif

const char* ProcessEnvironment(const char* name) { return std::getenv(name); }

// Matches by prefix, so "ko_KR.UTF-8" is Korean and "C.UTF-8" English, while "fr_FR" falls through
// to Other.
SystemLanguage LanguageOfLocale(std::string_view locale) {
  if (locale.starts_with("ko")) return SystemLanguage::Korean;
  if (locale.starts_with("en") || locale == "C" || locale.starts_with("C.") || locale == "POSIX") {
    return SystemLanguage::English;
  }
  return SystemLanguage::Other;
}
}  // namespace

DesktopPlatformQuery::DesktopPlatformQuery() : DesktopPlatformQuery(ProcessEnvironment) {}

DesktopPlatformQuery::DesktopPlatformQuery(const Environment& environment)
    : language_(LanguageFromEnvironment(environment)), appVersion_(BUILD_VERSION), assetsPath_(DefaultAssetsPath()) {}

SystemLanguage DesktopPlatformQuery::LanguageFromEnvironment(const Environment& environment) {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = environment(name);
    // An empty variable counts as unset, so the next name is tried.
    if (value == nullptr || *value == '\0') continue;
    std::string_view locale = value;
    // The first variable with a value decides alone: "ko:en" is cut at the colon to "ko", and
    // "fr:ko" gives Other without looking further. With no colon, find returns npos and substr
    // keeps the whole value.
    return LanguageOfLocale(locale.substr(0, locale.find(':')));
  }
  return SystemLanguage::English;
}

std::filesystem::path DesktopPlatformQuery::DataPathFor(std::string_view appName, const Environment& environment) {
  // Relative values are ignored, as the folder conventions ask: they would move with the working folder.
  const auto absolute = [&](const char* name) -> std::filesystem::path {
    const char* value = environment(name);
    return value != nullptr && *value == '/' ? std::filesystem::path(value) : std::filesystem::path();
  };
  if (auto data = absolute("XDG_DATA_HOME"); !data.empty()) return data / appName;
  if (auto home = absolute("HOME"); !home.empty()) return home / ".local" / "share" / appName;
  return std::filesystem::path(appName);
}

std::filesystem::path DesktopPlatformQuery::AssetsPathFor(const std::filesystem::path& executable,
                                                          const std::filesystem::path& installed,
                                                          const std::filesystem::path& source) {
  std::error_code ec;
  const std::filesystem::path folder = executable.parent_path();
  // An empty folder means the executable is unknown; joining onto it would search the working
  // folder instead.
  if (!folder.empty()) {
    // The error_code overload reports a failed lookup as false instead of throwing, so the next
    // candidate is tried.
    if (std::filesystem::is_directory(folder / "assets", ec)) return folder / "assets";
    if (!installed.empty() && std::filesystem::is_directory(folder / installed, ec)) {
      // Folds ".." by text alone: "/opt/bin" with "../share/x" becomes "/opt/share/x".
      return (folder / installed).lexically_normal();
    }
  }
  return source;
}

std::filesystem::path DesktopPlatformQuery::DefaultAssetsPath() {
  std::error_code ec;
  // This link exists on Linux; where it can't be read, ec is set and an empty path leads
  // AssetsPathFor to the source folder.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return AssetsPathFor(ec ? std::filesystem::path() : exe, INSTALLED_ASSETS, SOURCE_ASSETS);
}

bool DesktopPlatformQuery::ReadAsset(std::string_view relativePath, std::string& out) const {
  std::string why;
  if (assetsPath_.empty()) {
    why = "no assets folder is set";
  } else if (SafeFile::IsInside(relativePath, why)) {
    // Joined only after IsInside accepts the path, since an absolute right-hand side would replace
    // assetsPath_ altogether.
    const std::filesystem::path path = assetsPath_ / std::string(relativePath);
    switch (SafeFile::ReadAll(path, out, why)) {
      case SafeFile::ReadResult::Ok: return true;
      case SafeFile::ReadResult::Missing: why = "no such asset"; break;
      case SafeFile::ReadResult::Failed:
      case SafeFile::ReadResult::TooLarge: break;
    }
  }
  Log::Error("ReadAsset \"" + std::string(relativePath) + "\": " + why);
  return false;
}

}  // namespace engine
