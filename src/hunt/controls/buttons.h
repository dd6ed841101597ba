// An on-screen rig button by name: "Fire" fires and "Zoom" zooms the rifle handler on its
// object, without raising the shot signal.
#pragma once
#include <string>
#include <vector>

#include "platform/core/runtime.h"

class GunHanddle;

class Buttons : public rt::Behaviour {
 public:
  std::vector<std::string> btn_Textures;  // not used
  rt::Object* btn_GUITexture = nullptr;   // not used
  std::string btn_Name;                   // "Fire" or "Zoom"
  GunHanddle* action = nullptr;           // the rifle handler on this object, fetched at start

  void Start() override;
  void toDo();

  static void Reflect(rt::ClassBuilder<Buttons>& c);
};
