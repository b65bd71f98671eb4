/*
 * Loads the game's audio folder once and checks the result in two ways: by name, against lists of
 * the effects and tracks the game asks for, and by sample data, for loudness, length and
 * difference. The tests share one loaded bank and only read it. Names are matched exactly, so a
 * renamed sound or a changed number range has to be updated in the lists too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SoundBank.hpp"

namespace {

// Every effect the game plays by name. A numbered family lists the numbers its draw can give.
struct Family {
  // The number is appended without padding, so a leading zero belongs to the prefix:
  // "Footstep_Dirt_0" with 0 to 1 gives "Footstep_Dirt_00" and "Footstep_Dirt_01".
  const char* prefix;
  int first;
  // Inclusive, and at least first + 1, because the variants test looks up the two lowest numbers
  // of each family.
  int last;
};

const Family kNumberedEffects[] = {
    {"E_Emerge_", 1, 7},
    {"E_Attack_", 1, 4},
    {"E_Attack2_", 1, 4},
    {"E_TakeDamageCritical_", 1, 5},
    {"E_TakeDamage_", 1, 7},
    {"E_Death_", 1, 5},
    {"Footstep_Dirt_0", 0, 1},
    {"Sword Woosh_", 1, 3},
    {"Sword Swoosh_", 1, 2},
    {"AttackBow_", 1, 3},
    {"AttackMagic_", 1, 2},
    {"Spell_Charge_", 1, 2},
    {"Die_", 1, 2},
    {"power_up_", 1, 2},
    {"C_Dodge_", 1, 2},
    {"Heavy (Running)  Dirt footsteps ", 1, 5},
    {"Pop sounds_", 1, 3},
};

const char* const kNamedEffects[] = {
    "Click back sounds 22 (Mix Can't)",
    "Click_Electronic_02 (Can't)",
    "Click 3",
    "DM-CGS-01 (Click)",
    "Mouse Clicks (Skill Btn Press)",
    "UI_Synth_02",
    "UI_Electric_01",
    "Gems_Few_03",
    "Item purchase 18",
    "Swish",
    "Swoosh",
    "Player digging 5",
    "Spawn 6",
    "Teleport 20",
    "Digital_Sword",
    "Bow string drawing fast 1_20(804)",
    "Drawing Bow Backwards 1(808)",
    "Relasing Bow 3(808)",
    "Pulling string back (Bow) 13(812)",
    "Shooting Bow&Arrow 5(812)",
    "Frost Bolt 1(816)",
    "Spell_02(832)",
    "Fire bolt 1(848)",
    "Explosion 30(848)",
};

// The first level's music, then one track per block of ten levels.
const char* const kMusic[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"};

// Keeps the audio system beside the report, since the report gives only names while the clips are
// looked up in the audio system.
struct Bank {
  engine::AudioSystem audio;
  engine::SoundBank::Report report;
  Bank() { report = engine::SoundBank().Load(SEALKEEP_SOURCE_ASSETS "/audio", audio); }
};

// The static local loads on first use and is kept for the tests that follow, so the folder is read
// once per run. It is const because a change made by one test would show up in the others.
const Bank& LoadedBank() {
  static const Bank bank;
  return bank;
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(SoundBankContent, LoadsWithoutErrors) {
  const auto& report = LoadedBank().report;
  // Prints the first error only; the check for an empty list keeps front() from being called when
  // there is none.
  EXPECT_TRUE(report.Ok()) << (report.errors.empty() ? "" : report.errors.front());
}

// Uses EXPECT throughout, so one run names all missing effects instead of stopping at the first.
TEST(SoundBankContent, HoldsEveryEffectTheGamePlays) {
  const auto& sounds = LoadedBank().report.sounds;
  for (const Family& family : kNumberedEffects) {
    for (int n = family.first; n <= family.last; ++n) {
      const std::string name = family.prefix + std::to_string(n);
      EXPECT_TRUE(Holds(sounds, name)) << "missing effect '" << name << "'";
    }
  }
  for (const char* name : kNamedEffects) EXPECT_TRUE(Holds(sounds, name)) << "missing effect '" << name << "'";
}

// Tracks must be registered as songs and not as sounds as well, which would put a long piece of
// music among the effects.
TEST(SoundBankContent, HoldsTheMusicAsSongs) {
  const auto& bank = LoadedBank();
  for (const char* name : kMusic) {
    EXPECT_TRUE(Holds(bank.report.songs, name)) << "missing music '" << name << "'";
    EXPECT_FALSE(Holds(bank.report.sounds, name)) << name;
  }
}

// Compares the first two variants of each family, such as "E_Attack_1" with "E_Attack_2", to catch
// one recording stored under both numbers.
TEST(SoundBankContent, NumberedVariantsDiffer) {
  const auto& audio = LoadedBank().audio;
  for (const Family& family : kNumberedEffects) {
    const auto first = audio.FindClip(family.prefix + std::to_string(family.first));
    const auto second = audio.FindClip(family.prefix + std::to_string(family.first + 1));
    // Stops the test if a clip is missing, as the next line dereferences both.
    ASSERT_TRUE(first && second) << family.prefix;
    EXPECT_NE(first->samples, second->samples) << family.prefix;
  }
}

}  // namespace

namespace {

// A silent, clipped or endless effect would pass the name checks; catch it by its samples.
TEST(SoundBankContent, EffectsAreAudibleShortAndUnclipped) {
  const auto& bank = LoadedBank();
  // Walks over what was actually loaded, not over the lists above, so an effect that is in the
  // folder but not listed is held to the same limits.
  for (const std::string& name : bank.report.sounds) {
    const auto clip = bank.audio.FindClip(name);
    ASSERT_TRUE(clip) << name;
    // The largest absolute sample, so a negative swing counts like a positive one. It has to lie
    // above 0.1 and may reach exactly 1.
    float peak = 0.0f;
    for (float s : clip->samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.1f) << name;
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_LT(clip->length(), 3.0f) << name;
  }
}

// Both length limits are exclusive: more than 8 and less than 40 seconds.
TEST(SoundBankContent, MusicLoopsAreShortButNotTrivial) {
  const auto& bank = LoadedBank();
  for (const char* name : kMusic) {
    const auto clip = bank.audio.FindClip(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->length(), 8.0f) << name;
    EXPECT_LT(clip->length(), 40.0f) << name;
  }
}

}  // namespace
