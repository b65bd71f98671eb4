#include "platform/render/RenderSystem.hpp"

#include "platform/Engine.hpp"
#include "platform/ui/UiSystem.hpp"

namespace engine {

std::shared_ptr<Texture> RenderSystem::AddTexture(Texture texture) {
  texture.id = ++lastTextureId_;
  auto shared = std::make_shared<Texture>(std::move(texture));
  textures_[shared->name] = shared;
  return shared;
}

std::shared_ptr<Texture> RenderSystem::FindTexture(std::string_view name) const {
  auto it = textures_.find(std::string(name));
  return it == textures_.end() ? nullptr : it->second;
}

std::shared_ptr<const Sprite> RenderSystem::AddSprite(Sprite sprite) {
  auto shared = std::make_shared<const Sprite>(std::move(sprite));
  sprites_[shared->name] = shared;
  return shared;
}

std::shared_ptr<const Sprite> RenderSystem::FindSprite(std::string_view name) const {
  auto it = sprites_.find(std::string(name));
  return it == sprites_.end() ? nullptr : it->second;
}

DrawList RenderSystem::BuildDrawList(Engine& engine) const {
  DrawList list;
  engine.Ui().AppendDrawList(list);
  return list;
}

}  // namespace engine
