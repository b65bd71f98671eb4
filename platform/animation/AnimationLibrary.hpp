#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "platform/animation/ClipSet.hpp"

namespace engine {

class RenderSystem;
struct AnimationDocument;
struct ClipSetRecord;

/// Clips, controllers and clip sets by name, read from animation files (the format is described
/// in AnimationDocumentReader.hpp) and shared read-only with the animators. A faulty entry is
/// left out and reported, naming its file and entry; the sound entries are kept.
class AnimationLibrary {
 public:
  /// Reads every .json file under `directory`, in path order; names may refer across files.
  /// False when some entry was faulty.
  bool LoadDirectory(const std::filesystem::path& directory);
  /// Reads one animation file.
  bool LoadFile(const std::filesystem::path& file);
  /// Reads the text of an animation file; `source` names it in errors.
  bool LoadString(std::string_view json, std::string_view source = "<string>");

  /// Adds a clip built in code; false (and an error) when it is faulty or its name is taken.
  bool AddClip(AnimationClip clip, std::string_view source = "<code>");
  /// Adds a controller built in code, resolving its states' clip names and compiling it.
  bool AddController(AnimatorController controller, std::string_view source = "<code>");
  bool AddClipSet(ClipSet clipSet, std::string_view source = "<code>");

  /// The named record, or null.
  std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;
  std::shared_ptr<const AnimatorController> FindController(std::string_view name) const;
  std::shared_ptr<const ClipSet> FindClipSet(std::string_view name) const;

  /// Every problem found since the library was made, each also logged as an error.
  const std::vector<std::string>& Errors() const { return errors_; }
  /// The sprite names that the clips show and `render` does not know, each logged as an error
  /// naming its clip; for content checks once the art is loaded.
  std::vector<std::string> MissingSprites(const RenderSystem& render) const;

 private:
  /// Adds the documents' clips, then their controllers, then their clip sets.
  bool Load(std::vector<std::pair<std::string, AnimationDocument>>& documents, size_t firstError);
  bool AddClipSet(const std::string& source, const ClipSetRecord& record);
  bool Fail(const std::string& message);

  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
  std::map<std::string, std::shared_ptr<const ClipSet>, std::less<>> clipSets_;
  std::vector<std::string> errors_;
};

}  // namespace engine
