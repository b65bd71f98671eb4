/*
 * Turns parsed animation files, or records built in code, into maps of shared, read-only clips,
 * controllers and clip sets. The Load functions read text and parse it into documents, and Load()
 * then feeds these to the Add functions in dependency order. Each Add function checks its entry
 * completely before storing it, so a faulty entry leaves the maps untouched. Problems pass through
 * Fail(), whose growing list also decides whether a load succeeded. Names are resolved when an
 * entry is added, so whatever it refers to has to be present by then.
 */
#include "platform/animation/AnimationLibrary.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/Log.hpp"
#include "platform/animation/AnimationDocumentReader.hpp"
#include "platform/render/RenderSystem.hpp"

namespace engine {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Gives null for an unknown name. The maps compare with std::less<>, so a string_view is looked up
// without building a string.
template <typename Map>
typename Map::mapped_type FindIn(const Map& map, std::string_view name) {
  const auto it = map.find(name);
  return it != map.end() ? it->second : nullptr;
}

// An empty file counts as read and yields empty text; only the output stream notes that nothing
// was inserted.
bool ReadText(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return !in.bad();
}

}  // namespace

// The constant false lets callers write `return Fail(...)` to stop, or `ok = Fail(...)` to go on
// and collect further problems.
bool AnimationLibrary::Fail(const std::string& message) {
  errors_.push_back(message);
  Log::Error(message);
  return false;
}

// ---- loading ----

bool AnimationLibrary::LoadDirectory(const std::filesystem::path& directory) {
  // Errors pile up over the library's life, so success is judged against the count at the start:
  // with 2 old errors and none added, 2 == 2 gives true.
  const size_t firstError = errors_.size();
  std::error_code ec;
  if (!std::filesystem::is_directory(directory, ec)) return Fail(directory.string() + ": no such directory");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory iteration has no specified order. Sorting makes it repeatable which of two entries
  // with the same name is kept: the one whose path sorts first.
  std::sort(files.begin(), files.end());
  std::vector<std::pair<std::string, AnimationDocument>> documents;
  for (const auto& file : files) {
    std::string text;
    if (!ReadText(file, text)) {
      Fail(file.string() + ": cannot be read");
      continue;
    }
    std::vector<std::string> errors;
    // The document is kept even when the reader reports errors, so its well-formed entries still
    // load.
    documents.emplace_back(file.string(), AnimationDocumentReader::Read(text, file.string(), errors));
    for (const std::string& e : errors) Fail(e);
  }
  return Load(documents, firstError);
}

bool AnimationLibrary::LoadFile(const std::filesystem::path& file) {
  std::string text;
  if (!ReadText(file, text)) return Fail(file.string() + ": cannot be read");
  return LoadString(text, file.string());
}

bool AnimationLibrary::LoadString(std::string_view json, std::string_view source) {
  const size_t firstError = errors_.size();
  std::vector<std::string> errors;
  std::vector<std::pair<std::string, AnimationDocument>> documents;
  documents.emplace_back(std::string(source), AnimationDocumentReader::Read(json, std::string(source), errors));
  for (const std::string& e : errors) Fail(e);
  return Load(documents, firstError);
}

// Each kind is added for all documents before the next, since controllers look up clips, and clip
// sets look up both. A controller in a.json can therefore use a clip from z.json. Clips and
// controllers are moved out of the documents, which are spent afterwards.
bool AnimationLibrary::Load(std::vector<std::pair<std::string, AnimationDocument>>& documents, size_t firstError) {
  for (auto& [source, doc] : documents) {
    for (AnimationClip& clip : doc.clips) AddClip(std::move(clip), source);
  }
  for (auto& [source, doc] : documents) {
    for (AnimatorController& controller : doc.controllers) AddController(std::move(controller), source);
  }
  for (auto& [source, doc] : documents) {
    for (const ClipSetRecord& record : doc.clipSets) AddClipSet(source, record);
  }
  return errors_.size() == firstError;
}

// ---- adding ----

bool AnimationLibrary::AddClip(AnimationClip clip, std::string_view source) {
  const std::string where = std::string(source) + ": clip " + Quoted(clip.name);
  if (clip.name.empty()) return Fail(std::string(source) + ": a clip has no name");
  if (clips_.contains(clip.name)) return Fail(where + " is already loaded");
  bool ok = true;
  // Every problem is reported before the clip is refused, not just the first.
  for (const std::string& e : clip.Validate()) ok = Fail(where + ": " + e);
  if (!ok) return false;
  std::string name = clip.name;  // the clip is moved from before emplace reads its key
  clips_.emplace(std::move(name), std::make_shared<const AnimationClip>(std::move(clip)));
  return true;
  return ok;
}

bool AnimationLibrary::AddController(AnimatorController controller, std::string_view source) {
  const std::string where = std::string(source) + ": controller " + Quoted(controller.name);
  if (controller.name.empty()) return Fail(std::string(source) + ": a controller has no name");
  if (controllers_.contains(controller.name)) return Fail(where + " is already loaded");
  // A clip already set in code is kept; otherwise the name is looked up here, before Compile()
  // runs. Clips added later are not picked up by a stored controller.
  for (AnimatorState& state : controller.states) {
    if (state.clip == nullptr) state.clip = FindClip(state.clipName);
  }
  bool ok = true;
  for (const std::string& e : controller.Compile()) ok = Fail(where + ": " + e);
  if (!ok) return false;
  std::string name = controller.name;
  controllers_.emplace(std::move(name), std::make_shared<const AnimatorController>(std::move(controller)));
  return true;
}

bool AnimationLibrary::AddClipSet(ClipSet clipSet, std::string_view source) {
  const std::string where = std::string(source) + ": clip set " + Quoted(clipSet.name);
  if (clipSet.name.empty()) return Fail(std::string(source) + ": a clip set has no name");
  if (clipSets_.contains(clipSet.name)) return Fail(where + " is already loaded");
  bool ok = true;
  for (const auto& [original, replacement] : clipSet.clips) {
    if (replacement == nullptr) ok = Fail(where + ": no replacement for " + Quoted(original));
  }
  if (!ok) return false;
  std::string name = clipSet.name;
  clipSets_.emplace(std::move(name), std::make_shared<const ClipSet>(std::move(clipSet)));
  return true;
}

// Resolves the names of a record read from a file, then hands the result to the public overload.
// Without a controller name, only the clips themselves are checked.
bool AnimationLibrary::AddClipSet(const std::string& source, const ClipSetRecord& record) {
  const std::string where = source + ": clip set " + Quoted(record.name);
  const auto controller = FindController(record.controller);
  bool ok = true;
  if (!record.controller.empty() && controller == nullptr) {
    ok = Fail(where + ": unknown controller " + Quoted(record.controller));
  }
  ClipSet set{record.name, record.controller, {}};
  for (const auto& [original, replacement] : record.clips) {
    const auto plays = [&original = original](const AnimatorState& s) { return s.clipName == original; };
    if (FindClip(original) == nullptr) {
      ok = Fail(where + ": replaces unknown clip " + Quoted(original));
    } else if (controller != nullptr && std::none_of(controller->states.begin(), controller->states.end(), plays)) {
      ok = Fail(where + ": controller " + Quoted(record.controller) + " plays no clip " + Quoted(original));
    }
    // If an original is listed twice, the last replacement wins.
    set.clips[original] = FindClip(replacement);
    if (set.clips[original] == nullptr) ok = Fail(where + ": unknown clip " + Quoted(replacement));
  }
  // The overload is skipped after a failure, so an unknown replacement is not reported a second
  // time as a null one.
  return ok && AddClipSet(std::move(set), source);
}

// ---- finding ----

std::shared_ptr<const AnimationClip> AnimationLibrary::FindClip(std::string_view name) const { return FindIn(clips_, name); }

std::shared_ptr<const AnimatorController> AnimationLibrary::FindController(std::string_view name) const {
  return FindIn(controllers_, name);
}

std::shared_ptr<const ClipSet> AnimationLibrary::FindClipSet(std::string_view name) const {
  return FindIn(clipSets_, name);
}

// A sprite missing from three keys is logged three times but returned once; the set also sorts the
// names.
std::vector<std::string> AnimationLibrary::MissingSprites(const RenderSystem& render) const {
  std::set<std::string> missing;
  for (const auto& [name, clip] : clips_) {
    for (const SpriteTrack& track : clip->spriteTracks) {
      for (const SpriteKey& key : track.keys) {
        if (render.FindSprite(key.sprite) != nullptr) continue;
        Log::Error("clip " + Quoted(name) + ": sprite track " + Quoted(track.path) + ": no sprite " + Quoted(key.sprite));
        missing.insert(key.sprite);
      }
    }
  }
  return {missing.begin(), missing.end()};
}

}  // namespace engine
