// The scene file's reader: checks the document against the component classes into a plan, and
// later converts the plan's field values into the built objects' components.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/scene/detail/path_index.h"
#include "platform/scene/detail/scene_plan.h"
#include "platform/scene/json_tree.h"

namespace rt::scenefile {

// A read file: its document, which names, tags and field values view, its objects and their
// index by path.
struct Plan {
  scenejson::Document doc;
  std::vector<PlanObject> objects;
  PathIndex index;
};

// The reason a file is refused; thrown inside the reader only and turned into the message.
struct Refusal {
  std::string where;
  std::string what;
};

// Reads the plan's document into its objects and index, checking every object, component and
// value; throws Refusal at the first fault. `folder`: the scene file's folder, which side
// files are named from.
void ReadPlan(Engine& engine, Plan& plan, const std::filesystem::path& folder);

// Converts the plan's field values into the components of `built` (the plan's objects as
// created, in plan order). A value refused now (something the file names went away since it
// was read) is logged under `fileName`, and its field keeps its default.
void WriteFields(Engine& engine, Plan& plan, const std::vector<Object*>& built, const std::string& fileName);

}  // namespace rt::scenefile
