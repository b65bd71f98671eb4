#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace engine {
class Button;
class GameObject;
class PopupView;
class Scene;
class ScrollRect;
}  // namespace engine
class RecipeBookPage;
struct MainScreenLayout;
struct InventoryLayout;

/// The recipe book: a scrolling window of every recipe the mixer knows, opened from the book
/// button on the combination screen.
struct RecipeBookLayout {
  engine::Button* openButton = nullptr;
  engine::Button* closeButton = nullptr;
  engine::PopupView* view = nullptr;
  engine::ScrollRect* scroll = nullptr;
  RecipeBookPage* page = nullptr;
};

RecipeBookLayout AddRecipeBook(engine::Scene& scene, const MainScreenLayout& screen, const InventoryLayout& inventory,
                               const std::map<int32_t, std::string>* recipes);
