// Model files: what each part looks like (its shape, colour and the solid's place in the part),
// and the refusals of values the renderer could not draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/anim/model.h"

namespace {

// The fields are pasted right after the name, so they must be empty or begin with a comma. A
// failed parse is recorded without ending the test, and a default part is returned so that callers
// never index an empty list.
rt::ModelPart ParsePart(const std::string& fields) {
  rt::Model m;
  std::string error;
  EXPECT_TRUE(rt::ParseModel(R"({"parts": [{"name": "A")" + fields + "}]}", "m.json", m, &error)) << error;
  return m.parts.empty() ? rt::ModelPart{} : m.parts[0];
}

TEST(ModelLook, PartsReadTheirShapeColourAndPlaceWithOldFilesDrawnAsDullBoxes) {
  const rt::ModelPart plain = ParsePart("");
  EXPECT_EQ(plain.shape, rt::PartShape::Box);
  EXPECT_EQ(plain.color, (rt::Color{0.55f, 0.50f, 0.42f}));
  EXPECT_EQ(plain.center, rt::Vector3{});
  // Rotations are compared by angle with a small tolerance, here and below, since the conversion
  // from Euler angles rounds.
  EXPECT_LT(rt::Quaternion::Angle(plain.shapeRotation, rt::Quaternion{}), 1e-4f);

  struct Case {
    const char* name;
    rt::PartShape shape;
  };
  // Each name is taken both ways, from text to shape and from shape back to text, so a shape added
  // to one direction only would show once it is listed here.
  for (const Case c : {Case{"box", rt::PartShape::Box}, Case{"roundedBox", rt::PartShape::RoundedBox},
                       Case{"ellipsoid", rt::PartShape::Ellipsoid}, Case{"cone", rt::PartShape::Cone},
                       Case{"cylinder", rt::PartShape::Cylinder}, Case{"none", rt::PartShape::None}}) {
    EXPECT_EQ(ParsePart(std::string(R"(, "shape": ")") + c.name + "\"").shape, c.shape) << c.name;
    EXPECT_STREQ(rt::PartShapeName(c.shape), c.name);
  }

  const rt::ModelPart p =
      ParsePart(R"(, "color": [0, 0.5, 1], "center": [0, -0.4, 0], "shapeRotation": [90, 0, 0], "size": [1, 2, 3])");
  EXPECT_EQ(p.color, (rt::Color{0, 0.5f, 1}));
  EXPECT_EQ(p.center, (rt::Vector3{0, -0.4f, 0}));
  EXPECT_LT(rt::Quaternion::Angle(p.shapeRotation, rt::Quaternion::Euler({90, 0, 0})), 1e-3f);
  EXPECT_EQ(p.size, (rt::Vector3{1, 2, 3}));

  // Solids fixed to the part take its colour unless they give their own.
  const rt::ModelPart spiked = ParsePart(
      R"(, "color": [0.5, 0.4, 0.3], "details": [{"shape": "cone", "size": [0.1, 0.5, 0.1], "center": [0, 0.6, 0],)"
      R"( "rotation": [0, 0, 30]}, {"color": [1, 1, 1]}])");
  // Fatal, because the checks below index both details.
  ASSERT_EQ(spiked.details.size(), 2u);
  EXPECT_EQ(spiked.details[0].shape, rt::PartShape::Cone);
  // The cone names no colour and takes the part's. The second solid gives only a colour and falls
  // back to a box of size one.
  EXPECT_EQ(spiked.details[0].color, (rt::Color{0.5f, 0.4f, 0.3f}));
  EXPECT_EQ(spiked.details[0].center, (rt::Vector3{0, 0.6f, 0}));
  // A detail's turn is called "rotation", while a part keeps that key for itself and turns its
  // solid with "shapeRotation". The refusals below include the mix-up.
  EXPECT_LT(rt::Quaternion::Angle(spiked.details[0].rotation, rt::Quaternion::Euler({0, 0, 30})), 1e-3f);
  EXPECT_EQ(spiked.details[1].shape, rt::PartShape::Box);
  EXPECT_EQ(spiked.details[1].size, rt::Vector3::one());
  EXPECT_EQ(spiked.details[1].color, rt::Color::white());
}

TEST(ModelLook, RefusesShapesAndColoursItCannotDraw) {
  struct Case {
    const char* fields;
    const char* message;
  };
  // These fields start without a comma, unlike those for ParsePart, because the loop adds it after
  // the name. In a path such as /color/1 the last number is the element, counted from zero.
  // Unknown keys are refused rather than ignored, so a misspelt "colour" cannot silently leave a
  // part in the default colour.
  const Case cases[] = {
      {R"("shape": "sphere")",
       "m.json: /parts/0/shape: expected box, roundedBox, ellipsoid, cone, cylinder or none, got string "
       "\"sphere\""},
      {R"("shape": 2)",
       "m.json: /parts/0/shape: expected box, roundedBox, ellipsoid, cone, cylinder or none, got number 2"},
      {R"("color": [0.2, 1.5, 0])", "m.json: /parts/0/color/1: expected a number from 0 to 1, got number 1.5"},
      {R"("color": [0.2, -0.1, 0])", "m.json: /parts/0/color/1: expected a number from 0 to 1, got number -0.1"},
      {R"("color": [0.2, 0.3])",
       "m.json: /parts/0/color: expected an array of 3 numbers [x, y, z], got an array of 2 elements"},
      {R"("color": "#ff0000")",
       "m.json: /parts/0/color: expected an array of 3 numbers [x, y, z], got string \"#ff0000\""},
      {R"("center": [0, 2000, 0])", "m.json: /parts/0/center/1: expected a number from -1000 to 1000, got number 2000"},
      {R"("shapeRotation": [0, 0, 1e9])",
       "m.json: /parts/0/shapeRotation/2: expected a number from -3600 to 3600, got number 1e9"},
      {R"("colour": [1, 1, 1])",
       "m.json: /parts/0/colour: unknown part key \"colour\" (expected name, parent, position, rotation, size, shape, "
       "color, center, shapeRotation, details)"},
      {R"("details": [{"shape": "star"}])",
       "m.json: /parts/0/details/0/shape: expected box, roundedBox, ellipsoid, cone, cylinder or none, got string "
       "\"star\""},
      {R"("details": [{"size": [1, 1, -1]}])",
       "m.json: /parts/0/details/0/size/2: expected a number from 0 to 1000, got number -1"},
      {R"("details": [{"shapeRotation": [0, 0, 0]}])",
       "m.json: /parts/0/details/0/shapeRotation: unknown detail key \"shapeRotation\" (expected shape, size, color, "
       "center, rotation)"},
      {R"("details": {"shape": "box"})",
       "m.json: /parts/0/details: expected an array of solids fixed to the part, got an object"},
  };
  for (const Case& c : cases) {
    rt::Model m;
    std::string error;
    EXPECT_FALSE(rt::ParseModel(std::string(R"({"parts": [{"name": "A", )") + c.fields + "}]}", "m.json", m, &error))
        << c.fields;
    // The whole message is compared, including its list of accepted shapes or keys, so adding a
    // shape or a key to the parser changes the expected texts above.
    EXPECT_EQ(error, c.message) << c.fields;
  }
}

// Every shipped model loads, and each one is drawn: at least one part has a solid.
TEST(ModelLook, ShippedModelsLoadAndShowSomething) {
  // Every entry in the folder is read as a model, so a new model is covered without a change here,
  // and a file of another kind in that folder would fail the test. The first file that does not
  // load ends it.
  for (const auto& e : std::filesystem::directory_iterator(DINO_SOURCE_DIR "/assets/models")) {
    rt::Model m;
    std::string error;
    ASSERT_TRUE(rt::LoadModelFile(e.path().string(), m, &error)) << error;
    bool drawn = false;
    // Only a part's own solid counts: its shape must not be none and its width must be above zero.
    // A model made up only of details on shapeless parts would not pass.
    for (const rt::ModelPart& p : m.parts) drawn = drawn || (p.shape != rt::PartShape::None && p.size.x > 0);
    EXPECT_TRUE(drawn) << e.path().filename();
  }
}

}  // namespace
