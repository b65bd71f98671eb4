/*
 * Turns the arguments after the program name into filled options or one error sentence.
 * ParseCommandLine walks the list once, left to right; options with a value pull in the next
 * argument through a local helper, the small parsers check numbers, sizes and answers, and the
 * first bad one ends the walk. A last check then looks at several options together. Nothing is
 * opened or printed here: the caller acts on the result.
 */
#include "app/CommandLine.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Accepts the text only if std::stod consumes all of it: "1.5s" stops after 3 of 4 characters and
// is refused. Signs and exponents are read, so "-2" and "1e3" pass here and the caller has to
// check the range.
bool ParseDouble(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    // std::stod also reads "inf" and "nan". NaN must be stopped here, because the callers' tests
    // such as greed < 0 and greed > 1 are both false for it.
    return used == text.size() && std::isfinite(out);
  } catch (...) {
    // std::stod throws when there is no number and when the value is out of range; both become a
    // plain false, so the user gets the option's own message.
    return false;
  }
}

// std::from_chars skips no blanks and takes no plus sign, and for an unsigned type no minus
// either, so "-1", "+5" and " 7" fail. 4294967296 is reported as out of range instead of wrapping
// to 0.
bool ParseUnsigned(const std::string& text, uint32_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The end check is needed because from_chars calls "12x" a success after reading 12. In that
  // case out has already been written, so callers use it only when the result is true.
  return ec == std::errc() && ptr == end && !text.empty();
}

// The same rules in 64 bits, for clock seconds, which may exceed the 32-bit limit of 4294967295.
bool ParseUnsigned64(const std::string& text, uint64_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first lowercase x: "540x960" gives 540 and 960, "540X960" has no separator, and
// "540x960x2" fails since "960x2" is not a number. The outputs are written only once both sides
// pass, so a refused size leaves them as they were.
bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  uint32_t w = 0, h = 0;
  if (!ParseUnsigned(text.substr(0, x), w) || !ParseUnsigned(text.substr(x + 1), h)) return false;
  // Both ends are allowed. The upper bound also makes the casts to int below lossless.
  if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Matches the whole name, case included. Without a match out keeps its value, so the caller's
// default survives.
bool ParseDeathAnswer(const std::string& text, DeathAnswer& out) {
  static constexpr struct {
    const char* name;
    DeathAnswer answer;
  } kAnswers[] = {{"decline", DeathAnswer::Decline},
                  {"ad-finished", DeathAnswer::AdFinished},
                  {"ad-skipped", DeathAnswer::AdSkipped},
                  {"ad-failed", DeathAnswer::AdFailed}};
  for (const auto& entry : kAnswers) {
    if (text == entry.name) {
      out = entry.answer;
      return true;
    }
  }
  return false;
}

}  // namespace

// The ranges and defaults quoted here are plain text, tied to nothing: a changed check in
// ParseCommandLine or a changed default in CommandLineOptions, such as 540x960, needs the same
// change here.
std::string CommandLineUsage() {
  return "Usage: sealkeep [options]\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "  --headless           run without a window or sound device (needs --seconds or --script)\n"
         "  --seconds N          run N seconds of game frames (N x 60 at the fixed step), then quit\n"
         "  --seed N             seed of the random source (a whole number)\n"
         "  --report             print a JSON report of the run on the last line of output\n"
         "  --screenshot FILE    draw the last frame offscreen and write it as PNG\n"
         "  --window WxH         window (and screenshot) size in pixels, default 540x960\n"
         "  --fullscreen         start in fullscreen\n"
         "  --title              a headless run starts on the title and presses start itself\n"
         "  --open WINDOW        open settings, credits, or the upgrade, combine or rare screen at the\n"
         "                       start (for pictures)\n"
         "  --list clips|texts   print every sound clip name or every text key, one a line, and exit\n"
         "  --start-level N      start a fresh game on dungeon level N\n"
         "  --clear-level        the first wave falls at once as the level's last, so the level is\n"
         "                       cleared (on the last level: the rebirth), for pictures and checks\n"
         "  --screen NAME        open a screen at the start: skills, upgrade (upgrade-stats),\n"
         "                       upgrade-equipment, combine or rare\n"
         "  --data-dir DIR       where saves, settings and logs go (default: the per-user data folder)\n"
         "  --on-death ANSWER    how a headless run answers the ad offered at death: decline (default),\n"
         "                       ad-finished, ad-skipped or ad-failed\n"
         "  --script FILE        play a script of timed taps, holds, drags, keys, pictures and checks\n"
         "                       (the run lasts until its last step, or --seconds)\n"
         "  --shot-dir DIR       where the script's pictures go (default: the current folder)\n"
         "  --contrast FILE      every picture taken also appends the contrast of each of its texts\n"
         "                       to FILE (ratio, ratio needed, size, picture, object, text)\n"
         "  --record-audio FILE  write the run's mixed sound as a WAV file\n"
         "  --export-save FILE   write the progress as UTF-8 text (the cloud copy's form) and exit\n"
         "  --import-save FILE   check a progress text like a load, keep the current save as the\n"
         "                       backup, install it and exit; a bad file is refused with status 2\n"
         "  --cloud-dir DIR      keep the cloud copy of the progress in DIR (a synced folder, say)\n"
         "  --skills MODE        how a headless run uses skills: off (default) or auto (fills the empty\n"
         "                       slots, then taps the first usable skill)\n"
         "  --autoplay           play by itself: buy the best upgrade per orb, wear the gear the enemies'\n"
         "                       colours favour, use skills, mix, spend seal stones; watches ads as\n"
         "                       --on-death and --ads say. With --report the report gains a \"timeline\"\n"
         "  --check-invariants   check stacks, ads, life, mana and level every game minute; the first\n"
         "                       broken one ends the run with status 1, its frame and the state\n"
         "  --greed F            share of its orbs the autoplay spends each second, 0 to 1 (default 1)\n"
         "  --sloppy             the autoplay plays carelessly: it buys only every ten minutes and never\n"
         "                       turns to the heal and the shield when its life runs low\n"
         "  --ads ANSWER         whether the autoplay watches the seal-stone drawer's ads: decline\n"
         "                       (default) or watch (until the day's counter tops out)\n"
         "  --now SECONDS        the wall clock stands at SECONDS since 1970 (UTC) for the whole run:\n"
         "                       the time away since the last save is counted from it\n"
         "  --away-cap SECONDS   the most time away the start plays (default 43200, twelve hours)\n"
         "  --catch-up-shot FILE draw the catch-up screen halfway through the time away, as PNG\n";
}

// An option given twice keeps its last value: "--seed 1 --seed 2" leaves 2. Options that are
// absent keep the defaults of CommandLineOptions.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult result;
  CommandLineOptions& o = result.options;
  // Returns a copy of the result so that a branch can leave with a single return. The options read
  // before the error are still in it, so the caller must look at error first.
  auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves the loop index past the value, so the loop does not read it again as an option. It
    // takes whatever comes next, even text that starts with dashes, and is false only at the end
    // of the list.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--report") {
      o.report = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--title") {
      o.title = true;
    } else if (a == "--open") {
      if (!value(v) || (v != "settings" && v != "credits" && v != "upgrade" && v != "combine" && v != "rare")) {
        return fail("--open needs settings, credits, upgrade, combine or rare");
      }
      o.open = v;
    } else if (a == "--seconds") {
      double seconds = 0;
      // 0 is valid and runs no frames. At the top, 10000000 seconds are 600000000 frames, well
      // within the long long that FramesToRun returns.
      if (!value(v) || !ParseDouble(v, seconds) || seconds < 0 || seconds > 1e7) {
        return fail("--seconds needs a number of seconds from 0 to 10000000");
      }
      o.seconds = seconds;
    } else if (a == "--seed") {
      uint32_t seed = 0;
      if (!value(v) || !ParseUnsigned(v, seed)) return fail("--seed needs a whole number from 0 to 4294967295");
      o.seed = seed;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
      o.screenshotPath = v;
    } else if (a == "--window") {
      // Lets later code tell an explicit --window 540x960 from the default of the same size.
      o.windowGiven = true;
      if (!value(v) || !ParseSize(v, o.windowWidth, o.windowHeight)) {
        return fail("--window needs a size such as 540x960 (16 to 16384 pixels a side)");
      }
    } else if (a == "--list") {
      if (!value(v) || (v != "clips" && v != "texts")) return fail("--list needs clips or texts");
      o.list = v;
    } else if (a == "--screen") {
      static const std::vector<std::string> names{"skills", "upgrade", "upgrade-stats", "upgrade-equipment", "combine",
                                                  "rare"};
      if (!value(v) || std::find(names.begin(), names.end(), v) == names.end()) {
        return fail("--screen needs skills, upgrade, upgrade-stats, upgrade-equipment, combine or rare");
      }
      o.openScreen = v;
    } else if (a == "--start-level") {
      uint32_t level = 0;
      // Only a loose ceiling, since the number of levels is not known until the content has
      // loaded; RunGame then compares the level with the real count.
      if (!value(v) || !ParseUnsigned(v, level) || level < 1 || level > 100000) {
        return fail("--start-level needs a dungeon level from 1");
      }
      o.startLevel = static_cast<int32_t>(level);
    } else if (a == "--clear-level") {
      o.clearLevel = true;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a directory");
      o.dataDir = v;
    } else if (a == "--on-death") {
      // Writes straight into the options; a refused word ends the parse with the default still
      // there.
      if (!value(v) || !ParseDeathAnswer(v, o.onDeath)) {
        return fail("--on-death needs decline, ad-finished, ad-skipped or ad-failed");
      }
    } else if (a == "--script") {
      if (!value(v) || v.empty()) return fail("--script needs a file name");
      o.scriptPath = v;
    } else if (a == "--contrast") {
      if (!value(v) || v.empty()) return fail("--contrast needs a file name");
      o.contrastPath = v;
    } else if (a == "--shot-dir") {
      if (!value(v) || v.empty()) return fail("--shot-dir needs a directory");
      o.shotDir = v;
    } else if (a == "--export-save") {
      if (!value(v) || v.empty()) return fail("--export-save needs a file name");
      o.exportSavePath = v;
    } else if (a == "--import-save") {
      if (!value(v) || v.empty()) return fail("--import-save needs a file name");
      o.importSavePath = v;
    } else if (a == "--cloud-dir") {
      if (!value(v) || v.empty()) return fail("--cloud-dir needs a directory");
      o.cloudDir = v;
    } else if (a == "--record-audio") {
      // The ending is compared with its case, so "run.WAV" is refused.
      if (!value(v) || !v.ends_with(".wav")) return fail("--record-audio needs a file name ending in .wav");
      o.recordAudioPath = v;
    } else if (a == "--skills") {
      if (!value(v) || (v != "off" && v != "auto")) return fail("--skills needs off or auto");
      // The check above leaves just two words, so this comparison is enough: "auto" gives true and
      // "off" false.
      o.skillsAuto = v == "auto";
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--check-invariants") {
      o.checkInvariants = true;
    } else if (a == "--ads") {
      if (!value(v) || (v != "watch" && v != "decline")) return fail("--ads needs watch or decline");
      o.watchAds = v == "watch";
    } else if (a == "--sloppy") {
      o.sloppy = true;
    } else if (a == "--greed") {
      double greed = 0;
      // Both ends pass: 0 and 1 are valid shares.
      if (!value(v) || !ParseDouble(v, greed) || greed < 0 || greed > 1) return fail("--greed needs a share from 0 to 1");
      o.greed = greed;
    } else if (a == "--now") {
      uint64_t now = 0;
      // The ceiling lies far below the largest int64_t, so the cast below cannot change the value.
      if (!value(v) || !ParseUnsigned64(v, now) || now > 253402300799ULL) {
        return fail("--now needs the seconds since 1970 as a whole number");
      }
      o.now = static_cast<int64_t>(now);
    } else if (a == "--away-cap") {
      uint64_t cap = 0;
      // 0 is a real cap, distinct from no option at all: the field is optional, and RunGame puts
      // in its default only when it is unset.
      if (!value(v) || !ParseUnsigned64(v, cap) || cap > 10000000) return fail("--away-cap needs seconds from 0 to 10000000");
      o.awayCap = static_cast<int64_t>(cap);
    } else if (a == "--catch-up-shot") {
      if (!value(v) || v.empty()) return fail("--catch-up-shot needs a file name");
      o.catchUpShotPath = v;
    } else {
      // Names are compared whole, so "--seed=5" ends here, as does a bare word that no option took
      // as its value.
      return fail("unknown option: " + a);
    }
  }
  // Checked after the walk so that the order of options does not matter: "--headless --seconds 5"
  // and "--seconds 5 --headless" both pass, while "--headless --report" is refused. Help, version
  // and list end by themselves and need no length.
  if (o.headless && !o.seconds && o.scriptPath.empty() && !o.help && !o.version && o.list.empty()) {
    return fail("--headless needs --seconds N or --script FILE (a headless game has no window to close)");
  }
  return result;
}
