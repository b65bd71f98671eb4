/*
 * Tests play scripts at three depths. The parser tests turn text into steps and check frames,
 * order and refusals. The runner tests feed those steps through a headless backend into a small
 * canvas and watch what its button receives. The remaining tests start the whole game with a
 * script file and judge it by exit status, error output, pictures or recorded sound. Seconds
 * become frames at sixty a second throughout, and each full run gets its data folder from a shared
 * list of temporary paths that is emptied when the program ends.
 */
#include "app/play/PlayScript.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.hpp"
#include "app/play/PlayScriptRunner.hpp"
#include "platform/Engine.hpp"
#include "platform/backends/headless/HeadlessBackend.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerHandlers.hpp"
#include "platform/ui/RectTransform.hpp"

namespace fs = std::filesystem;

namespace {

// Every path handed out goes when the test program ends: a run's data folder keeps its painted
// and synthesized caches, tens of megabytes each, and a suite run would otherwise leave them all.
class TempPaths : public ::testing::Environment {
 public:
  // A function-local static is built on first use, so a path can be handed out at any point, even
  // during static initialization. The reference lets callers append to the one list that TearDown
  // walks.
  static std::vector<std::string>& Handed() {
    static std::vector<std::string> paths;
    return paths;
  }
  void TearDown() override {
    for (const std::string& path : Handed()) {
      // The error_code overload does not throw, so one path that can't be removed doesn't keep the
      // rest from going.
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  }
};
// GoogleTest takes ownership of the environment and deletes it, hence the bare new. Registration
// happens during static initialization, before any test runs.
[[maybe_unused]] ::testing::Environment* const kTempPaths = ::testing::AddGlobalTestEnvironment(new TempPaths);

// Only names and registers the path; nothing is created. The process id keeps test programs
// running side by side apart, but within one process the same name gives the same path, so tests
// that must not share files need different names.
std::string TempPath(const std::string& name) {
  std::string path = ::testing::TempDir() + "playscript_" + std::to_string(::getpid()) + "_" + name;
  TempPaths::Handed().push_back(path);
  return path;
}

// The unnamed stream is flushed and closed when its statement ends, so the returned path can be
// read at once.
std::string WriteScript(const std::string& name, const std::string& text) {
  const std::string path = TempPath(name);
  std::ofstream(path) << text;
  return path;
}

// A function that returns a value can't use ASSERT, so a parse failure is recorded and an empty
// script returned; the callers' checks on the number of steps then stop them before they index
// into it.
PlayScript ParseOrFail(const std::string& text) {
  std::string error;
  std::optional<PlayScript> script = PlayScript::Parse(text, error);
  EXPECT_TRUE(script.has_value()) << error;
  return script.value_or(PlayScript{});
}

}  // namespace

TEST(PlayScript, ReadsEveryStepKindAndSkipsCommentsAndBlankLines) {
  const PlayScript script = ParseOrFail(
      "# a comment line\n"
      "\n"
      "at 0.5 tap 100 200   # a comment after a step\n"
      "at 1 tap MainCanvas/TabBar/TabButton1\n"
      "at 1 hold 10 20 0.25\n"
      "at 2 hold MainCanvas/SkillBar/SkillSettingSlot0 1.5\n"
      "at 3 drag 10 20 30 40 0.5\n"
      "at 4 key Escape\n"
      "at 5 shot out/tabs.png\n"
      "at 6 expect inventory.12 >= 3\n");
  ASSERT_EQ(script.steps.size(), 8u);
  const auto& s = script.steps;
  EXPECT_EQ(s[0].kind, PlayStep::Kind::Tap);
  EXPECT_EQ(s[0].line, 3);
  EXPECT_EQ(s[0].frame, 30);
  EXPECT_FLOAT_EQ(s[0].fromX, 100);
  EXPECT_FLOAT_EQ(s[0].fromY, 200);
  EXPECT_EQ(s[1].target, "MainCanvas/TabBar/TabButton1");
  EXPECT_EQ(s[2].kind, PlayStep::Kind::Hold);
  EXPECT_EQ(s[2].frames, 15);
  EXPECT_EQ(s[3].target, "MainCanvas/SkillBar/SkillSettingSlot0");
  EXPECT_EQ(s[3].frames, 90);
  EXPECT_EQ(s[4].kind, PlayStep::Kind::Drag);
  EXPECT_FLOAT_EQ(s[4].toX, 30);
  EXPECT_FLOAT_EQ(s[4].toY, 40);
  EXPECT_EQ(s[4].frames, 30);
  EXPECT_EQ(s[5].kind, PlayStep::Kind::Key);
  EXPECT_EQ(s[5].text, "Escape");
  EXPECT_EQ(s[6].kind, PlayStep::Kind::Shot);
  EXPECT_EQ(s[6].text, "out/tabs.png");
  EXPECT_EQ(s[7].kind, PlayStep::Kind::Expect);
  EXPECT_EQ(s[7].text, "inventory.12");
  EXPECT_EQ(s[7].compare, PlayStep::Compare::GreaterOrEqual);
  EXPECT_EQ(s[7].value, "3");
  // The last step is due at 6 s, and 6 times 60 is 360.
  EXPECT_EQ(script.EndFrame(), 360);
}

// In "key 1 1.5" the first 1 is the key's name and 1.5 the seconds it is held, giving 90 frames.
// Left out, the seconds mean a tap of zero frames, while an explicit 0 is refused in the table of
// malformed lines.
TEST(PlayScript, ReadsKeysAndPadButtonsHeldOrTappedAndWheelTurns) {
  const PlayScript script = ParseOrFail(
      "at 1 key 1 1.5\n"
      "at 2 key ?\n"
      "at 3 pad LT 0.5\n"
      "at 4 pad A\n"
      "at 5 wheel 270 600 -3\n"
      "at 6 wheel MainCanvas/Screens/RareItemScreen/ListView 1.5\n");
  ASSERT_EQ(script.steps.size(), 6u);
  const auto& s = script.steps;
  EXPECT_EQ(s[0].kind, PlayStep::Kind::Key);
  EXPECT_EQ(s[0].text, "1");
  EXPECT_EQ(s[0].frames, 90);
  EXPECT_EQ(s[1].text, "?");
  EXPECT_EQ(s[1].frames, 0);  // down and up in one frame
  EXPECT_EQ(s[2].kind, PlayStep::Kind::Pad);
  EXPECT_EQ(s[2].text, "LT");
  EXPECT_EQ(s[2].frames, 30);
  EXPECT_EQ(s[3].frames, 0);
  EXPECT_EQ(s[4].kind, PlayStep::Kind::Wheel);
  EXPECT_FLOAT_EQ(s[4].fromY, 600);
  EXPECT_FLOAT_EQ(s[4].lines, -3);
  EXPECT_EQ(s[5].target, "MainCanvas/Screens/RareItemScreen/ListView");
  EXPECT_FLOAT_EQ(s[5].lines, 1.5f);
  EXPECT_EQ(script.EndFrame(), 360);
}

// Messages are matched by substring, so a row needs only the part that identifies the refusal. The
// shot rows refuse absolute paths, parent folders, doubled slashes and endings other than .png.
// The last row shows that order is checked across lines and that the message names both.
TEST(PlayScript, RefusesAMalformedLineNamingItsNumber) {
  const struct {
    const char* text;
    const char* error;
  } kCases[] = {
      {"tap 1 2", "line 1: a step starts with: at SECONDS"},
      {"at -1 tap 1 2", "line 1: a step starts with"},
      {"at soon tap 1 2", "line 1: a step starts with"},
      {"# fine\nat 1", "line 2: a step needs an action"},
      {"at 1 poke 1 2", "line 1: unknown step 'poke'"},
      {"at 1 tap 1", "line 1: tap needs"},
      {"at 1 tap 600 10", "line 1: tap needs"},
      {"at 1 tap 1 2 3", "line 1: unexpected '3'"},
      {"at 1 hold 10 10", "line 1: hold needs"},
      {"at 1 hold 10 10 0", "line 1: hold needs"},
      {"at 1 drag 1 2 3 0.5", "line 1: drag needs"},
      {"at 1 key Hyper", "line 1: key needs one of the names: Escape"},
      {"at 1 key 1 0", "line 1: key needs"},
      {"at 1 pad Z", "line 1: pad needs one of the buttons: A B X Y"},
      {"at 1 pad A soon", "line 1: pad needs"},
      {"at 1 wheel 10 10", "line 1: wheel needs"},
      {"at 1 wheel 10 10 0", "line 1: wheel needs"},
      {"at 1 wheel MainCanvas/TabBar", "line 1: wheel needs"},
      {"at 1 shot picture.jpg", "line 1: shot needs"},
      {"at 1 shot /tmp/elsewhere.png", "line 1: shot needs"},
      {"at 1 shot ../outside.png", "line 1: shot needs"},
      {"at 1 shot pictures/../../outside.png", "line 1: shot needs"},
      {"at 1 shot pictures//double.png", "line 1: shot needs"},
      {"at 1 expect frames =< 3", "line 1: expect needs"},
      {"at 1 expect frames ==", "line 1: expect needs"},
      {"at 2 key Escape\nat 1 key Escape", "line 2: steps must be in time order (this one is earlier than line 1)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(PlayScript::Parse(c.text, error).has_value());
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// Scripts come from outside: a mangled one is read whole or refused with a line, never more.
TEST(PlayScript, ASeededMutationOfAGoodScriptIsReadOrRefusedWithALine) {
  const std::string good =
      "at 0.5 tap 100 200\nat 1 hold MainCanvas/TabBar/TabButton1 0.5\nat 2 drag 1 2 3 4 1\n"
      "at 3 key Escape\nat 4 shot a.png\nat 5 expect inventory.12 >= 3 # done\n";
  const std::string alphabet = "at.0123456789 -#\n\t\r/=<>!e+xyzA\x00\xff";
  // The seed is fixed and the numbers are reduced with % instead of a library distribution, whose
  // results vary between implementations, so a failing round can be repeated.
  std::mt19937 random(20261224);
  for (int round = 0; round < 3000; ++round) {
    std::string text = good;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      // The position may equal the length, which lets an insertion append to the text. Erasing and
      // replacing need an existing character, so at that position they do nothing, and a text that
      // has become empty is handled too.
      const size_t at = random() % (text.size() + 1);
      const char c = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0: text.insert(text.begin() + static_cast<long>(at), c); break;
        case 1: if (at < text.size()) text.erase(at, 1); break;
        default: if (at < text.size()) text[at] = c; break;
      }
    }
    std::string error;
    const std::optional<PlayScript> script = PlayScript::Parse(text, error);
    if (!script) {
      // Searching backwards from position 0 can match only at the start, so the message must begin
      // with "line ".
      EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
      continue;
    }
    // Starting at 1 lets a script of no steps or one step through. Equal frames are allowed, since
    // several steps may share a moment.
    for (size_t i = 1; i < script->steps.size(); ++i) EXPECT_LE(script->steps[i - 1].frame, script->steps[i].frame);
    for (const PlayStep& step : script->steps) {
      EXPECT_GE(step.frame, 0);
      EXPECT_GE(step.frames, 0);
    }
  }
}

// Numbers in a path are keys in an object and zero-based positions in an array, so list.1 is 6. A
// string equals the wanted text with or without its quotes, and an ordering comparison on a
// boolean or a string doesn't hold instead of raising an error.
TEST(PlayScriptRunner, LooksUpDottedReportPathsAndComparesThem) {
  const nlohmann::json report = nlohmann::json::parse(
      R"({"frames":300,"inventory":{"12":4},"screen":{"systemPopup":true},"name":"hero","list":[5,6]})");
  const struct {
    const char* path;
    PlayStep::Compare compare;
    const char* wanted;
    bool holds;
  } kCases[] = {
      {"frames", PlayStep::Compare::Equal, "300", true},
      {"frames", PlayStep::Compare::Less, "300", false},
      {"inventory.12", PlayStep::Compare::GreaterOrEqual, "3", true},
      {"inventory.12", PlayStep::Compare::NotEqual, "4", false},
      {"screen.systemPopup", PlayStep::Compare::Equal, "true", true},
      {"screen.systemPopup", PlayStep::Compare::Greater, "true", false},
      {"name", PlayStep::Compare::Equal, "\"hero\"", true},
      {"name", PlayStep::Compare::NotEqual, "hero", false},
      {"name", PlayStep::Compare::Greater, "1", false},
      {"list.1", PlayStep::Compare::Equal, "6", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    const auto actual = PlayScriptRunner::Lookup(report, c.path);
    // Must be fatal, because the value is dereferenced just below.
    ASSERT_TRUE(actual.has_value());
    std::string why;
    EXPECT_EQ(PlayScriptRunner::Holds(*actual, c.compare, c.wanted, why), c.holds) << why;
  }
  // Absent in five ways: an unknown key, a step into a plain number, an index past the end, an
  // empty path and a path ending in a dot.
  for (const char* missing : {"inventory.13", "frames.1", "list.2", "", "screen."}) {
    EXPECT_FALSE(PlayScriptRunner::Lookup(report, missing).has_value()) << missing;
  }
}

namespace {

/// Notes the frames its object was pressed and released on, as a slot's hold would.
class PressRecorder : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  // Stays -1 until the event arrives, so a press that never came can be told from one on an early
  // frame.
  int64_t downFrame = -1;
  int64_t upFrame = -1;
  void OnPointerDown(const engine::PointerEventData&) override { downFrame = GetEngine().time.frameCount; }
  void OnPointerUp(const engine::PointerEventData&) override { upFrame = GetEngine().time.frameCount; }
};

/// A canvas with one button at (100, 200)-(200, 260) and a hidden one beside it, driven by the
/// runner through the headless backend's mouse mapping on a wide window with side bars.
class PlayScriptInput : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::BackendConfig config;
    config.windowWidth = 1000;
    config.windowHeight = 960;
    backend.Initialize(config);
    // The scene's builder is empty because the canvas and boxes are made by hand below; the engine
    // steps once more after that so they have been through a frame before a script points at them.
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    engine::GameObject& canvas = engine.scenes.ActiveScene()->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    button = &AddBox(canvas, "Button", {100, 200});
    button->onClick.Subscribe([this] { ++clicks; });
    recorder = &button->gameObject().AddComponent<PressRecorder>();
    engine::Button& hidden = AddBox(canvas, "Hidden", {300, 200});
    // The object exists under its name but isn't shown, which the runner must tell apart from a
    // name that is missing.
    hidden.gameObject().AddComponent<engine::CanvasGroup>().SetShown(false);
    engine.Step();
  }

  engine::Button& AddBox(engine::GameObject& canvas, const std::string& name, engine::Vector2 topLeft) {
    engine::GameObject& object = engine.scenes.ActiveScene()->CreateObject(name, &canvas);
    auto& rect = engine::RectTransform::Of(object);
    rect.SetAnchor({0, 1});
    rect.pivot = {0, 1};
    // Anchor and pivot are both the top left corner and the canvas's y grows upwards, while
    // scripts count y downwards, so y changes sign. {100, 200} becomes (100, -200), and with the
    // size below the box spans x 100 to 200 and y 200 to 260 in script points.
    rect.anchoredPosition = {topLeft.x, -topLeft.y};
    rect.sizeDelta = {100, 60};
    object.AddComponent<engine::Image>();
    return object.AddComponent<engine::Button>();
  }

  /// Runs the script to its end; the runner's status.
  int Play(const std::string& text) {
    PlayScriptRunner runner(ParseOrFail(text), "test.play");
    // The report is empty, so an expect step would find no value here; these tests watch the
    // button instead.
    const auto report = [] { return nlohmann::json::object(); };
    // Steps are due on the engine's own frame count, which SetUp has already advanced. Adding that
    // count to the script's end leaves a few spare frames for the last release to arrive.
    const int64_t end = engine.time.frameCount + runner.EndFrame();
    while (engine.time.frameCount <= end) {
      // Steps run before the engine does, so the input they inject is there for the frame about to
      // be made. False means the run has stopped, and Status then gives the reason as a number.
      if (!runner.RunDue(engine, backend, report)) break;
      engine.Step();
    }
    return runner.Status();
  }

  engine::Engine engine;
  engine::HeadlessBackend backend;
  engine::Button* button = nullptr;
  PressRecorder* recorder = nullptr;
  int clicks = 0;
};

}  // namespace

// The point (150, 230) lies inside the button and the second tap finds it by name. The third, at x
// 250, falls in the gap between the button's right edge at 200 and the hidden box at 300, so the
// count stays at two.
TEST_F(PlayScriptInput, ATapByPointAndByNameReachTheSameButton) {
  EXPECT_EQ(Play("at 0.5 tap 150 230\nat 1 tap Canvas/Button\nat 1.5 tap 250 230\n"), 0);
  EXPECT_EQ(clicks, 2);
}

TEST_F(PlayScriptInput, AHoldKeepsThePointerDownForItsSeconds) {
  EXPECT_EQ(Play("at 0.5 hold Canvas/Button 1\n"), 0);
  // The press reaches the frame after its step, the release one second of frames later.
  EXPECT_EQ(recorder->upFrame - recorder->downFrame, 60);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PlayScriptInput, ADragReleasesWhereItEndsAfterItsSeconds) {
  EXPECT_EQ(Play("at 0.5 drag 110 230 480 600 0.5\n"), 0);
  // Half a second is 30 frames. The button still gets the release although the pointer has left
  // it, but that doesn't count as a click.
  EXPECT_EQ(recorder->upFrame - recorder->downFrame, 30);
  EXPECT_EQ(clicks, 0) << "released away from the button";
}

// A crowd of steps at one moment runs a bounded number a frame, so every frame ends; the rest
// follow in the frames after.
TEST_F(PlayScriptInput, ACrowdOfTapsAtOneMomentRunsABoundedNumberAFrame) {
  std::string text;
  // Three times the limit, so the crowd can't be finished in a single frame or in two.
  const int taps = 3 * PlayScriptRunner::MAX_STEPS_PER_FRAME;
  for (int i = 0; i < taps; ++i) text += "at 0.5 tap Canvas/Button\n";
  text += "at 2 tap 1 1\n";
  PlayScriptRunner runner(ParseOrFail(text), "test.play");
  const auto report = [] { return nlohmann::json::object(); };
  // Nothing is due before frame 30, the 0.5 s of the crowd, so each call here must simply return
  // true.
  while (engine.time.frameCount < 30) {
    ASSERT_TRUE(runner.RunDue(engine, backend, report));
    engine.Step();
  }
  ASSERT_TRUE(runner.RunDue(engine, backend, report));  // the frame of the crowd
  ASSERT_TRUE(runner.PendingLine());
  // Each tap has a line of its own, so after a full frame's worth the next one waiting is on the
  // line just past the limit.
  EXPECT_EQ(*runner.PendingLine(), PlayScriptRunner::MAX_STEPS_PER_FRAME + 1);
  // From frame 30 another 120 frames reach 150, past the last step at 2 s, which is frame 120,
  // with time for the backlog to drain.
  for (int frame = 0; frame < 120; ++frame) {
    engine.Step();
    ASSERT_TRUE(runner.RunDue(engine, backend, report));
  }
  EXPECT_FALSE(runner.PendingLine());
  EXPECT_EQ(runner.Status(), 0);
}

TEST_F(PlayScriptInput, AnUnknownOrHiddenNameStopsTheRun) {
  ::testing::internal::CaptureStderr();
  // The failed first step ends the run, so the good tap at 1 s is never made and the click count
  // checked at the end stays zero.
  EXPECT_EQ(Play("at 0.5 tap Canvas/Nothing\nat 1 tap Canvas/Button\n"), 1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("test.play:1: no object at Canvas/Nothing"),
            std::string::npos);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Play("at 0.5 tap Canvas/Hidden\n"), 1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("test.play:1: Canvas/Hidden is hidden"), std::string::npos);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PlayScriptInput, ATapIfShownPassesOverAMissingOrHiddenNameAndStillTapsAShownOne) {
  // The first two taps would each end the run without "if shown". The status of 0 shows that they
  // were passed over, and the single click that the third still worked.
  EXPECT_EQ(Play("at 0.5 tap Canvas/Nothing if shown\nat 1 tap Canvas/Hidden if shown\nat 1.5 tap Canvas/Button if shown\n"),
            0);
  EXPECT_EQ(clicks, 1);
  std::string error;
  EXPECT_FALSE(PlayScript::Parse("at 1 tap 100 100 if shown\n", error)) << "a point is never hidden";
  EXPECT_FALSE(PlayScript::Parse("at 1 tap Canvas/Button if\n", error));
}

namespace {

// Built from a path fixed at compile time, so the scripts are found whatever folder the tests are
// started in.
const fs::path kTreeScripts = fs::path(SEALKEEP_SOURCE_ASSETS) / ".." / "tests" / "scripts";

// Runs while the tests are being registered, before any of them starts. The folder must exist,
// since directory_iterator throws when it can't open it. A new .play file becomes a test without
// any change here.
std::vector<std::string> TreeScripts() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kTreeScripts)) {
    if (entry.path().extension() == ".play") names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting keeps the tests in the same order on every machine.
  std::sort(names.begin(), names.end());
  return names;
}

// A script's "# run with: OPTIONS" line adds those options to its run.
std::vector<std::string> RunWithOptions(const std::string& script) {
  std::vector<std::string> options;
  std::ifstream in(script);
  const std::string mark = "# run with:";
  for (std::string line; std::getline(in, line);) {
    // The mark must be at the very start of the line. Several such lines add up.
    if (!line.starts_with(mark)) continue;
    // Words are split on whitespace alone and quotes mean nothing, so an option's value can't
    // contain a space.
    std::istringstream words(line.substr(mark.size()));
    for (std::string word; words >> word;) options.push_back(word);
  }
  return options;
}

}  // namespace

// The scripts the suite plays end to end, one test each.
class ScriptInTree : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptInTree, PlaysToTheEndWithEveryExpectationMet) {
  const std::string script = (kTreeScripts / (GetParam() + ".play")).string();
  const std::string data = TempPath("tree_" + GetParam());
  fs::remove_all(data);
  std::vector<std::string> args{"--headless", "--seed", "1", "--script", script, "--data-dir", data, "--shot-dir",
                                ::testing::TempDir()};
  // Each option and its value arrive as separate words and follow the fixed arguments. The range
  // loop keeps the returned list alive, so its strings can be moved out.
  for (std::string& option : RunWithOptions(script)) args.push_back(std::move(option));
  EXPECT_EQ(RunGame(args), 0);
}

INSTANTIATE_TEST_SUITE_P(Tree, ScriptInTree, ::testing::ValuesIn(TreeScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             // Test names may hold only letters, digits and underscores, so a dash
                             // becomes an underscore. Scripts whose names differ only in such a
                             // character would clash. The cast is needed because isalnum is
                             // undefined for negative values.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// With --title a script waits on the title until it presses start itself; one that never presses
// it is let through as soon as the button can be pressed, the prompt written.
TEST(PlayScriptRun, TitleWaitsForAScriptThatPressesStartAndIsPassedForOneThatDoesNot) {
  // The level is still 0 after 8 s, so the title is holding the game back, and it is 1 two seconds
  // after the press. Had the title been passed early, the first expectation would fail.
  const std::string pressing = WriteScript("title_press.play",
                                           "at 8 expect dungeonLevel == 0\n"
                                           "at 8 tap LoadingUICanvas/StartButton\n"
                                           "at 10 expect dungeonLevel == 1\n");
  EXPECT_EQ(RunGame({"--headless", "--title", "--seed", "1", "--script", pressing, "--data-dir", TempPath("title_a")}), 0);
  // Checked at the same 8 s at which the other run was still waiting, and from a data folder of
  // its own, so no earlier progress can explain the level.
  const std::string passing = WriteScript("title_pass.play", "at 8 expect dungeonLevel == 1\n");
  EXPECT_EQ(RunGame({"--headless", "--title", "--seed", "1", "--script", passing, "--data-dir", TempPath("title_b")}), 0);
}

TEST(PlayScriptRun, AMalformedScriptIsRefusedWithTwoAndAFailedExpectationEndsWithOne) {
  const std::string data = TempPath("status");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame({"--headless", "--script", WriteScript("bad.play", "at 1 tap 1\n"), "--data-dir", data}), 2);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("bad.play: line 1: tap needs"), std::string::npos);

  ::testing::internal::CaptureStderr();
  // The script is well formed, but its step at 2 s lies past the one second allowed, so the run is
  // refused with 2 like a malformed script.
  EXPECT_EQ(RunGame({"--headless", "--seconds", "1", "--script", WriteScript("long.play", "at 2 key Escape\n"),
                     "--data-dir", data}),
            2);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("beyond --seconds"), std::string::npos);

  const std::string failing = WriteScript("failing.play", "at 1 expect frames == 60\nat 1 expect frames > 61\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame({"--headless", "--script", failing, "--data-dir", data}), 1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("failing.play:2: expected frames > 61, got 60"), std::string::npos) << err;
  EXPECT_EQ(err.find("failing.play:1"), std::string::npos) << err;
}

// Beside a script, --skills auto fills and taps the skills but leaves the popups to the script:
// the daily gift is still open for the script's own tap.
TEST(PlayScriptRun, SkillsAutoBesideAScriptUsesSkillsAndLeavesThePopupsToIt) {
  // The tap has no "if shown", so if the automatic play had already closed the popup, the run
  // would end with 1.
  const std::string script = WriteScript("skills.play",
                                         "at 3 tap MainCanvas/SystemPopup/Window/CenterButton\n"
                                         "at 30 expect skillSlots.0 == 801\nat 30 expect skillUses.801 >= 1\n");
  EXPECT_EQ(RunGame({"--headless", "--seed", "1", "--skills", "auto", "--script", script, "--data-dir",
                     TempPath("skills_auto")}),
            0);
}

namespace {

// Both pictures are brought to one 32-bit layout, so the comparison doesn't depend on how each
// file stores its colours. A file that can't be loaded gives an empty list.
std::vector<uint8_t> Pixels(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return {};
  SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  const auto* bytes = static_cast<const uint8_t*>(picture->pixels);
  // Pitch times height covers the whole pixel block. The copy must be made before the surface that
  // owns the bytes is freed.
  std::vector<uint8_t> pixels(bytes, bytes + static_cast<size_t>(picture->pitch) * picture->h);
  SDL_FreeSurface(picture);
  return pixels;
}

}  // namespace

// In the window the controller's buttons are pressed on SDL's virtual controller, which the game
// opens as one plugged in while it runs, and arrive through SDL's controller events.
TEST(PlayScriptRun, TheControllerScriptPlaysTheSameThroughTheWindowsVirtualController) {
  const std::string script = (kTreeScripts / "controller.play").string();
  const std::string data = TempPath("controller_window");
  fs::remove_all(data);
  // This expectation holds in every run that gets as far as checking it, so a failure of the probe
  // points to the window and the test is skipped instead of failed.
  const std::string probe = WriteScript("window_probe.play", "at 0.1 expect frames >= 0\n");
  if (RunGame({"--seed", "1", "--script", probe, "--data-dir", TempPath("controller_probe")}) != 0) {
    GTEST_SKIP() << "no window could be opened here";
  }
  EXPECT_EQ(RunGame({"--seed", "1", "--script", script, "--data-dir", data, "--shot-dir", ::testing::TempDir()}), 0);
}

TEST(PlayScriptRun, AHeadlessPictureIsTheWindowsPictureOfThatFrame) {
  const std::string script = WriteScript("shot.play",
                                         "at 1.5 tap MainCanvas/TabBar/TabButton1\n"
                                         "at 2 shot same.png\n");
  // The two runs share seed and script but not folders, so neither can overwrite the other's
  // picture or start from its saved data.
  const std::string headlessDir = TempPath("shots_headless");
  const std::string windowDir = TempPath("shots_window");
  fs::create_directories(headlessDir);
  fs::create_directories(windowDir);
  ASSERT_EQ(RunGame({"--headless", "--seed", "3", "--script", script, "--shot-dir", headlessDir, "--data-dir",
                     TempPath("same_headless")}),
            0);
  // The window here is SDL's dummy display; without one there is nothing to compare.
  if (RunGame({"--seed", "3", "--script", script, "--shot-dir", windowDir, "--data-dir", TempPath("same_window")}) !=
      0) {
    GTEST_SKIP() << "no window could be opened here";
  }
  const std::vector<uint8_t> headless = Pixels(headlessDir + "/same.png");
  // Pictures that failed to load are both empty and would compare equal, so this one must have
  // content first.
  ASSERT_FALSE(headless.empty());
  EXPECT_TRUE(headless == Pixels(windowDir + "/same.png"));
}

namespace {

// Samples are interleaved, left then right in stereo. Zero channels and no samples mean the file
// could not be read as a WAV.
struct Recording {
  std::vector<int16_t> samples;
  int channels = 0;
  int frequency = 0;
};

// Expects the plain layout of a 44-byte header followed directly by 16-bit samples: channels at
// byte 22, sample rate at 24, data length at 40. It doesn't search for chunks, so a recorder that
// writes an extra one before the data would be misread.
Recording ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Recording r;
  // The length is tested first, so that every header position read below exists.
  if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF" || std::string(bytes.data() + 8, 4) != "WAVE") {
    return r;
  }
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    // Copied instead of cast, since the bytes need not be aligned for an integer. The value is
    // right on a little-endian machine, which is the order WAV uses.
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  r.channels = static_cast<uint8_t>(bytes[22]);
  r.frequency = static_cast<int>(u32(24));
  const uint32_t dataBytes = u32(40);
  EXPECT_EQ(dataBytes, bytes.size() - 44);
  r.samples.resize(dataBytes / 2);
  std::memcpy(r.samples.data(), bytes.data() + 44, r.samples.size() * 2);
  return r;
}

// What RecordRun saves as settings before the game starts; AsShipped sets none of them.
enum class Sound { AsShipped, MasterMuted, MusicMuted, EverySliderAtTheTop };

/// Four seconds of a fresh game, its daily gift taken at 3 s by a script.
Recording RecordRun(const std::string& name, Sound sound) {
  const fs::path data = TempPath(name);
  fs::remove_all(data);
  // The folder is cleared and made anew before the settings are saved, because the game reads them
  // from this same folder when it starts. Clearing it later would lose them.
  fs::create_directories(data);
  engine::KeyValueFile settings(data, "SettingData.qsv");
  if (sound == Sound::MasterMuted) settings.Write("isMute", true);
  if (sound == Sound::MusicMuted) settings.Write("BGMVolume", 0.0001f);
  if (sound == Sound::EverySliderAtTheTop) {
    settings.Write("BGMVolume", 1.0f);
    settings.Write("SFXVolume", 1.0f);
  }
  EXPECT_TRUE(settings.Save());
  const std::string script = WriteScript(name + ".play", "at 3 tap MainCanvas/SystemPopup/Window/CenterButton\n");
  const std::string wav = TempPath(name + ".wav");
  EXPECT_EQ(RunGame({"--headless", "--seconds", "4", "--seed", "1", "--script", script, "--record-audio", wav,
                     "--data-dir", data.string()}),
            0);
  return ReadWav(wav);
}

// Root mean square of both channels between two times in seconds. It is 0 for an empty span or one
// starting after the recording ends, so a test for silence must first make sure there are samples.
double Loudness(const Recording& r, double from, double to) {
  // Doubled after the cut to a whole number, so the index always falls on a left sample: 0.5 s is
  // 22050 frames and index 44100.
  const auto first = static_cast<size_t>(from * 44100) * 2;
  const auto last = std::min(r.samples.size(), static_cast<size_t>(to * 44100) * 2);
  double energy = 0;
  for (size_t i = first; i < last; ++i) energy += static_cast<double>(r.samples[i]) * r.samples[i];
  return last > first ? std::sqrt(energy / static_cast<double>(last - first)) : 0;
}

}  // namespace

TEST(PlayScriptRun, TheRecordedMusicIsAudibleAndUnclippedTheClickHeardAndTheMutedRunSilent) {
  const Recording heard = RecordRun("heard", Sound::AsShipped);
  EXPECT_EQ(heard.channels, 2);
  EXPECT_EQ(heard.frequency, 44100);
  // Four seconds of frames at the fixed step, within a frame of sound.
  EXPECT_NEAR(static_cast<double>(heard.samples.size()) / 2, 4 * 44100, 44100 / 60 + 1);
  EXPECT_GT(Loudness(heard, 0.5, 4), 100.0) << "the music should be heard";
  // The values are widened to int before abs, so even -32768 compares correctly. A sample at
  // either limit then fails the check below.
  const auto loudest = std::max_element(heard.samples.begin(), heard.samples.end(),
                                        [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
  EXPECT_LT(std::abs(static_cast<int>(*loudest)), 32767) << "a sample was clipped";

  // Without the music, the gift's click is heard the moment it is taken, and nothing before.
  const Recording effects = RecordRun("effects", Sound::MusicMuted);
  // The music is off, so the three seconds before the tap must be almost silent; the tenth of a
  // second after it has to hold the click.
  EXPECT_LT(Loudness(effects, 0, 3), 2.0);
  EXPECT_GT(Loudness(effects, 3, 3.1), 100.0);

  const Recording muted = RecordRun("muted", Sound::MasterMuted);
  // An empty recording would measure as 0 and pass for silence.
  ASSERT_FALSE(muted.samples.empty());
  EXPECT_LT(Loudness(muted, 0, 4), 1.0);
}

// The battle starts at the gift's tap; from then on the hero's sounds come from the left, and at
// the loudest settings the limiter keeps every sample below -1 dBFS.
TEST(PlayScriptRun, AtEverySlidersTopNoSampleReachesMinusOneDecibelAndTheSidesDiffer) {
  const Recording loud = RecordRun("loudest", Sound::EverySliderAtTheTop);
  // Must be fatal, since the sum below takes the samples in left and right pairs.
  ASSERT_EQ(loud.channels, 2);
  int peak = 0;
  for (const int16_t s : loud.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // Minus one decibel is a factor of about 0.891, so the bound is 29203 of 32767.
  EXPECT_LT(peak, static_cast<int>(32767 * std::pow(10.0, -1.0 / 20.0)));
  EXPECT_GT(peak, 1000) << "the battle should be heard";
  double side = 0;
  // Starts at index 264600, which is 3 s and even, so i is a left sample and i + 1 its right one.
  // If both sides carried the same sound, every difference and so the sum would be zero.
  for (size_t i = 3 * 44100 * 2; i + 1 < loud.samples.size(); i += 2) {
    const double difference = static_cast<double>(loud.samples[i]) - loud.samples[i + 1];
    side += difference * difference;
  }
  EXPECT_GT(std::sqrt(side / (44100.0 * 0.9)), 100.0) << "left and right should differ";
}
