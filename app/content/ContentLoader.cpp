/*
 * Loads art, animations, sounds and tables in that order and stops at the first failure, leaving
 * its message in `error`. Pictures, animations and clips are registered in the engine, while the
 * parsed tables and the clip names stay in this object for its getters. Loaders that throw are
 * caught here, so callers deal with a bool and a text.
 */
#include "app/content/ContentLoader.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/animation/AnimationLibrary.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SoundBank.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/render/ShapeArtCache.hpp"

namespace fs = std::filesystem;

namespace {

/// The art folder and every folder below it, in name order, so sprites register the same way on
/// every machine.
std::vector<fs::path> ArtFolders(const fs::path& root) {
  std::vector<fs::path> folders{root};
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_directory()) folders.push_back(entry.path());
  }
  // Sorting starts after the first element, so the root folder stays in front. Directory iteration
  // has no fixed order of its own.
  std::sort(folders.begin() + 1, folders.end());
  return folders;
}

}  // namespace

bool ContentLoader::LoadAll(engine::Engine& engine, std::string& error) {
  if (!fs::is_directory(assets_)) {
    error = "the assets folder " + assets_.string() + " is missing";
    return false;
  }
  return LoadArt(engine, error) && LoadAnimations(engine, error) && LoadSounds(engine, error) &&
         LoadTables(engine, error);
}

// The tables name pictures and songs, so they come after the art and the sounds.
bool ContentLoader::LoadTables(engine::Engine& engine, std::string& error) {
  // Each table is loaded straight into its member, so after a failure the tables read before it
  // stay filled.
  const LevelTableLoader levels(assets_, &engine.Render(), &engine.Audio());
  if (!levels.Load(levels_, error)) return false;
  const ItemTableLoader items(assets_, &engine.Render());
  if (!items.Load(items_, error)) return false;
  if (!SkillTableLoader(assets_, &engine.Render()).Load(skills_, error)) return false;
  if (!RareItemTableLoader(assets_, &engine.Render()).Load(rareItems_, error)) return false;
  if (!MixTableLoader(assets_).Load(mixRecipes_, error)) return false;
  try {
    weapons_ = GearTableLoader::LoadWeapons(assets_, engine.Render());
    armors_ = GearTableLoader::LoadArmors(assets_, engine.Render());
  } catch (const GearTableLoader::Error& e) {
    error = e.what();
    return false;
  }
  return true;
}

bool ContentLoader::LoadArt(engine::Engine& engine, std::string& error) const {
  const fs::path root = assets_ / "art";
  // A missing art folder is not an error; animations and sounds are treated the same way.
  if (!fs::is_directory(root)) return true;
  // An empty cache folder is passed on as an empty path, not as a relative "art" folder.
  engine::ShapeArtCache cache(cache_.empty() ? fs::path() : cache_ / "art");
  try {
    engine::ShapeArt::BuildFolders(engine.Render(), ArtFolders(root), &cache);
  } catch (const engine::ShapeArt::Error& e) {
    error = e.what();
    return false;
  }
  // Reached only after a complete build, so a failed start does not prune the cache.
  cache.PruneUnused();
  return true;
}

bool ContentLoader::LoadAnimations(engine::Engine& engine, std::string& error) const {
  const fs::path root = assets_ / "animation";
  if (!fs::is_directory(root)) return true;
  engine::AnimationLibrary& library = engine.Animation().library;
  // Loading can return true and still have collected errors, so both are checked. The first error
  // is reported, or a general message if there is none.
  if (library.LoadDirectory(root) && library.Errors().empty()) return true;
  error = library.Errors().empty() ? "cannot read " + root.string() : library.Errors().front();
  return false;
}

bool ContentLoader::LoadSounds(engine::Engine& engine, std::string& error) {
  const fs::path root = assets_ / "audio";
  if (!fs::is_directory(root)) return true;
  engine::SoundBank bank(cache_.empty() ? fs::path() : cache_ / "audio");
  const engine::SoundBank::Report report = bank.Load(root, engine.Audio());
  if (!report.Ok()) {
    error = report.errors.front();
    return false;
  }
  bank.PruneCache();
  soundNames_ = report.sounds;
  songNames_ = report.songs;
  return true;
}
