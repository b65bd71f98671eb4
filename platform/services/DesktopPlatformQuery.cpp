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

const char* ProcessEnvironment(const char* name) { return std::getenv(name); }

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
    : language_(LanguageFromEnvironment(environment)), appVersion_(BUILD_VERSION) {}

SystemLanguage DesktopPlatformQuery::LanguageFromEnvironment(const Environment& environment) {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = environment(name);
    if (value == nullptr || *value == '\0') continue;
    std::string_view locale = value;
    return LanguageOfLocale(locale.substr(0, locale.find(':')));
  }
  return SystemLanguage::English;
}

bool DesktopPlatformQuery::ReadAsset(std::string_view relativePath, std::string& out) const {
  std::string why;
  if (assetsPath_.empty()) {
    why = "no assets folder is set";
  } else if (SafeFile::IsInside(relativePath, why)) {
    const std::filesystem::path path = assetsPath_ / std::string(relativePath);
    switch (SafeFile::ReadAll(path, out, why)) {
      case SafeFile::ReadResult::Ok: return true;
      case SafeFile::ReadResult::Missing: why = "no such asset"; break;
      case SafeFile::ReadResult::Failed: break;
    }
  }
  Log::Error("ReadAsset \"" + std::string(relativePath) + "\": " + why);
  return false;
}

}  // namespace engine
