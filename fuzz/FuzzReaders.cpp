#include "fuzz/FuzzReaders.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

#include "app/content/GearTableLoader.hpp"
#include "app/content/ItemTableLoader.hpp"
#include "app/content/LevelTableLoader.hpp"
#include "app/content/MixTableLoader.hpp"
#include "app/content/RareItemTableLoader.hpp"
#include "app/content/SkillTableLoader.hpp"
#include "persistence/ProgressFile.hpp"
#include "platform/Log.hpp"
#include "platform/animation/AnimationLibrary.hpp"
#include "platform/audio/AudioClipCache.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SoundBank.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/storage/Checksum.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/storage/SafeFile.hpp"
#include "presentation/LocalizationData.hpp"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

const fs::path ASSETS = SEALKEEP_SOURCE_ASSETS;

std::string Shipped(const char* relative) {
  std::string text, why;
  if (engine::SafeFile::ReadAll(ASSETS / relative, text, why) != engine::SafeFile::ReadResult::Ok) {
    throw std::runtime_error(std::string("cannot read the shipped ") + relative + ": " + why);
  }
  return text;
}

[[noreturn]] void Broken(const std::string& what) { throw std::logic_error(what); }

// A file that loads must say the same when written back and loaded again.
// Files are bound to a folder that never gets one: only texts are loaded here.
const fs::path& Folder() {
  static const fs::path folder = fs::temp_directory_path() / "sealkeep-fuzz-unused";
  return folder;
}

void KeyValueFile(std::string_view bytes) {
  engine::KeyValueFile file(Folder(), "fuzz.qsv");
  if (!file.LoadText(bytes)) return;
  const std::string text = file.Text();
  engine::KeyValueFile again(Folder(), "fuzz.qsv");
  if (!again.LoadText(text) || again.Text() != text) Broken("the key-value text does not come back the same");
}

// The progress file as the game opens it at start: a damaged file must be kept aside byte for byte
// and never crash the start; one that opens must write back as a whole document.
void SaveFile(std::string_view bytes) {
  // One folder a process, gone when it ends.
  static const struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("sealkeep-fuzz-save-" + std::to_string(::getpid()));
    ~Scratch() {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  } scratch;
  const fs::path& dir = scratch.dir;
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  std::string why;
  // A plain write: the fuzzer runs this thousands of times a second.
  std::FILE* out = std::fopen((dir / ProgressFile::FILE_NAME).c_str(), "wb");
  if (out == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
  ProgressFile progress(dir);
  switch (progress.HowOpened()) {
    case ProgressFile::Opened::Loaded:
      if (!ProgressFile::Check(progress.Cache().Text()).empty()) Broken("a loaded save does not write back whole");
      break;
    case ProgressFile::Opened::DamagedFresh: {
      std::string kept;
      if (engine::SafeFile::ReadAll(dir / "SaveData.qsv.corrupt", kept, why) != engine::SafeFile::ReadResult::Ok ||
          kept != bytes) {
        Broken("a damaged save was not kept aside as it was");
      }
      break;
    }
    default:
      Broken("a single save file opened as neither loaded nor damaged");
  }
}

// A damaged signed document almost never matches its checksum; signed again, the bytes reach the
// checks behind it.
std::string Resealed(std::string_view bytes) {
  const size_t entries = bytes.find("\"entries\":");
  if (entries == std::string_view::npos) return std::string(bytes);
  static constexpr char digits[] = "0123456789abcdef";
  uint64_t sum = engine::Checksum(bytes.substr(entries));
  std::string hex(16, '0');
  for (int i = 15; i >= 0; --i, sum >>= 4) hex[static_cast<size_t>(i)] = digits[sum & 15];
  return "{\"format\":\"sealkeep-kv\",\"version\":2,\"checksum\":\"" + hex + "\"," + std::string(bytes.substr(entries));
}

void ImportAsGiven(std::string_view bytes, const fs::path& dir, const std::string& current) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  std::FILE* out = std::fopen((dir / ProgressFile::FILE_NAME).c_str(), "wb");
  if (out == nullptr) return;
  std::fwrite(current.data(), 1, current.size(), out);
  std::fclose(out);
  std::string why;
  fs::path kept;
  if (!ProgressFile::Install(dir, bytes, why, &kept)) {
    std::string still;
    if (engine::SafeFile::ReadAll(dir / ProgressFile::FILE_NAME, still, why) != engine::SafeFile::ReadResult::Ok ||
        still != current) {
      Broken("a refused import changed the save");
    }
    return;
  }
  // What an import installs, the next start loads whole, and it is still progress.
  ProgressFile progress(dir);
  if (progress.HowOpened() != ProgressFile::Opened::Loaded) Broken("an installed import did not load");
  if (!ProgressFile::CheckProgress(progress.Cache().Text()).empty()) Broken("an installed import loads as no progress");
  std::string replaced;
  if (kept.empty() || engine::SafeFile::ReadAll(kept, replaced, why) != engine::SafeFile::ReadResult::Ok ||
      replaced != current) {
    Broken("the progress an import replaced was not kept");
  }
}

// An import as `--import-save` makes it over a real save, then the start that loads it.
void ImportSave(std::string_view bytes) {
  static const struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("sealkeep-fuzz-import-" + std::to_string(::getpid()));
    ~Scratch() {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  } scratch;
  static const std::string current = Shipped("../tests/fixtures/save_format_2.qsv");
  ImportAsGiven(bytes, scratch.dir, current);
  ImportAsGiven(Resealed(bytes), scratch.dir, current);
}

void TextTable(std::string_view bytes) {
  LocalizationData data;
  std::string why;
  LocalizationData::Parse(bytes, data, why);
}

void LevelTable(std::string_view bytes) {
  static const std::string enemies = Shipped(LevelTableLoader::ENEMIES_FILE);
  LevelTableLoader::Table table;
  std::string error;
  LevelTableLoader(ASSETS).LoadText(enemies, std::string(bytes), table, error);
}

void EnemyTable(std::string_view bytes) {
  static const std::string levels = Shipped(LevelTableLoader::LEVELS_FILE);
  LevelTableLoader::Table table;
  std::string error;
  LevelTableLoader(ASSETS).LoadText(std::string(bytes), levels, table, error);
}

void ItemTable(std::string_view bytes) {
  ItemTableLoader::Table table;
  std::string error;
  ItemTableLoader(ASSETS).LoadText(std::string(bytes), table, error);
}

void MixTable(std::string_view bytes) {
  MixTableLoader::Table table;
  std::string error;
  MixTableLoader(ASSETS).LoadText(std::string(bytes), table, error);
}

void RareItemTable(std::string_view bytes) {
  RareItemTableLoader::Table table;
  std::string error;
  RareItemTableLoader(ASSETS).LoadText(std::string(bytes), table, error);
}

void SkillTable(std::string_view bytes) {
  static const std::string english = Shipped(SkillTableLoader::ENGLISH_FILE);
  static const std::string korean = Shipped(SkillTableLoader::KOREAN_FILE);
  SkillTableLoader::Table table;
  std::string error;
  SkillTableLoader(ASSETS).LoadText(std::string(bytes), english, korean, table, error);
}

// The gear tables name their pictures, so the gear art is painted once.
const engine::RenderSystem& GearArt() {
  static const engine::RenderSystem* render = [] {
    auto* r = new engine::RenderSystem;
    engine::ShapeArt::BuildFolder(*r, ASSETS / "art/gear");
    return r;
  }();
  return *render;
}

void WeaponTable(std::string_view bytes) {
  try {
    (void)GearTableLoader::ParseWeapons(bytes, "weapons.json", GearArt());
  } catch (const GearTableLoader::Error&) {
  }
}

void ArmorTable(std::string_view bytes) {
  try {
    (void)GearTableLoader::ParseArmors(bytes, "armors.json", GearArt());
  } catch (const GearTableLoader::Error&) {
  }
}

void ArtDocument(std::string_view bytes) {
  try {
    (void)engine::ShapeArt::Parse(bytes, "fuzz.json");
  } catch (const engine::ShapeArt::Error&) {
  }
}

void AnimationDocument(std::string_view bytes) {
  engine::AnimationLibrary library;
  library.LoadString(bytes, "fuzz.json");
}

void SoundDocument(std::string_view bytes) {
  engine::AudioSystem audio;
  engine::SoundBank bank;
  bank.LoadText(bytes, "fuzz.json", audio);
}

void AudioCacheAsGiven(std::string_view bytes, uint64_t key) {
  const auto clips = engine::AudioClipCache::Parse(bytes, key);
  if (!clips) return;
  for (const engine::AudioClip& clip : *clips) {
    if (clip.frequency <= 0) Broken("a cached clip without a positive frequency was accepted");
  }
  if (engine::AudioClipCache::Bytes(key, *clips) != bytes) Broken("the audio cache does not come back the same");
}

void AudioCache(std::string_view bytes) {
  uint64_t key = 0;
  if (bytes.size() >= 16) std::copy_n(bytes.data() + 8, sizeof key, reinterpret_cast<char*>(&key));
  AudioCacheAsGiven(bytes, key);
  // Damaged bytes almost never match their checksum; resealed, they reach the checks of every field.
  if (bytes.size() < sizeof(uint64_t)) return;
  std::string resealed(bytes.substr(0, bytes.size() - sizeof(uint64_t)));
  const uint64_t checksum = engine::Checksum(resealed);
  resealed.append(reinterpret_cast<const char*>(&checksum), sizeof checksum);
  AudioCacheAsGiven(resealed, key);
}

}  // namespace

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"key_value_file", KeyValueFile, "", ".qsv"},
      {"save_file", SaveFile, "", ".qsv"},
      {"import_save", ImportSave, "", ".qsv"},
      {"text_table", TextTable, "text", ".txt"},
      {"level_table", LevelTable, "data/levels.json", ""},
      {"enemy_table", EnemyTable, "data/enemies.json", ""},
      {"item_table", ItemTable, "data/items.json", ""},
      {"weapon_table", WeaponTable, "data/weapons.json", ""},
      {"armor_table", ArmorTable, "data/armors.json", ""},
      {"mix_table", MixTable, "data/mix_recipes.json", ""},
      {"rare_item_table", RareItemTable, "data/rare_items.json", ""},
      {"skill_table", SkillTable, "data/skills.json", ""},
      {"art_document", ArtDocument, "art", ".json"},
      {"animation_document", AnimationDocument, "animation", ".json"},
      {"sound_document", SoundDocument, "audio", ".json"},
      {"audio_cache", AudioCache, "", ".clips"},
  };
  return targets;
}

void Run(const Target& target, std::string_view bytes) {
  engine::LogCapture quiet;  // per run, so that the refusals neither flood the output nor pile up
  target.run(bytes);
}

const Target* FindTarget(std::string_view name) {
  for (const Target& target : Targets()) {
    if (name == target.name) return &target;
  }
  return nullptr;
}

namespace {

std::string MadeKeyValueFile() {
  engine::KeyValueFile file(Folder(), "seed.qsv");
  file.Write("LANGUAGE", 1);
  file.Write("BGMVolume", 0.5f);
  file.Write("isMute", false);
  file.Write("name", "Hero");
  file.Write("skills", engine::IntDictionary{{1, 2}, {3, 4}});
  return file.Text();
}

// A real save of a player far into the game, signed as the game writes it and in the first
// unsigned format, whose damage reaches the entries instead of the checksum.
std::vector<std::string> MadeSaveFiles() {
  std::string save, why;
  const fs::path fixture = ASSETS / ".." / "tests" / "fixtures" / "save_format_2.qsv";
  if (engine::SafeFile::ReadAll(fixture, save, why) != engine::SafeFile::ReadResult::Ok) {
    throw std::runtime_error("cannot read " + fixture.string() + ": " + why);
  }
  const size_t entries = save.find("\"entries\":");
  return {save, "{\"format\":\"sealkeep-kv\",\"version\":1," + save.substr(entries)};
}

std::string MadeAudioCache() {
  return engine::AudioClipCache::Bytes(0x1234, {engine::AudioClip("Click", {0.0f, 0.5f, -0.5f, 1.0f}, 44100),
                                                engine::AudioClip("Click 2", {0.25f}, 22050)});
}

// A whole bank of songs takes seconds to synthesize under the sanitizers; one record at a time
// leaves the fuzzer room to search.
std::vector<std::string> OneRecordEach(const std::vector<std::string>& banks) {
  std::vector<std::string> records;
  for (const std::string& bank : banks) {
    const nlohmann::json document = nlohmann::json::parse(bank);
    for (const char* list : {"sounds", "songs"}) {
      if (!document.contains(list)) continue;
      for (const nlohmann::json& record : document.at(list)) {
        records.push_back(nlohmann::json{{list, nlohmann::json::array({record})}}.dump());
      }
    }
  }
  return records;
}

}  // namespace

std::vector<std::string> Seeds(const Target& target) {
  const std::string_view name = target.name;
  if (name == "key_value_file") return {MadeKeyValueFile()};
  if (name == "save_file" || name == "import_save") return MadeSaveFiles();
  if (name == "audio_cache") return {MadeAudioCache()};
  std::vector<fs::path> files;
  const fs::path where = ASSETS / target.seeds;
  if (fs::is_regular_file(where)) {
    files.push_back(where);
  } else {
    for (const auto& entry : fs::recursive_directory_iterator(where)) {
      if (entry.is_regular_file() && entry.path().extension() == target.extension) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> seeds;
  for (const fs::path& file : files) seeds.push_back(Shipped(fs::relative(file, ASSETS).c_str()));
  return name == "sound_document" ? OneRecordEach(seeds) : seeds;
}

namespace {

uint64_t Next(uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

// Pieces that have broken readers before: numbers beyond a double or a float, the wrong types,
// cut structures.
constexpr std::array<std::string_view, 14> TOKENS = {
    "7e999", "-7e999", "1e39", "-1", "0", "2147483648", "18446744073709551615", "null", "\"\"", "[]", "{}", "\"x\"",
    "true", "1.5"};

}  // namespace

std::string Mutate(const std::string& seed, uint64_t& state) {
  std::string out = seed;
  const int edits = 1 + static_cast<int>(Next(state) % 4);
  for (int e = 0; e < edits; ++e) {
    const size_t at = out.empty() ? 0 : Next(state) % out.size();
    switch (Next(state) % 5) {
      case 0:  // flip a byte
        if (!out.empty()) out[at] = static_cast<char>(out[at] ^ (1 << (Next(state) % 8)));
        break;
      case 1:  // cut the rest
        out.resize(at);
        break;
      case 2:  // drop a run
        out.erase(at, Next(state) % 16);
        break;
      case 3: {  // put a token in place of a run
        const std::string_view token = TOKENS[Next(state) % TOKENS.size()];
        out.replace(at, std::min<size_t>(Next(state) % 8, out.size() - at), token);
        break;
      }
      default:  // repeat a run
        out.insert(at, out.substr(at, Next(state) % 32));
        break;
    }
  }
  return out;
}

}  // namespace fuzz
