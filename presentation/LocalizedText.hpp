#pragma once
#include <string>

#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/ui/Text.hpp"

class LocalizationManager;

/// Shows the localized text of `key` on a text element and refreshes it after every table load.
class LocalizedText : public engine::Component {
 public:
  /// Set in the scene.
  std::string key;
  /// The element driven; found on the same object at start unless `isInActiveObject`.
  engine::WeakRef<engine::Text> textElement;
  /// Set in the scene for elements inactive at scene start: their element is assigned in the
  /// scene and they change only through explicit calls.
  bool isInActiveObject = false;

  void Start() override;
  void OnDestroy() override;

  /// Shows the value of `key`.
  void ChangeText();
  /// Sets `key` to `changeKey`, then shows it.
  void ChangeTextKey(const std::string& changeKey);
  /// Shows the value of `textkey` and keeps `key`, so the next table load shows `key` again.
  void ChangeTextByKey(const std::string& textkey);

 private:
  void Show(const std::string& textkey);

  // The manager followed, so that a replaced manager is never sent a stale token.
  engine::WeakRef<LocalizationManager> subscribedTo_;
  engine::Event<>::Token subscription_ = 0;
};
