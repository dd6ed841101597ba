// Animator parameters, and the clip a raised parameter starts.
#include "platform/anim/animator.h"

#include "platform/anim/clip_player.h"

namespace rt {

void Animator::Reflect(ClassBuilder<Animator>& c) { c.Field("transition", &Animator::transition, ranges::kSeconds); }
DINO_COMPONENT(Animator)

void Animator::SetBool(const std::string& name, bool value) {
  auto [it, made] = bools_.try_emplace(name, false);
  bool was = it->second;
  it->second = value;
  // Acts only on a change from false to true. Setting "Open" to true twice fades once, and it has
  // to go back to false before it can start the clip again.
  if (!value || was) return;
  ClipPlayer* player = GetComponent<ClipPlayer>();
  if (player && player->model && player->model->FindClip(name)) player->CrossFade(name, transition);
}

bool Animator::GetBool(std::string_view name) const {
  // Looking up with find leaves a parameter that was never set out of the map.
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

}  // namespace rt
