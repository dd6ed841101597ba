// SwipeGunMenu: snapping the strip to the card nearest the finger and scaling the cards.
#include "menus/swipe_gun_menu.h"

#include "platform/input/input.h"
#include "platform/ui/widgets.h"

void SwipeGunMenu::Reflect(rt::ClassBuilder<SwipeGunMenu>& c) {
  c.Field("scrollbar", &SwipeGunMenu::scrollbar);
  c.State("scroll_pos", &SwipeGunMenu::scroll_pos);
  c.State("pos", &SwipeGunMenu::pos);
}
DINO_COMPONENT(SwipeGunMenu)

namespace {
rt::Vector3 Flat(rt::Vector3 from, rt::Vector2 to, float t) {
  return {rt::mathf::Lerp(from.x, to.x, t), rt::mathf::Lerp(from.y, to.y, t), 0};
}
}  // namespace

void SwipeGunMenu::Update() {
  rt::Transform& strip = transform();
  const int n = strip.childCount();
  pos.assign(static_cast<std::size_t>(n), 0.0f);
  if (n == 0) return;
  // A single card has the whole strip: it is the one selected, at 0.
  const float d = n > 1 ? 1.0f / static_cast<float>(n - 1) : 2.0f;
  for (int i = 0; i < n; ++i) pos[i] = d * static_cast<float>(i);
  auto selected = [&](int i) { return pos[i] - d / 2 < scroll_pos && scroll_pos < pos[i] + d / 2; };

  rt::Scrollbar* bar = scrollbar ? scrollbar->GetComponent<rt::Scrollbar>() : nullptr;
  if (rt::Input::pointerHeld()) {
    if (bar) scroll_pos = bar->value();
  } else if (bar) {
    for (int i = 0; i < n; ++i)
      if (selected(i)) bar->SetValue(rt::mathf::Lerp(bar->value(), pos[i], 0.1f));
  }

  for (int i = 0; i < n; ++i) {
    if (!selected(i)) continue;
    rt::Transform* card = strip.GetChild(i);
    card->SetLocalScale(Flat(card->localScale(), {1.1f, 1.2f}, 0.5f));
    // The others shrink from the selected card's scale, so they settle a little below it.
    for (int j = 0; j < n; ++j)
      if (j != i) strip.GetChild(j)->SetLocalScale(Flat(card->localScale(), {-0.5f, -0.5f}, 0.1f));
  }
}
