// Rifle profiles: what makes one rifle of the kit better than another (magazine, scope zoom,
// sway, bullet speed, bolt time) and how it looks and sounds (view model, reticle, shot), as
// data read from assets/config/rifles.json.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"

// The cross-hairs drawn in the scope.
enum class Reticle {
  MilDot,     // fine hairs, heavy posts towards the edge, dots along the hairs for ranging
  Duplex,     // fine hairs in the middle, heavy posts from a third of the way out
  FineCross,  // hairlines across the whole lens and a small dot at the centre
};
// The name rifle files give a reticle: "milDot", "duplex", "fineCross".
const char* ReticleName(Reticle reticle);

class RifleProfile : public rt::Asset {
 public:
  static constexpr const char* kAssetType = "RifleProfile";
  const char* typeName() const override { return kAssetType; }

  std::string title = "Rifle";      // the name the gun shop shows
  int magazine = 1;                 // rounds in a full magazine
  float zoomFieldOfView = 20;       // degrees, through the scope
  float swayDegrees = 1.0f;         // how far the scoped view drifts from the aim
  float swaySpeed = 0.5f;           // how fast it drifts, cycles per second
  float muzzleSpeed = 600;          // metres per second
  float fireInterval = 1.2f;        // seconds of bolt cycle between shots
  float reloadSeconds = 2.0f;       // a reload's length when the rifle has no reload clip
  float range = 400;                // metres a bullet flies before it is spent
  std::string viewModel = "Rifle";  // the model drawn in the hunter's hands
  Reticle reticle = Reticle::MilDot;
  std::string shotSound;  // the rifle's own report, played on each shot; "" for none
};

// Reads {"rifles": [{"name": "Rifle1", "title": ..., "magazine": ...}, ...]} (docs/kit.md).
// False with "<file>: <JSON pointer>: <what was expected>" in `error` on bad syntax, an unknown
// or repeated key, a wrong type or a number out of its range; `out` is untouched then.
bool ParseRifleProfiles(const std::string& text, const std::string& displayName,
                        std::vector<std::unique_ptr<RifleProfile>>& out, std::string* error);
// The same from the file at `path` (messages name it by `path`).
bool LoadRifleProfilesFile(const std::string& path, std::vector<std::unique_ptr<RifleProfile>>& out,
                           std::string* error);
