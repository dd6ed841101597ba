// The names model files give the parts' solids.
#include "platform/look/model_look.h"

namespace rt {

const char* PartShapeName(PartShape shape) {
  switch (shape) {
    case PartShape::Box: return "box";
    case PartShape::RoundedBox: return "roundedBox";
    case PartShape::Ellipsoid: return "ellipsoid";
    case PartShape::Cone: return "cone";
    case PartShape::Cylinder: return "cylinder";
    case PartShape::None: return "none";
  }
  return "box";
}

}  // namespace rt
