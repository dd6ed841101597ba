// The fill button.
#include "menus/ui_button_fill_amount.h"

// Runs a timed fill of an image from a button press. Enabling subscribes StartC, which resets the
// fill and starts the DoFill routine; that steps the shared fill and colour towards their ends,
// then hands over to StopC.
void UIButtonFillAmount::Reflect(rt::ClassBuilder<UIButtonFillAmount>& c) {
  c.Field("OnComplete", &UIButtonFillAmount::OnComplete);
  c.Field("Speed", &UIButtonFillAmount::Speed, rt::Range(0, 1e4));
  c.Field("FadeSpeed", &UIButtonFillAmount::FadeSpeed, rt::Range(0, 1e4));
  c.Field("ShouldFade", &UIButtonFillAmount::ShouldFade);
  c.Required("TargetImage", &UIButtonFillAmount::TargetImage);
  c.State("fill", &UIButtonFillAmount::fill);
  c.State("color", &UIButtonFillAmount::color);
  c.Handler("StartC", &UIButtonFillAmount::StartC);
  c.Handler("StopC", &UIButtonFillAmount::StopC);
  c.Handler("DoFill", &UIButtonFillAmount::DoFill);
}
DINO_COMPONENT(UIButtonFillAmount)

void UIButtonFillAmount::OnEnable() {
  if (rt::Button* b = button()) token_ = b->onClick.AddListener([this] { StartC(); });
}

void UIButtonFillAmount::OnDisable() {
  if (rt::Button* b = button(); b && token_) b->onClick.RemoveListener(token_);
  // Zero stands for no subscription, so a second disable has nothing to remove.
  token_ = 0;
}

void UIButtonFillAmount::StartC() {  // NOLINT(bugprone-virtual-near-miss): see the header
  fill = 0;
  if (ShouldFade) {
    // The image keeps its colour until the first step.
    color = TargetImage->color;
    // An earlier fade leaves the image's alpha near 0, so each fade starts again from opaque.
    color.a = 1;
  }
  StartRoutine(DoFill());
}

rt::Routine UIButtonFillAmount::DoFill() {
  while (fill < 1) {
    fill = rt::mathf::Lerp(fill, 1, rt::Time::deltaTime() * Speed);
    TargetImage->SetFillAmount(fill);
    if (ShouldFade) {
      color.a = rt::mathf::Lerp(color.a, 0, rt::Time::deltaTime() * FadeSpeed);
      TargetImage->color = color;
    }
    // Each step closes only a share of the gap, so 1 is approached but hardly reached. With Speed
    // 5 and a deltaTime of 0.02 the fill goes 0, 0.1, 0.19 and passes 0.99 at step 44.
    if (fill >= 0.99f) {
      fill = 1;
      StopC();
    }
    co_await rt::WaitForSeconds(0.01f);
  }
}

void UIButtonFillAmount::StopC() {
  OnComplete.Invoke();
  TargetImage->SetFillAmount(0);
}
