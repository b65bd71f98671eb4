#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/play/DeathAnswer.hpp"


/// What the player or a tool asked for on the command line.
struct CommandLineOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool report = false;
  bool fullscreen = false;
  /// Simulated seconds to run (frames = seconds × 60 at the fixed step), then quit as the app quits.
  std::optional<double> seconds;
  std::optional<uint32_t> seed;
  std::string screenshotPath;
  int windowWidth = 540;
  int windowHeight = 960;
  /// True when --window set the size; otherwise the window opens at its remembered size.
  bool windowGiven = false;
  /// "settings", "credits", "upgrade", "combine" or "rare": that window or screen opens at the
  /// start, for pictures of it.
  std::string open;
  /// A headless run opens on the title too, and presses its start button by itself.
  bool title = false;
  /// "clips" or "texts": print that content list and exit.
  std::string list;
  /// A fresh game that starts on this dungeon level instead of the first.
  std::optional<int32_t> startLevel;
  /// The first wave of the level the game starts on falls at once and counts as the level's last,
  /// so that level is cleared (the last level's clear is the rebirth); for pictures and checks.
  bool clearLevel = false;
  /// A screen to open at the start, for pictures: skills, upgrade, upgrade-stats,
  /// upgrade-equipment, combine or rare.
  std::string openScreen;
  /// Empty: the platform's per-user data directory.
  std::string dataDir;
  /// Only a headless run answers the death offer by itself.
  DeathAnswer onDeath = DeathAnswer::Decline;
  /// A play script of timed taps, keys, pictures and expectations; relative pictures go in shotDir.
  std::string scriptPath;
  std::string shotDir;
  /// Every picture the run takes also has the contrast of its texts appended to this file.
  std::string contrastPath;
  /// Where the run's mixed sound is written as a WAV file.
  std::string recordAudioPath;
  /// Write the progress file's text there, or check and install the one there, then exit.
  std::string exportSavePath;
  std::string importSavePath;
  /// The folder of the cloud copy; empty: the one named in the settings file, if any.
  std::string cloudDir;
  /// A headless run equips and taps skills by itself (off by default).
  bool skillsAuto = false;
  /// The run plays the whole economy by itself (and its skills); its report gains a timeline.
  bool autoplay = false;
  /// Share of each stack of orbs the autoplay spends in a round, 0 to 1.
  double greed = 1;
  /// The autoplay buys only every ten minutes and fights without minding its life.
  bool sloppy = false;
  /// The autoplay also takes the seal-stone drawer's rewarded ads, within the day's count.
  bool watchAds = false;
  /// Every game minute the run checks what must always hold, and stops with status 1 when it breaks.
  bool checkInvariants = false;
  /// The wall clock stands at these seconds since 1970 for the whole run (the time away counts from it).
  std::optional<int64_t> now;
  /// The most time away played at the start, in seconds.
  std::optional<int64_t> awayCap;
  /// A picture of the catch-up screen, halfway through the time away.
  std::string catchUpShotPath;
};

struct CommandLineResult {
  CommandLineOptions options;
  /// Empty when the arguments are valid.
  std::string error;
};

/// Parses the arguments after the program name.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string CommandLineUsage();
