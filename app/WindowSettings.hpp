#pragma once
#include <string>

#include "app/CommandLine.hpp"

namespace engine {
class SdlBackend;
}
struct SettingsWindowLayout;

/// Keys of the window's remembered size in the settings file.
inline constexpr const char* kWindowWidthKey = "WindowWidth";
inline constexpr const char* kWindowHeightKey = "WindowHeight";

/// `options` with the window size remembered in the settings file, unless the command line chose
/// one or the run has no window to size (headless, or drawing a screenshot).
CommandLineOptions WithRememberedWindow(CommandLineOptions options, const std::string& dataDir);

/// Writes the window's size, as the player left it, to the settings file.
void RememberWindow(const engine::SdlBackend& window, const std::string& dataDir);

/// The settings window's fullscreen toggle switches the window, and shows every switch, F11's too.
void FollowFullscreen(engine::SdlBackend& window, const SettingsWindowLayout& settings);

/// Once the scene has started, opens the settings window ("settings", "credits" with its credits)
/// or switches to a main screen ("upgrade", "combine", "rare").
void OpenAtStart(const SettingsWindowLayout& settings, const std::string& what);
