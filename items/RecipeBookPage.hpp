#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.hpp"

namespace engine {
class Text;
}
class LocalizationManager;
class MixBook;

/// The recipe book's rows: each recipe the mixer knows, with what it gave once mixed, or the
/// colours and stone to try while it is still unknown. Filled each time the book opens, the
/// recipes found first.
class RecipeBookPage : public engine::Component {
 public:
  struct Row {
    int32_t key = 0;
    engine::Text* title = nullptr;
    engine::Text* detail = nullptr;
  };

  /// Every recipe key in the book's order: by gem code, then by stone.
  static std::vector<int32_t> Keys();
  /// The two lines of a row (`recipe` the recipe text, empty if the table lacks it).
  static std::pair<std::string, std::string> Lines(const LocalizationManager& words, int32_t key,
                                                   const std::string& recipe, int32_t outcomesSeen);

  const std::map<int32_t, std::string>* recipes = nullptr;
  std::vector<Row> rows;
  engine::Text* countText = nullptr;

  void Refresh();
};
