// Fields set from text (the scenario runner's set and call): numbers must be finite and fit
// their type, and a refused value leaves the field as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/runtime.h"

namespace {

class TextTarget : public rt::Behaviour {
 public:
  static void Reflect(rt::ClassBuilder<TextTarget>& c) {
    c.Field("speed", &TextTarget::speed);
    c.Field("precise", &TextTarget::precise);
    c.Field("spot", &TextTarget::spot);
  }
  float speed = 2;
  double precise = 3;
  rt::Vector3 spot{1, 2, 3};
};
DINO_COMPONENT(TextTarget)

TEST(FieldsFromText, NonFiniteAndOversizedNumbersAreRefusedAndLeaveTheField) {
  std::unique_ptr<rt::Component> c = rt::ClassOf<TextTarget>().create();
  auto& t = static_cast<TextTarget&>(*c);
  const rt::ClassInfo& cls = rt::ClassOf<TextTarget>();
  struct Case {
    const char* field;
    const char* text;
  } refused[] = {
      {"speed", "nan"},    {"speed", "inf"},         {"speed", "-inf"},    {"speed", "1e39"},  // 1e39 is beyond a float
      {"precise", "nan"},  {"precise", "-infinity"}, {"precise", "1e400"}, {"spot", "1 nan 3"},
      {"spot", "inf 2 3"}, {"spot", "1 2 1e39"},
  };
  for (const Case& k : refused) {
    std::string error;
    EXPECT_FALSE(rt::FieldFromText(*c, *cls.FindField(k.field), k.text, &error)) << k.field << " " << k.text;
    EXPECT_NE(error.find(k.field), std::string::npos) << error;
  }
  EXPECT_EQ(t.speed, 2);
  EXPECT_EQ(t.precise, 3);
  EXPECT_EQ(t.spot, (rt::Vector3{1, 2, 3}));
  // The largest values that fit still go in.
  EXPECT_TRUE(rt::FieldFromText(*c, *cls.FindField("speed"), "3.4e38", nullptr));
  EXPECT_EQ(t.speed, 3.4e38f);
  EXPECT_TRUE(rt::FieldFromText(*c, *cls.FindField("precise"), "1e300", nullptr));
  EXPECT_EQ(t.precise, 1e300);

  rt::HandlerArg arg;
  for (const char* text : {"nan", "inf", "1e39"})
    EXPECT_FALSE(rt::ParseHandlerArg(rt::ArgKind::Float, text, &arg, nullptr)) << text;
  ASSERT_TRUE(rt::ParseHandlerArg(rt::ArgKind::Float, "-2.5", &arg, nullptr));
  EXPECT_EQ(std::get<float>(arg), -2.5f);
}

}  // namespace
