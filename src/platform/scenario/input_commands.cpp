// Scenario commands and expressions for touches, the pointer, keys, axes, the screen size and
// the widgets' state (docs/scenarios.md, "Touches, keys and widgets").
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/scenario/scenario.h"
#include "platform/ui/widgets.h"

namespace rt {
namespace {

using Args = std::vector<std::string>;

using script::Fail;
using script::NeedArgs;
using script::NumberText;

// Both words go through script::Float, so a malformed, infinite or out-of-range coordinate stops
// the script. The what text only names the command in that error.
Vector2 ParsePoint(const std::string& x, const std::string& y, const char* what) {
  return {script::Float(x, what), script::Float(y, what)};
}

// Looks the service up on each use instead of keeping it, because restart and data-dir replace the
// host while a script runs. Fail throws, so the reference returned is to a service that was found.
InputService& In(ScenarioContext& ctx) {
  InputService* s = ctx.engine().GetService<InputService>();
  if (!s) Fail("the game has no input service");
  return *s;
}

// An unknown name is a script error here and never turns into Key::None, so a misspelt key can't
// pass as a key that is simply not held.
Key ParseKey(const std::string& name) {
  Key k = Key::None;
  if (!KeyFromName(name, &k)) Fail("no key named " + name + " (LeftShift, Space, W, Alpha1, ...)");
  return k;
}

void Check(bool ok, const std::string& why) {
  if (!ok) Fail(why);
}

// Resolve already fails for a missing or ambiguous object, so the null test covers only an object
// that lacks the component. The what text is the wording a script author sees in the error.
template <class T>
T& Widget(ScenarioContext& ctx, const std::string& path, const char* what) {
  Object* o = ctx.Resolve(path);
  T* t = o->GetComponent<T>();
  if (!t) Fail(std::string("no ") + what + " on " + o->path());
  return *t;
}

// The lambda runs during static initialization, and the bool exists only to give it a place to
// run. No other file can refer to it, so this object file has to be linked in for the commands to
// exist.
const bool registered = [] {
  RegisterScenarioCommand("touch", [](ScenarioContext& ctx, const Args& a) {
    const char* usage = "touch ID down|move|up X Y | touch ID cancel";
    // At least two words are needed before a[1] can be read. Each form then checks its own exact
    // count, 2 for cancel and 4 for the others.
    if (a.size() < 2) Fail(std::string("usage: ") + usage);
    int id = script::Int(a[0], "touch");
    InputService& in = In(ctx);
    std::string why;
    if (a[1] == "cancel") {
      NeedArgs(a, 2, usage);
      Check(in.CancelTouch(id, &why), "touch: " + why);
      return;
    }
    NeedArgs(a, 4, usage);
    Vector2 p = ParsePoint(a[2], a[3], "touch");
    // These forms run no frame themselves, so a script follows them with frames or seconds to let
    // the game see the touch.
    bool ok = false;
    if (a[1] == "down") ok = in.BeginTouch(id, p, &why);
    else if (a[1] == "move") ok = in.MoveTouch(id, p, &why);
    else if (a[1] == "up") ok = in.EndTouch(id, p, &why);
    else Fail(std::string("usage: ") + usage);
    Check(ok, "touch: " + why);
  });
  // Runs FRAMES + 2 frames in all: one after the press, one after each move and one after the
  // release. "drag 0 0 0 100 0 4" moves to x = 25, 50, 75 and 100 and takes 6 frames.
  RegisterScenarioCommand("drag", [](ScenarioContext& ctx, const Args& a) {
    NeedArgs(a, 6, "drag ID X1 Y1 X2 Y2 FRAMES");
    int id = script::Int(a[0], "drag");
    Vector2 from = ParsePoint(a[1], a[2], "drag"), to = ParsePoint(a[3], a[4], "drag");
    int frames = static_cast<int>(script::Whole(a[5], "drag", 1, 1'000'000));
    InputService& in = In(ctx);
    std::string why;
    Check(in.BeginTouch(id, from, &why), "drag: " + why);
    ctx.RunFrames(1);
    // Counting from 1 makes the first move leave the start point, and the last one has t = 1, the
    // end point. FRAMES is at least 1, so the division is never by zero.
    for (int i = 1; i <= frames; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(frames);
      in.MoveTouch(id, from + (to - from) * t);
      ctx.RunFrames(1);
    }
    in.EndTouch(id, to);
    ctx.RunFrames(1);
  });
  RegisterScenarioCommand("tap", [](ScenarioContext& ctx, const Args& a) {
    NeedArgs(a, 2, "tap X Y");
    Vector2 p = ParsePoint(a[0], a[1], "tap");
    InputService& in = In(ctx);
    // Asking for a free id keeps the tap apart from touches the script is already holding down
    // with touch.
    int id = in.FreeFingerId();
    in.BeginTouch(id, p);
    ctx.RunFrames(1);
    in.EndTouch(id, p);
    ctx.RunFrames(1);  // the press lands in the input step of the frame the finger lifts
  });
  // Like touch, this changes the input state without running a frame.
  RegisterScenarioCommand("pointer", [](ScenarioContext& ctx, const Args& a) {
    NeedArgs(a, 3, "pointer down|move|up X Y");
    Vector2 p = ParsePoint(a[1], a[2], "pointer");
    InputService& in = In(ctx);
    std::string why;
    bool ok = false;
    if (a[0] == "down") ok = in.PointerDown(p, &why);
    else if (a[0] == "move") ok = in.PointerMove(p);
    else if (a[0] == "up") ok = in.PointerUp(p, &why);
    else Fail("usage: pointer down|move|up X Y");
    Check(ok, "pointer: " + why);
  });
  RegisterScenarioCommand("key", [](ScenarioContext& ctx, const Args& a) {
    NeedArgs(a, 2, "key NAME down|up");
    Key k = ParseKey(a[0]);
    std::string why;
    bool ok = false;
    if (a[1] == "down") ok = In(ctx).KeyDown(k, &why);
    else if (a[1] == "up") ok = In(ctx).KeyUp(k, &why);
    else Fail("usage: key NAME down|up");
    Check(ok, "key: " + why);
  });
  // The axis name is passed on as written; only the value is checked here.
  RegisterScenarioCommand("axis", [](ScenarioContext& ctx, const Args& a) {
    NeedArgs(a, 2, "axis NAME VALUE");
    In(ctx).SetAxis(a[0], script::Float(a[1], "axis"));
  });
  // The lower bound of 1 keeps both sides above zero, and the upper bound lets the casts to int
  // keep the value.
  RegisterScenarioCommand("screen", [](ScenarioContext& ctx, const Args& a) {
    NeedArgs(a, 2, "screen WIDTH HEIGHT");
    int w = static_cast<int>(script::Whole(a[0], "screen", 1, 65536));
    int h = static_cast<int>(script::Whole(a[1], "screen", 1, 65536));
    In(ctx).SetScreenSize(w, h);
  });

  // Expressions live in a table of their own, which is why axis, key, pointer and screen can each
  // be both a command and an expression.
  RegisterScenarioExpression(
      "touch-count", 0, [](ScenarioContext& ctx, const Args&) { return std::to_string(In(ctx).touches().size()); });
  // An id with no touch gives "none" instead of an error, so a script can expect that a touch has
  // gone.
  RegisterScenarioExpression("touch-phase", 1, [](ScenarioContext& ctx, const Args& a) {
    const Touch* t = In(ctx).FindTouch(script::Int(a[0], "touch-phase"));
    return std::string(t ? TouchPhaseName(t->phase) : "none");
  });
  // The two numbers are parted by a space, which lets expect compare them by value as a list:
  // "expect pointer == 10 20".
  RegisterScenarioExpression("pointer", 0, [](ScenarioContext& ctx, const Args&) {
    Vector2 p = In(ctx).pointerPosition();
    return NumberText(p.x) + " " + NumberText(p.y);
  });
  RegisterScenarioExpression("pointer-held", 0, [](ScenarioContext& ctx, const Args&) {
    return std::string(In(ctx).pointerHeld() ? "true" : "false");
  });
  RegisterScenarioExpression("axis", 1,
                             [](ScenarioContext& ctx, const Args& a) { return NumberText(In(ctx).GetAxis(a[0])); });
  RegisterScenarioExpression("key", 1, [](ScenarioContext& ctx, const Args& a) {
    return std::string(In(ctx).GetKey(ParseKey(a[0])) ? "true" : "false");
  });
  RegisterScenarioExpression("screen", 0, [](ScenarioContext& ctx, const Args&) {
    return std::to_string(In(ctx).screenWidth()) + " " + std::to_string(In(ctx).screenHeight());
  });
  RegisterScenarioExpression("image-fill", 1, [](ScenarioContext& ctx, const Args& a) {
    return NumberText(Widget<Image>(ctx, a[0], "image").fillAmount());
  });
  RegisterScenarioExpression("image-color", 1, [](ScenarioContext& ctx, const Args& a) {
    Color c = Widget<Image>(ctx, a[0], "image").color;
    return NumberText(c.r) + " " + NumberText(c.g) + " " + NumberText(c.b) + " " + NumberText(c.a);
  });
  RegisterScenarioExpression("scrollbar", 1, [](ScenarioContext& ctx, const Args& a) {
    return NumberText(Widget<Scrollbar>(ctx, a[0], "scroll bar").value());
  });
  // A missing object still fails in Resolve, so "false" means that the object exists but can't be
  // pressed.
  RegisterScenarioExpression("button-pressable", 1, [](ScenarioContext& ctx, const Args& a) {
    return std::string(WidgetService::Pressable(ctx.Resolve(a[0]), nullptr) ? "true" : "false");
  });
  return true;
}();

}  // namespace
}  // namespace rt
