/*
 * Checks how ParseCommandLine turns argument lists, given without a program name, into options or
 * an error. An empty error string means success, so the accepting tests mostly look at it before
 * the options, while the last test only requires that some error is set.
 */
#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

#include <utility>

TEST(CommandLine, ParsesAHeadlessReportRun) {
  const auto r = ParseCommandLine({"--headless", "--seconds", "5", "--seed", "1", "--report"});
  // Stops the test on a failed parse, because the optionals dereferenced below might then be
  // empty.
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_TRUE(r.options.report);
  EXPECT_DOUBLE_EQ(*r.options.seconds, 5.0);
  EXPECT_EQ(*r.options.seed, 1u);
}

TEST(CommandLine, ParsesWindowScreenshotAndDataDir) {
  const auto r = ParseCommandLine({"--screenshot", "out.png", "--window", "1000x1000", "--data-dir", "/tmp/x"});
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_EQ(r.options.screenshotPath, "out.png");
  EXPECT_EQ(r.options.windowWidth, 1000);
  EXPECT_EQ(r.options.windowHeight, 1000);
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
}

TEST(CommandLine, ParsesAStartLevel) {
  const CommandLineResult parsed = ParseCommandLine({"--headless", "--seconds", "1", "--start-level", "60"});
  EXPECT_TRUE(parsed.error.empty()) << parsed.error;
  EXPECT_EQ(parsed.options.startLevel, 60);
}

// Known screen names are kept as given; an unknown name and a missing value both end in an error.
TEST(CommandLine, ParsesTheScreenShownFirst) {
  EXPECT_EQ(ParseCommandLine({"--screen", "combine"}).options.openScreen, "combine");
  EXPECT_EQ(ParseCommandLine({"--screen", "upgrade-equipment"}).options.openScreen, "upgrade-equipment");
  EXPECT_FALSE(ParseCommandLine({"--screen", "shop"}).error.empty());
  EXPECT_FALSE(ParseCommandLine({"--screen"}).error.empty());
}

// A headless run without a length is normally refused, as the table of bad arguments shows with
// "--headless" alone; asking for a list lifts that demand.
TEST(CommandLine, ListNeedsNoLengthEvenHeadless) {
  const CommandLineResult parsed = ParseCommandLine({"--headless", "--list", "texts"});
  EXPECT_TRUE(parsed.error.empty()) << parsed.error;
  EXPECT_EQ(parsed.options.list, "texts");
}

// Walks through each accepted spelling beside its enum value, so a new outcome needs its own pair
// here. The name is printed on a mismatch to tell which pair failed.
TEST(CommandLine, TheDeathAnswerDefaultsToDecliningAndTakesEveryOutcome) {
  EXPECT_EQ(ParseCommandLine({}).options.onDeath, DeathAnswer::Decline);
  const std::pair<const char*, DeathAnswer> answers[] = {{"decline", DeathAnswer::Decline},
                                                         {"ad-finished", DeathAnswer::AdFinished},
                                                         {"ad-skipped", DeathAnswer::AdSkipped},
                                                         {"ad-failed", DeathAnswer::AdFailed}};
  for (const auto& [name, answer] : answers) {
    const auto r = ParseCommandLine({"--on-death", name});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.options.onDeath, answer) << name;
  }
}

// The last line repeats the flag with opposite values: the later one wins, so "watch" followed by
// "decline" leaves the ads off.
TEST(CommandLine, TheAutoplayDeclinesTheDrawersAdsUnlessToldToWatch) {
  EXPECT_FALSE(ParseCommandLine({}).options.watchAds);
  EXPECT_TRUE(ParseCommandLine({"--ads", "watch"}).options.watchAds);
  EXPECT_FALSE(ParseCommandLine({"--ads", "watch", "--ads", "decline"}).options.watchAds);
}

TEST(CommandLine, TheAutoplayIsCarefulUnlessToldToBeSloppy) {
  EXPECT_FALSE(ParseCommandLine({"--autoplay"}).options.sloppy);
  EXPECT_TRUE(ParseCommandLine({"--autoplay", "--sloppy"}).options.sloppy);
}

// A script also stands in for the length, and seconds must stay unset rather than receive a
// default, so callers can tell that no length was asked for.
TEST(CommandLine, AScriptRunsHeadlessWithoutALength) {
  const auto r = ParseCommandLine({"--headless", "--script", "a.play", "--shot-dir", "out", "--record-audio", "a.wav"});
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_EQ(r.options.scriptPath, "a.play");
  EXPECT_EQ(r.options.shotDir, "out");
  EXPECT_EQ(r.options.recordAudioPath, "a.wav");
  EXPECT_FALSE(r.options.seconds.has_value());
}

// Each entry is one whole command line that must fail. Beside missing and malformed values it
// holds edge cases: "nan" is refused although number parsers commonly accept it, level 0 lies
// below the first level, "Decline" shows that answers are case-sensitive, and "sound.mp3" that the
// recording's extension matters.
TEST(CommandLine, RefusesBadFlagsAndValues) {
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},          {"--seconds"},         {"--seconds", "abc"},  {"--seconds", "-1"},
      {"--seconds", "nan"}, {"--seed", "-3"},      {"--seed", "1.5"},     {"--window", "100"},
      {"--window", "0x0"},  {"--window", "axb"},   {"--screenshot"},      {"--data-dir"},
      {"--headless"},       {"--list"},            {"--list", "songs"},   {"--start-level", "0"},
      {"--start-level"},    {"--start-level", "x"}, {"--on-death"},       {"--on-death", "ad"},
      {"--on-death", "Decline"}, {"--script"},       {"--shot-dir"},        {"--record-audio"},
      {"--record-audio", "sound.mp3"}, {"--ads"}, {"--ads", "yes"},
  };
  for (const auto& args : bad) {
    // Prints the flag and its value on failure, since the loop would otherwise not show which
    // entry was accepted.
    EXPECT_FALSE(ParseCommandLine(args).error.empty()) << args[0] << (args.size() > 1 ? " " + args[1] : "");
  }
}
