// Screen widgets: buttons with press listeners and text labels. A press reaches a button in
// the input step of a frame (step 2 of the frame contract) and calls its listeners.
#pragma once
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/reflection.h"

namespace rt {

class Button : public Component {
 public:
  bool interactable = true;  // a button that is not pressable calls nothing
  Event onClick;             // scene bindings first, then listeners added at run time

  static void Reflect(ClassBuilder<Button>& c);
};

class Text : public Component {
 public:
  std::string text;
  float fontSize = 14;
  Color color = Color::white();

  static void Reflect(ClassBuilder<Text>& c);
};

// Delivers presses queued by touches (and by tests) in the input step of the next frame.
class WidgetService : public Service {
 public:
  // Queues a press of the button on `object`; false (with the reason) when it cannot be
  // pressed: the object is missing, inactive, has no button, or the button is not pressable.
  bool QueuePress(Object* object, std::string* why = nullptr);
  void OnFrameStart() override;

  // Whether a press on `object` would reach its button now.
  static bool Pressable(const Object* object, std::string* why);

 private:
  std::vector<unsigned long long> pending_;
};

// The first text label on `object` or its children (inactive ones too), or nullptr.
Text* FindText(Object& object);

}  // namespace rt
