#pragma once
#include <string>

struct SettingsWindowLayout;

/// Whether the settings file of `dataDir` lets the time away be played at the start (on unless
/// switched off).
bool AwayProgressOn(const std::string& dataDir);

/// Shows the stored choice on the settings window's toggle and keeps every change in the settings file.
void FollowAwaySetting(const SettingsWindowLayout& settings, const std::string& dataDir);
