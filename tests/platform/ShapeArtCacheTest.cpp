/*
 * Checks that textures painted from shape documents come back texel for texel from an on-disk
 * cache, and that a damaged, outdated or disabled cache still ends in the right picture. Each test
 * gets its own art and cache folders, paints the art through a cache or with none, and compares
 * the two lists of textures. A load that should hit the disk goes through a newly made cache
 * object, so it can't lean on what an earlier object remembers.
 */
#include "platform/render/ShapeArtCache.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An atlas of a picture with an animation frame, with gradients, noise and outlines, and a
// repeating strip that wraps: every path the painter takes into a texture.
const std::string kFigures = R"({"texture": "figures", "resolution": 2, "sprites": [
  {"name": "hero", "size": [24, 32], "layers": [
    {"name": "body", "shape": "ellipse", "center": [12, 18], "radii": [8, 11], "angle": 10,
     "fill": {"linear": {"from": [0, 0], "to": [0, 32], "stops": ["#f2c9a0", "#804020"]}}, "noise": 0.2,
     "outline": 1, "highlight": 0.5, "shade": 0.4},
    {"name": "arm", "parent": "body", "shape": "line", "points": [[12, 14], [20, 22]], "width": 3, "fill": "#aa3322"}],
   "animations": {"wave": [{"arm": {"rotate": -40}}]}},
  {"name": "gem", "size": [10, 10], "layers": [
    {"shape": "polygon", "points": [[5, 0], [10, 5], [5, 10], [0, 5]], "fill": {"radial": {"center": [5, 5], "radius": 5, "stops": ["#ffffff", "#2040ff"]}}}]}]})";
// The circle is centred on the right edge, so columns 17 to 19 are painted directly and 20 to 22
// wrap to 0 to 2. The edit test swaps this text's one "#ffffff", so keep that colour in it.
const std::string kStrip = R"({"repeat": true, "sprites": [{"name": "strip", "size": [20, 10], "layers": [
  {"shape": "circle", "center": [20, 5], "radius": 3, "fill": "#ffffff"}]}]})";

struct Fixture {
  // A folder per test: ctest runs them side by side.
  fs::path root = fs::temp_directory_path() /
                  (std::string("sealkeep_art_cache_") + testing::UnitTest::GetInstance()->current_test_info()->name());
  // Must stay below root: members initialise in declaration order, and both paths are built from
  // it.
  fs::path art = root / "art";
  fs::path cache = root / "cache";

  // Clears what an aborted run may have left. The cache folder is not created here, which lets the
  // test without a directory assert that it stays absent.
  Fixture() {
    fs::remove_all(root);
    fs::create_directories(art);
    Write("figures.json", kFigures);
    Write("strip.json", kStrip);
  }
  ~Fixture() { fs::remove_all(root); }
  void Write(const std::string& file, const std::string& text) const { std::ofstream(art / file) << text; }

  // Sorted because directory iteration has no set order. Throws if the cache folder does not exist
  // yet, so call it after a build has stored something.
  std::vector<fs::path> Entries() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(cache)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  }
};

/// Every texture a folder registers, painted cold or through `cache`.
std::vector<Texture> Build(const fs::path& folder, ShapeArtCache* cache) {
  // The render system dies with this call, so the textures are returned as copies.
  RenderSystem render;
  std::vector<Texture> textures;
  for (const std::string& name : ShapeArt::BuildFolder(render, folder, cache)) {
    const Texture& t = *render.FindSprite(name)->texture;
    // Sprites of one document share an atlas and are listed together, so comparing with the last
    // texture kept is enough to drop repeats.
    if (textures.empty() || textures.back().name != t.name) textures.push_back(t);
  }
  return textures;
}

// The size assertion leaves just this helper, before the loop could index past the shorter list;
// the calling test carries on.
void ExpectSame(const std::vector<Texture>& cached, const std::vector<Texture>& cold) {
  ASSERT_EQ(cached.size(), cold.size());
  for (size_t i = 0; i < cold.size(); ++i) {
    EXPECT_EQ(cached[i].name, cold[i].name);
    EXPECT_EQ(cached[i].width, cold[i].width);
    EXPECT_EQ(cached[i].height, cold[i].height);
    EXPECT_EQ(cached[i].repeat, cold[i].repeat);
    EXPECT_TRUE(cached[i].pixels == cold[i].pixels) << cold[i].name << " differs from a cold paint";
  }
}

}  // namespace

TEST(ShapeArtCache, ALaterLoadReadsBackTheSameTexels) {
  const Fixture f;
  const std::vector<Texture> cold = Build(f.art, nullptr);
  ShapeArtCache first(f.cache);
  ExpectSame(Build(f.art, &first), cold);
  ASSERT_EQ(f.Entries().size(), 2u) << "one entry per document";

  // The entry really is what a later start uses: it answers for the document's text.
  std::vector<Texture> read = ShapeArt::Parse(kFigures, "figures.json").BlankTextures();
  ShapeArtCache later(f.cache);
  ASSERT_TRUE(later.Find(ShapeArtCache::Key(kFigures), read));
  // Documents build in name order, so index 0 is figures and index 1 is strip.
  ExpectSame(read, {cold[0]});
  ExpectSame(Build(f.art, &later), cold);
}

TEST(ShapeArtCache, ADamagedEntryIsPaintedAgainAndRewritten) {
  const std::vector<std::pair<const char*, std::function<void(std::string&)>>> damages{
      {"empty", [](std::string& b) { b.clear(); }},
      {"truncated", [](std::string& b) { b.resize(b.size() / 2); }},
      {"one byte short", [](std::string& b) { b.pop_back(); }},
      {"one byte more", [](std::string& b) { b.push_back('x'); }},
      {"a texel flipped", [](std::string& b) { b[b.size() / 2] ^= 0x40; }},
      {"a size changed", [](std::string& b) { b[24] ^= 0x01; }},
      {"garbage", [](std::string& b) { b.assign(b.size(), '\x7f'); }},
  };
  for (const auto& [what, damage] : damages) {
    SCOPED_TRACE(what);
    const Fixture f;
    f.Write("strip.json", kStrip);
    // With one document left, the cache holds a single entry and the cold list a single texture,
    // so entry 0 is the strip's.
    fs::remove(f.art / "figures.json");
    const std::vector<Texture> cold = Build(f.art, nullptr);
    ShapeArtCache warm(f.cache);
    Build(f.art, &warm);
    const fs::path entry = f.Entries().at(0);
    std::string bytes;
    {
      std::ifstream in(entry, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Damages the bytes in memory; the inner scope has already closed the reader before the same
    // file is truncated and rewritten.
    damage(bytes);
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << bytes;

    ShapeArtCache later(f.cache);
    std::vector<Texture> read = ShapeArt::Parse(kStrip, "strip.json").BlankTextures();
    EXPECT_FALSE(later.Find(ShapeArtCache::Key(kStrip), read));
    EXPECT_TRUE(read[0].pixels == std::vector<uint32_t>(read[0].pixels.size(), 0)) << "a miss leaves the texture clear";
    ExpectSame(Build(f.art, &later), cold);
    // Another new cache object, so this hit has to come from the file that the build just above
    // wrote.
    EXPECT_TRUE(ShapeArtCache(f.cache).Find(ShapeArtCache::Key(kStrip), read)) << "the entry was written again";
    ExpectSame(read, cold);
  }
}

TEST(ShapeArtCache, AChangedDocumentMissesAndItsOldEntryIsPruned) {
  const Fixture f;
  ShapeArtCache first(f.cache);
  Build(f.art, &first);
  // Both entries were used by this object's own build, so nothing counts as unused.
  EXPECT_EQ(first.PruneUnused(), 0);
  const std::vector<fs::path> before = f.Entries();

  std::string edited = kStrip;
  edited.replace(edited.find("#ffffff"), 7, "#ff0000");
  EXPECT_NE(ShapeArtCache::Key(edited), ShapeArtCache::Key(kStrip));
  f.Write("strip.json", edited);
  ShapeArtCache second(f.cache);
  const std::vector<Texture> textures = Build(f.art, &second);
  ExpectSame(textures, Build(f.art, nullptr));
  // Texel (19, 5) lies inside the circle around (20, 5), so it shows the edited fill.
  EXPECT_EQ(textures[1].At(19, 5), PackRgba({1, 0, 0})) << "painted from the edited document, not the old entry";

  // Figures, the old strip and the new strip: an edit adds an entry under a new key and leaves the
  // old one until pruning.
  EXPECT_EQ(f.Entries().size(), 3u);
  EXPECT_EQ(second.PruneUnused(), 1) << "only the old strip goes";
  const std::vector<fs::path> after = f.Entries();
  ASSERT_EQ(after.size(), 2u);
  // The new strip's file was not there before, so a match at either index must be the figures
  // entry; which index depends on how the file names sort.
  EXPECT_TRUE(std::find(before.begin(), before.end(), after[0]) != before.end() ||
              std::find(before.begin(), before.end(), after[1]) != before.end())
      << "the unchanged figures keep their entry";
}

TEST(ShapeArtCache, WithoutADirectoryNothingIsWritten) {
  const Fixture f;
  // Braces are needed: with parentheses this line would declare a function.
  ShapeArtCache none{fs::path()};
  ExpectSame(Build(f.art, &none), Build(f.art, nullptr));
  EXPECT_FALSE(fs::exists(f.cache));
  EXPECT_EQ(none.PruneUnused(), 0);
}
