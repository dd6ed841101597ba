// A button that fills an image (optionally fading it out), then fires its event and empties it.
#pragma once
#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

class UIButtonFillAmount : public rt::Behaviour {
 public:
  rt::Event OnComplete;
  float Speed = 5;      // how fast the fill closes on 1 (a share of the gap per second)
  float FadeSpeed = 5;  // how fast the alpha closes on 0 while fading
  bool ShouldFade = false;
  rt::Image* TargetImage = nullptr;
  float fill = 0;
  rt::Color color;

  // The button on this object, or nullptr (then the fill starts only when StartC is called).
  rt::Button* button() const { return GetComponent<rt::Button>(); }
  void OnEnable() override;
  void OnDisable() override;
  // Starts a fill from empty; a second press starts another without stopping the first.
  void StartC();  // NOLINT(bugprone-virtual-near-miss): the handler scenes name, not Start
  // Raises OnComplete and empties the image.
  void StopC();
  rt::Routine DoFill();

  static void Reflect(rt::ClassBuilder<UIButtonFillAmount>& c);

 private:
  int token_ = 0;
};
