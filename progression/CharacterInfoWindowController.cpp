#include "progression/CharacterInfoWindowController.hpp"

void CharacterInfoWindowController::ChangeCharacterInfoWindowInfo(const std::string& /*keyStr*/,
                                                                  float /*changeValue*/) {
  // The window's lines join with the window itself.
}
