/*
 * Follows volumes, mutes and sound effects from a settings file through two sliders and the sound
 * manager to the mixer and the window's icons. A test that needs stored values writes them first;
 * Start then builds the window and the manager and wires the sliders to it. After that the test
 * moves sliders, presses toggles or plays clips, and reads back decibels, icon sprites, pitches or
 * mixed samples. The order matters, because the stored values are expected to be in effect once
 * Start returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "presentation/SettingsWindowController.hpp"
#include "presentation/SoundManager.hpp"

namespace {

namespace fs = std::filesystem;

// The samples are a constant 0.1, so while a clip plays its level in the mix depends on gain and
// pan and not on the moment of measuring.
std::shared_ptr<const engine::AudioClip> Clip(const char* name) {
  return std::make_shared<engine::AudioClip>(name, std::vector<float>(4410, 0.1f));
}

// The names of a parameterized test contain slashes, which would nest directories, so they become
// underscores. Separate names keep tests that run in parallel out of one another's files. Call it
// while a test is running, since current_test_info returns null otherwise.
fs::path UniqueDirectory() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  std::replace(name.begin(), name.end(), '/', '_');
  return fs::temp_directory_path() / ("sealkeep_sound_" + name);
}

// The sound manager with a settings window of two sliders and the three icons, started on a
// settings file written beforehand.
struct SoundFixture : ::testing::Test {
  engine::Engine engine;
  fs::path dataDir = UniqueDirectory();
  SoundManager* sound = nullptr;
  SettingsWindowController* window = nullptr;
  engine::Slider* bgmSlider = nullptr;
  engine::Slider* sfxSlider = nullptr;
  std::shared_ptr<const engine::Sprite> on = std::make_shared<engine::Sprite>();
  std::shared_ptr<const engine::Sprite> off = std::make_shared<engine::Sprite>();

  // Clears what an aborted run may have left, since an old settings file would change the loaded
  // defaults. The data path is set before a manager exists, so settings are read and written here
  // and not in the user's own directory.
  void SetUp() override {
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    auto platform = std::make_unique<engine::DesktopPlatformQuery>();
    platform->PersistentDataPath(dataDir);
    engine.Services().Platform(std::move(platform));
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
  }
  void TearDown() override { fs::remove_all(dataDir); }

  engine::KeyValueFile Settings() { return engine::KeyValueFile(dataDir, SoundManager::SETTING_FILE); }

  engine::Slider& MakeSlider(engine::GameObject& canvas, const char* name) {
    engine::GameObject& o = engine.scenes.ActiveScene()->CreateObject(name, &canvas);
    o.AddComponent<engine::RectTransform>();
    auto& slider = o.AddComponent<engine::Slider>();
    slider.minValue = SoundManager::MIN_VOL;
    slider.maxValue = SoundManager::MAX_VOL;
    return slider;
  }
  engine::Image& MakeImage(engine::GameObject& canvas) {
    engine::GameObject& o = engine.scenes.ActiveScene()->CreateObject("icon", &canvas);
    o.AddComponent<engine::RectTransform>();
    return o.AddComponent<engine::Image>();
  }

  // Must come after the settings file is saved. The inner scope closes before the Step, so the
  // references, clip lists and slider subscriptions are in place when that frame runs.
  void Start() {
    engine::Scene& scene = *engine.scenes.ActiveScene();
    {
      engine::Engine::BuildScope build(engine);
      engine::GameObject& canvas = scene.CreateObject("settings");
      canvas.AddComponent<engine::Canvas>();
      window = &canvas.AddComponent<SettingsWindowController>();
      window->volumeOnIcon = window->greenFillSprite = on;
      window->volumeOffIcon = window->blackFillSprite = off;
      bgmSlider = &MakeSlider(canvas, "bgm");
      sfxSlider = &MakeSlider(canvas, "sfx");
      window->bgmVolumeSlider = bgmSlider;
      window->sfxVolumeSlider = sfxSlider;
      window->masterVolumeToggleImg = &MakeImage(canvas);
      window->bgmVolumeToggleImg = &MakeImage(canvas);
      window->sfxVolumeToggleImg = &MakeImage(canvas);
      window->bgmFillImg = &MakeImage(canvas);
      window->sfxFillImg = &MakeImage(canvas);

      sound = &scene.CreateObject("SoundManager").AddComponent<SoundManager>();
      sound->audioClipSFXArr = {Clip("UI_Synth_02"), Clip("Pop sounds_3")};
      sound->audioClipBGMArr = {Clip("01")};
      sound->settingsWindowController = window;
      bgmSlider->onValueChanged.Subscribe([this](float v) { sound->BGMVolumeControl(v); });
      sfxSlider->onValueChanged.Subscribe([this](float v) { sound->SFXVolumeControl(v); });
    }
    engine.Step();
  }

  // Starts from 1 dB, a level no test expects, so a parameter missing from the mixer cannot pass
  // for 0 dB, which is full volume.
  float Level(const char* parameter) {
    float db = 1.0f;
    EXPECT_TRUE(engine.Audio().mixer.GetFloat(parameter, db)) << parameter;
    return db;
  }
  // Compares which sprite object is shown and not its content, so on and off must stay two
  // separate objects.
  bool ShowsMuted(const engine::WeakRef<engine::Image>& icon) const { return icon->sprite == off; }
};

struct LoadCase {
  const char* stored;  // what the settings file holds before the start
  // The levels are 20 x log10(slider): 0.5 gives -6.0206 dB and the minimum, 0.0001, gives -80 dB.
  float bgmSlider, bgmDb, sfxSlider, sfxDb, masterDb;
  bool masterMute, bgmIconMuted, sfxIconMuted;
};

struct SoundLoadTest : SoundFixture, ::testing::WithParamInterface<LoadCase> {};

TEST_P(SoundLoadTest, LoadsStoredVolumesIntoSlidersLevelsAndIcons) {
  const LoadCase& c = GetParam();
  {
    engine::KeyValueFile file = Settings();
    // A string, so that == compares text and not addresses. "nothing" matches no branch: the file
    // is saved without keys and the defaults apply, music at 1.0 and effects at 0.5.
    const std::string stored = c.stored;
    if (stored == "music muted") file.Write("BGMVolume", 0.0001f);
    if (stored == "effects 0.25") file.Write("SFXVolume", 0.25f);
    if (stored == "master muted") {
      file.Write("BGMVolume", 0.6f);
      file.Write("isMute", true);
    }
    file.Save();
  }
  Start();
  EXPECT_FLOAT_EQ(bgmSlider->value(), c.bgmSlider);
  EXPECT_NEAR(Level("BGMVolume"), c.bgmDb, 1e-3f);
  EXPECT_FLOAT_EQ(sfxSlider->value(), c.sfxSlider);
  EXPECT_NEAR(Level("SFXVolume"), c.sfxDb, 1e-3f);
  EXPECT_FLOAT_EQ(Level("MasterVolume"), c.masterDb);
  EXPECT_EQ(sound->masterIsMute, c.masterMute);
  EXPECT_EQ(ShowsMuted(window->masterVolumeToggleImg), c.masterMute);
  EXPECT_EQ(ShowsMuted(window->bgmVolumeToggleImg), c.bgmIconMuted);
  EXPECT_EQ(ShowsMuted(window->sfxVolumeToggleImg), c.sfxIconMuted);
}

// With the master muted, the music still loads at 0.6 and -4.437 dB; the silence comes from the
// master level of -80 dB, while both channel icons show muted too. With just the music muted, the
// effects icon stays on.
INSTANTIATE_TEST_SUITE_P(Settings, SoundLoadTest,
                         ::testing::Values(LoadCase{"nothing", 1.0f, 0.0f, 0.5f, -6.0206f, 0.0f, false, false, false},
                                           LoadCase{"music muted", 0.0001f, -80.0f, 0.5f, -6.0206f, 0.0f, false, true, false},
                                           LoadCase{"effects 0.25", 1.0f, 0.0f, 0.25f, -12.0412f, 0.0f, false, false, false},
                                           LoadCase{"master muted", 0.6f, -4.437f, 0.5f, -6.0206f, -80.0f, true, true, true}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                           // Test names take no spaces or dots, so these are dropped and the next
                           // letter is capitalised: "effects 0.25" becomes Effects025.
                           std::string name;
                           bool upper = true;
                           for (const char* c = info.param.stored; *c != '\0'; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
                               upper = true;
                               continue;
                             }
                             name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
                             upper = false;
                           }
                           return name;
                         });

// The stored minimum says nothing of how loud the music was before, so unmuting falls back to 0.1,
// which is 20 x log10(0.1) = -20 dB. Restoring the stored value would leave it silent.
TEST_F(SoundFixture, StoredMutedMusicUnmutesToTheDefaultVolumeNotTheMinimum) {
  {
    engine::KeyValueFile file = Settings();
    file.Write("BGMVolume", SoundManager::MIN_VOL);
    file.Save();
  }
  Start();
  ASSERT_FLOAT_EQ(Level("BGMVolume"), -80.0f);

  window->BGMVolumeMuteToggle();
  EXPECT_FLOAT_EQ(bgmSlider->value(), 0.1f);
  EXPECT_NEAR(Level("BGMVolume"), -20.0f, 1e-4f);
  EXPECT_FALSE(ShowsMuted(window->bgmVolumeToggleImg));
}

TEST_F(SoundFixture, MuteToggleRestoresTheSliderAndSaveWritesTheChoices) {
  Start();
  bgmSlider->value(0.6f);
  window->BGMVolumeMuteToggle();
  EXPECT_FLOAT_EQ(bgmSlider->value(), SoundManager::MIN_VOL);
  EXPECT_FLOAT_EQ(Level("BGMVolume"), -80.0f);
  window->BGMVolumeMuteToggle();
  EXPECT_FLOAT_EQ(bgmSlider->value(), 0.6f);

  // Dragging to the minimum mutes; while the master is muted the icon stays muted on the way up.
  sfxSlider->value(SoundManager::MIN_VOL);
  EXPECT_TRUE(ShowsMuted(window->sfxVolumeToggleImg));
  window->MasterVolumeMuteToggle();
  sfxSlider->value(0.3f);
  EXPECT_TRUE(ShowsMuted(window->sfxVolumeToggleImg));
  // The channel level goes on following its slider under the master mute, here to about -10.46 dB.
  EXPECT_NEAR(Level("SFXVolume"), 20.0f * std::log10(0.3f), 1e-4f);

  sound->SaveVolumeSetting();
  const engine::KeyValueFile saved = Settings();
  // The defaults passed to Read differ from the expected values, so a missing key fails here.
  EXPECT_TRUE(saved.Read("isMute", false));
  EXPECT_FLOAT_EQ(saved.Read("BGMVolume", 0.0f), 0.6f);
  EXPECT_FLOAT_EQ(saved.Read("SFXVolume", 0.0f), 0.3f);
}

TEST_F(SoundFixture, RandomizedEffectsDrawIndependentPitchesWithinBothEnds) {
  Start();
  sound->Play("UI_Synth_02", SoundType::RandomizeSFX);
  const float first = sound->randomizeSfxAudioSource->pitch;
  sound->Play("UI_Synth_02", SoundType::RandomizeSFX);
  const float second = sound->randomizeSfxAudioSource->pitch;
  EXPECT_NE(first, second);
  for (float pitch : {first, second}) {
    EXPECT_GE(pitch, 0.8f);
    EXPECT_LE(pitch, 1.2f);
  }
  // Scripted draws are clamped into the draw's bounds, which shows the bounds themselves.
  engine.random.ScriptFloats({0.0f, 9.0f});
  // One scripted value is used up by a Play: 0 is raised to 0.8, and 9, used by the second Play,
  // is lowered to 1.2.
  sound->Play("UI_Synth_02", SoundType::RandomizeSFX);
  EXPECT_FLOAT_EQ(sound->randomizeSfxAudioSource->pitch, 0.8f);
  sound->Play("UI_Synth_02", SoundType::RandomizeSFX);
  EXPECT_FLOAT_EQ(sound->randomizeSfxAudioSource->pitch, 1.2f);
}

// Under a camera 5.625 units wide, an effect is placed by where it shows across the view, one
// played after it elsewhere leaves it there, and a plain Play stays centred.
TEST_F(SoundFixture, EffectsArePlacedAcrossTheViewAndScreenSoundsCentred) {
  Start();
  engine.scenes.ActiveScene()->CreateObject("camera").AddComponent<engine::Camera>().orthographicSize = 5.0f;
  struct Case {
    float x;
    float pan;
  };
  // The view reaches 2.8125 to either side, and the pan is x / 2.8125 x 0.8, held within -0.8 and
  // 0.8. So 1.40625 gives 0.4, and -30, far outside the view, gives -0.8.
  for (const Case c : {Case{-2.8125f, -0.8f}, Case{0.0f, 0.0f}, Case{1.40625f, 0.4f}, Case{-30.0f, -0.8f}, Case{9.0f, 0.8f}}) {
    EXPECT_NEAR(sound->PanAt({c.x, 1.0f, 0.0f}), c.pan, 1e-5f) << c.x;
  }
  engine::AudioSystem& audio = engine.Audio();
  audio.AttachOutput();
  // Throws away what was mixed before, runs two frames and returns the last left and right samples
  // of the interleaved mix. Those frames must yield at least one stereo pair for the indexing to
  // be valid.
  const auto heard = [&] {
    std::vector<float> mix;
    audio.TakeMixedSamples(mix);
    mix.clear();
    engine.Step();
    engine.Step();
    audio.TakeMixedSamples(mix);
    return std::pair{mix[mix.size() - 2], mix.back()};
  };
  sound->PlayAt("UI_Synth_02", SoundType::RandomizeSFX, {-2.0f, 0.0f, 0.0f});
  const auto [left, right] = heard();
  EXPECT_GT(left, right * 2.0f) << "the hero's side";
  sound->sfxAudioSource->Stop();
  sound->randomizeSfxAudioSource->Stop();
  sound->PlayAt("UI_Synth_02", SoundType::SFX, {2.0f, 0.0f, 0.0f});
  // Played centred while the effect on the right still sounds. It adds to both ears, so the lead
  // asked for below is 1.5 and not 2.
  sound->Play("Pop sounds_3", SoundType::SFX);
  const auto [left2, right2] = heard();
  EXPECT_GT(right2, left2 * 1.5f) << "the enemies' side";
  sound->sfxAudioSource->Stop();
  sound->Play("UI_Synth_02", SoundType::SFX);
  const auto [left3, right3] = heard();
  // Rules out silence, which would also pass the equality below.
  EXPECT_GT(left3, 0.0f);
  EXPECT_EQ(left3, right3) << "a screen's sound is centred";
}

TEST_F(SoundFixture, UnknownClipsWarnAndNamesOfTheOtherListPlayNothing) {
  Start();
  engine::LogCapture log;
  const int voices = engine.Audio().VoiceCount();
  sound->Play("Nope", SoundType::SFX);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Nope is not Contained in audioClip***Dict"));

  log.Clear();
  // These names are known but belong to the other list, and the last call uses a type cast from 7.
  // Unlike an unknown name they are passed over without a warning, and no voice starts.
  sound->Play("01", SoundType::SFX);
  sound->Play("UI_Synth_02", SoundType::BGM);
  sound->Play("UI_Synth_02", static_cast<SoundType>(7));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  EXPECT_EQ(engine.Audio().VoiceCount(), voices);
  EXPECT_TRUE(sound->currentBgmName.empty());

  sound->Play("01", SoundType::BGM);
  EXPECT_EQ(sound->currentBgmName, "01");
  EXPECT_TRUE(sound->bgmAudioSource->isPlaying());
}

TEST_F(SoundFixture, ASecondManagerRemovesItself) {
  Start();
  // A weak reference, because the object is expected to be destroyed during the Step; a plain
  // pointer would dangle.
  engine::WeakRef<SoundManager> second =
      &engine.scenes.ActiveScene()->CreateObject("SoundManager 2").AddComponent<SoundManager>();
  engine.Step();
  EXPECT_EQ(SoundManager::instance, sound);
  EXPECT_FALSE(second) << "the second copy is gone";
}

}  // namespace

namespace {
struct StoredVolume {
  const char* name;
  float stored, slider, db;
};
struct StoredVolumeTest : SoundFixture, ::testing::WithParamInterface<StoredVolume> {};
}  // namespace

TEST_P(StoredVolumeTest, AVolumeOffTheSliderIsClampedWithAWarning) {
  // Captured before Start, because the warning is given during the load.
  engine::LogCapture log;
  {
    engine::KeyValueFile file = Settings();
    file.Write("BGMVolume", GetParam().stored);
    file.Save();
  }
  Start();
  EXPECT_FLOAT_EQ(bgmSlider->value(), GetParam().slider);
  EXPECT_FLOAT_EQ(Level("BGMVolume"), GetParam().db);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"BGMVolume\""));
}

// Volumes above the range land on 1.0 and 0 dB, those below it on MIN_VOL and -80 dB. Zero has no
// finite logarithm, so the clamp has to come before the conversion to decibels.
INSTANTIATE_TEST_SUITE_P(Settings, StoredVolumeTest,
                         ::testing::Values(StoredVolume{"Fifty", 50.0f, 1.0f, 0.0f}, StoredVolume{"Huge", 1e30f, 1.0f, 0.0f},
                                           StoredVolume{"Negative", -1.0f, SoundManager::MIN_VOL, -80.0f},
                                           StoredVolume{"Zero", 0.0f, SoundManager::MIN_VOL, -80.0f}),
                         [](const auto& info) { return std::string(info.param.name); });
