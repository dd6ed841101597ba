// Screen widgets: canvas scaling, anchored rectangles, presses by touch and by script, hit
// order, blocking, pointer handlers, fills, scroll bars and labels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/scene/scene_file.h"
#include "platform/ui/widgets.h"

namespace {

using rt::Rect;
using rt::Vector2;

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    rt::Log::Clear();
    input = engine.AddService<rt::InputService>();
    widgets = engine.AddService<rt::WidgetService>(engine);
    canvasObject = engine.CreateObject("Canvas");
    canvas = canvasObject->AddComponent<rt::Canvas>();
  }
  void Frame() { engine.Frame(1.0f / 60); }
  // A rectangle anchored at the canvas's bottom-left corner: x, y of its bottom-left, size.
  rt::RectTransform* Place(rt::Object* o, float x, float y, float w, float h) {
    auto* r = o->AddComponent<rt::RectTransform>();
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->anchoredPosition = {x, y};
    r->sizeDelta = {w, h};
    return r;
  }
  // A button that counts its presses in `presses[name]`.
  rt::Button* AddButton(const std::string& name, rt::Object* parent, float x, float y, float w, float h) {
    rt::Object* o = engine.CreateObject(name, parent);
    Place(o, x, y, w, h);
    auto* b = o->AddComponent<rt::Button>();
    b->onClick.AddListener([this, name] { presses.push_back(name); });
    return b;
  }
  void Tap(Vector2 p) {
    int id = input->FreeFingerId();
    input->BeginTouch(id, p);
    Frame();
    input->EndTouch(id, p);
    Frame();
  }
  rt::Engine engine;
  rt::InputService* input = nullptr;
  rt::WidgetService* widgets = nullptr;
  rt::Object* canvasObject = nullptr;
  rt::Canvas* canvas = nullptr;
  std::vector<std::string> presses;
};

TEST_F(WidgetTest, CanvasScalingMapsReferenceUnitsToTheScreen) {
  struct Case {
    int w, h;
    float match;
    float scale;
  };
  const Case cases[] = {
      {1280, 720, 0.5f, 1}, {2560, 1440, 0.5f, 2}, {640, 360, 0.0f, 0.5f},
      {2560, 720, 0.0f, 2}, {2560, 720, 1.0f, 1},  {2560, 360, 0.5f, 1},  // twice as wide, half as high
  };
  for (const Case& c : cases) {
    input->SetScreenSize(c.w, c.h);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.w << "x" << c.h << " match " << c.match;
    EXPECT_FLOAT_EQ(canvas->size().x * c.scale, static_cast<float>(c.w));
  }
  // Expand keeps the whole reference layout on the screen, whatever its shape; Shrink fills it.
  const struct {
    int w, h;
    const char* mode;
    float scale;
  } modes[] = {{2400, 1080, "Expand", 1.5f},
               {1024, 768, "Expand", 0.8f},
               {720, 1280, "Expand", 0.5625f},
               {2400, 1080, "Shrink", 1.875f},
               {2400, 1080, "Fill", 1.5f}};
  canvas->matchWidthOrHeight = 1;
  for (const auto& c : modes) {
    input->SetScreenSize(c.w, c.h);
    canvas->screenMatchMode = c.mode;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.w << "x" << c.h << " " << c.mode;
  }
  canvas->screenMatchMode = "MatchWidthOrHeight";
  // A button at the reference's top-right corner sits at the real screen's top-right corner.
  input->SetScreenSize(2560, 1440);
  canvas->matchWidthOrHeight = 0.5f;
  rt::Object* o = engine.CreateObject("Corner", canvasObject);
  auto* r = o->AddComponent<rt::RectTransform>();
  r->anchorMin = r->anchorMax = r->pivot = {1, 1};
  r->sizeDelta = {200, 100};
  EXPECT_EQ(r->ScreenRect(), (Rect{2160, 1240, 400, 200}));
  canvas->scaleWithScreenSize = false;
  EXPECT_EQ(r->ScreenRect(), (Rect{2360, 1340, 200, 100}));
}

TEST_F(WidgetTest, AnchorsPivotSizeDeltaAndNesting) {
  // A panel stretched over the right half with a 20-unit margin, a child centred in it.
  rt::Object* panel = engine.CreateObject("Panel", canvasObject);
  auto* pr = panel->AddComponent<rt::RectTransform>();
  pr->anchorMin = {0.5f, 0};
  pr->anchorMax = {1, 1};
  pr->sizeDelta = {-40, -40};
  EXPECT_EQ(pr->ScreenRect(), (Rect{660, 20, 600, 680}));
  EXPECT_EQ(pr->rect(), (Rect{-300, -340, 600, 680}));

  rt::Object* group = engine.CreateObject("Group", panel);  // no rectangle of its own: passes the panel's on
  rt::Object* child = engine.CreateObject("Child", group);
  auto* cr = child->AddComponent<rt::RectTransform>();
  cr->pivot = {0, 1};
  cr->anchoredPosition = {10, -10};
  cr->sizeDelta = {100, 50};
  EXPECT_EQ(cr->ScreenRect(), (Rect{970, 300, 100, 50}));

  Vector2 local;
  ASSERT_TRUE(cr->ScreenToLocal({1020, 325}, &local));
  EXPECT_EQ(local, (Vector2{50, -25}));
  EXPECT_TRUE(cr->ContainsScreenPoint({970, 300}));
  EXPECT_FALSE(cr->ContainsScreenPoint({1070, 320})) << "the right edge is outside";

  // The local scale scales about the pivot, and children with it.
  child->transform().SetLocalScale({2, 2, 1});
  EXPECT_EQ(cr->ScreenRect(), (Rect{970, 250, 200, 100}));

  rt::Object* offCanvas = engine.CreateObject("Loose");
  auto* lr = offCanvas->AddComponent<rt::RectTransform>();
  Rect r;
  EXPECT_FALSE(lr->ScreenRect(&r));
  EXPECT_FALSE(lr->ScreenToLocal({0, 0}, &local));
}

TEST_F(WidgetTest, ATurnedWidgetTurnsAboutItsPivotWithItsChildren) {
  // A 200 x 100 disc centred at (640, 360), a 40 x 40 slot 60 right of its centre and a label
  // on the slot; the disc turned a quarter anticlockwise.
  rt::Object* disc = engine.CreateObject("Disc", canvasObject);
  auto* dr = disc->AddComponent<rt::RectTransform>();
  dr->sizeDelta = {200, 100};
  disc->AddComponent<rt::Button>()->onClick.AddListener([this] { presses.push_back("Disc"); });
  rt::Object* slot = engine.CreateObject("Slot", disc);
  auto* sr = slot->AddComponent<rt::RectTransform>();
  sr->anchoredPosition = {60, 0};
  sr->sizeDelta = {40, 40};
  rt::Object* label = engine.CreateObject("Label", slot);
  label->AddComponent<rt::RectTransform>()->sizeDelta = {20, 10};
  disc->transform().SetLocalEulerAngles({0, 0, 90});

  auto item = [&](rt::Object* o) {
    for (const rt::ScreenItem& i : rt::LayoutScreen(engine))
      if (i.object == o) return i;
    ADD_FAILURE() << o->name() << " is not laid out";
    return rt::ScreenItem{};
  };
  const float quarter = 3.14159265f / 2;
  const rt::ScreenItem d = item(disc), s = item(slot), l = item(label);
  // Upright sizes about the true centres, with the chain's turn added up.
  EXPECT_NEAR(d.screenRect.center().x, 640, 1e-3);
  EXPECT_NEAR(d.screenRect.width, 200, 1e-3);
  EXPECT_NEAR(d.angle, quarter, 1e-5);
  EXPECT_NEAR(s.screenRect.center().x, 640, 1e-3) << "the slot went round to the top";
  EXPECT_NEAR(s.screenRect.center().y, 420, 1e-3);
  EXPECT_NEAR(s.angle, quarter, 1e-5);
  EXPECT_NEAR(l.screenRect.center().y, 420, 1e-3);
  EXPECT_NEAR(l.screenRect.width, 20, 1e-3);
  // A child turned back by the same amount stands upright again.
  slot->transform().SetLocalEulerAngles({0, 0, -90});
  EXPECT_NEAR(item(label).angle, 0, 1e-5);
  // Turned about y it narrows without turning; mirrored it keeps its size and stands as it was.
  // (Turned back about z first, the slot's y turn tips the label's height away.)
  slot->transform().SetLocalEulerAngles({0, 60, -90});
  EXPECT_NEAR(item(label).angle, 0, 1e-5);
  EXPECT_NEAR(item(label).screenRect.width, 20, 1e-3);
  EXPECT_NEAR(item(label).screenRect.height, 5, 1e-3);
  slot->transform().SetLocalEulerAngles({0, 0, -90});
  slot->transform().SetLocalScale({-1, 1, 1});
  EXPECT_NEAR(item(label).angle, 0, 1e-5);
  EXPECT_NEAR(item(label).screenRect.width, 20, 1e-3);
  slot->transform().SetLocalScale({1, 1, 1});

  // Presses and points meet the turned shape: it now reaches 100 up and only 50 across.
  struct Case {
    Vector2 at;
    bool inside;
  };
  const Case cases[] = {{{640, 455}, true},  {{640, 265}, true},  {{685, 360}, true},
                        {{700, 360}, false}, {{560, 360}, false}, {{640, 465}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(dr->ContainsScreenPoint(c.at), c.inside) << c.at.x << "," << c.at.y;
    presses.clear();
    Tap(c.at);
    EXPECT_EQ(presses.size(), c.inside ? 1u : 0u) << c.at.x << "," << c.at.y;
  }
  // Local points come back in the disc's own (unturned) units.
  Vector2 local;
  ASSERT_TRUE(dr->ScreenToLocal({640, 440}, &local));
  EXPECT_NEAR(local.x, 80, 1e-3);
  EXPECT_NEAR(local.y, 0, 1e-3);
}

// What the renderer is given of the screen: each laid-out object in drawing order, the button
// under a held finger pressed, a switched-off button's children greyed, the label by pointer.
TEST_F(WidgetTest, TheScreenIsDescribedWithWhatEachWidgetShows) {
  canvas->scaleWithScreenSize = false;
  rt::Button* play = AddButton("Play", canvasObject, 100, 100, 200, 80);
  rt::Button* quit = AddButton("Quit", canvasObject, 400, 100, 200, 80);
  quit->interactable = false;
  rt::Object* label = engine.CreateObject("Label", &quit->gameObject());
  Place(label, 0, 0, 200, 80);
  auto* text = label->AddComponent<rt::Text>();
  text->text = "Quit";
  text->alignment = "UpperLeft";
  Frame();
  input->BeginTouch(0, {150, 130});
  Frame();

  const auto* source = rt::LookSource<rt::ScreenLook>::Of(&engine);
  ASSERT_EQ(source, widgets);
  rt::ScreenLook look;
  look.widgets.resize(9);  // a look is kept from frame to frame
  source->Describe(look);
  ASSERT_EQ(look.widgets.size(), 4u) << "the canvas, its two buttons and the label";
  const rt::WidgetLook &shownPlay = look.widgets[1], &shownQuit = look.widgets[2], &shownLabel = look.widgets[3];
  EXPECT_EQ(shownPlay.key, &play->gameObject());
  EXPECT_TRUE(shownPlay.button && shownPlay.pressed && !shownPlay.off);
  EXPECT_EQ(shownPlay.rect, (Rect{100, 100, 200, 80}));
  EXPECT_TRUE(shownQuit.button && shownQuit.off && !shownQuit.pressed);
  EXPECT_TRUE(shownLabel.off) << "greyed with the button it belongs to";
  EXPECT_FALSE(shownLabel.button);
  ASSERT_EQ(shownLabel.text, &text->text);
  EXPECT_EQ(shownLabel.alignment, rt::TextAlignment::UpperLeft);
  EXPECT_EQ(look.widgets[0].text, nullptr);

  rt::Engine bare;
  bare.AddService<rt::WidgetService>();
  EXPECT_EQ(rt::LookSource<rt::ScreenLook>::Of(&bare), nullptr)
      << "a service made without its engine describes nothing";
}

TEST_F(WidgetTest, ATapOnAButtonsRectanglePressesItAndOutsideDoesNot) {
  AddButton("Fire", canvasObject, 1080, 0, 200, 200);
  struct Case {
    Vector2 at;
    bool pressed;
  };
  const Case cases[] = {{{1180, 100}, true},  {{1080, 0}, true},    {{1279, 199}, true},
                        {{1079, 100}, false}, {{1180, 200}, false}, {{100, 100}, false}};
  for (const Case& c : cases) {
    presses.clear();
    Tap(c.at);
    EXPECT_EQ(presses.size(), c.pressed ? 1u : 0u) << c.at.x << "," << c.at.y;
  }
  // The press lands in the input step of the frame the finger lifts.
  presses.clear();
  input->BeginTouch(0, {1180, 100});
  Frame();
  EXPECT_TRUE(presses.empty());
  input->EndTouch(0, {1180, 100});
  Frame();
  EXPECT_EQ(presses.size(), 1u);
}

TEST_F(WidgetTest, APressNeedsTheFingerToGoDownAndLiftOnTheSameButton) {
  AddButton("A", canvasObject, 0, 0, 100, 100);
  AddButton("B", canvasObject, 200, 0, 100, 100);
  input->BeginTouch(0, {50, 50});
  Frame();
  input->MoveTouch(0, {250, 50});
  Frame();
  input->EndTouch(0, {250, 50});
  Frame();
  EXPECT_TRUE(presses.empty());
  // Sliding off and back on still presses, as on a phone.
  input->BeginTouch(0, {50, 50});
  Frame();
  input->MoveTouch(0, {500, 500});
  Frame();
  input->EndTouch(0, {60, 40});
  Frame();
  EXPECT_EQ(presses, (std::vector<std::string>{"A"}));
  // A canceled touch presses nothing.
  input->BeginTouch(0, {50, 50});
  Frame();
  input->CancelTouch(0);
  Frame();
  EXPECT_EQ(presses.size(), 1u);
}

TEST_F(WidgetTest, TheTopmostButtonWins) {
  AddButton("Under", canvasObject, 0, 0, 300, 300);
  AddButton("Over", canvasObject, 100, 100, 300, 300);  // a later sibling draws on top
  Tap({200, 200});
  Tap({50, 50});
  EXPECT_EQ(presses, (std::vector<std::string>{"Over", "Under"}));

  // A canvas with a higher sorting order is on top, whatever the scene order.
  presses.clear();
  rt::Object* overlay = engine.CreateObject("Overlay");
  overlay->AddComponent<rt::Canvas>()->sortingOrder = 1;
  AddButton("OverlayButton", overlay, 0, 0, 150, 150);
  canvas->sortingOrder = 0;
  Tap({120, 120});
  EXPECT_EQ(presses, (std::vector<std::string>{"OverlayButton"}));
  EXPECT_EQ(widgets->ButtonAt({120, 120})->gameObject().name(), "OverlayButton");
  EXPECT_EQ(widgets->ButtonAt({1000, 600}), nullptr);
}

TEST_F(WidgetTest, AHiddenPanelsButtonCallsNothing) {
  rt::Object* panel = engine.CreateObject("PausePanel", canvasObject);
  rt::Button* resume = AddButton("Resume", panel, 0, 0, 200, 100);
  panel->SetActive(false);
  Tap({100, 50});
  std::string why;
  EXPECT_FALSE(widgets->QueuePress(&resume->gameObject(), &why));
  EXPECT_EQ(why, "Canvas/PausePanel/Resume is not active");
  // Shown when queued, hidden before the press lands: still nothing.
  panel->SetActive(true);
  ASSERT_TRUE(widgets->QueuePress(&resume->gameObject()));
  panel->SetActive(false);
  Frame();
  // Down while shown, hidden before the finger lifts: nothing.
  panel->SetActive(true);
  input->BeginTouch(0, {100, 50});
  Frame();
  panel->SetActive(false);
  input->EndTouch(0, {100, 50});
  Frame();
  EXPECT_TRUE(presses.empty());
  panel->SetActive(true);
  Tap({100, 50});
  EXPECT_EQ(presses.size(), 1u);
}

TEST_F(WidgetTest, AButtonThatIsNotPressableCallsNothing) {
  rt::Button* b = AddButton("Next", canvasObject, 0, 0, 200, 100);
  b->interactable = false;
  Tap({100, 50});
  std::string why;
  EXPECT_FALSE(widgets->QueuePress(&b->gameObject(), &why));
  EXPECT_EQ(why, "the button on Canvas/Next is not pressable");
  b->interactable = true;
  ASSERT_TRUE(widgets->QueuePress(&b->gameObject()));
  b->interactable = false;  // turned off before the press lands
  Frame();
  b->interactable = true;
  b->SetEnabled(false);
  Tap({100, 50});
  EXPECT_FALSE(widgets->QueuePress(&b->gameObject(), &why));
  EXPECT_EQ(why, "the button on Canvas/Next is switched off");
  EXPECT_TRUE(presses.empty());
}

TEST_F(WidgetTest, WidgetsInFrontBlockPressesUnlessTheyLetThemThrough) {
  AddButton("Fire", canvasObject, 0, 0, 200, 200);
  rt::Object* veil = engine.CreateObject("Veil", canvasObject);
  Place(veil, 0, 0, 1280, 720);
  auto* image = veil->AddComponent<rt::Image>();
  Tap({100, 100});
  EXPECT_TRUE(presses.empty());
  image->raycastTarget = false;
  Tap({100, 100});
  EXPECT_EQ(presses.size(), 1u);
  // A button's own label is hit first and passes the press to the button.
  rt::Object* label = engine.CreateObject("Label", &widgets->ButtonAt({100, 100})->gameObject());
  Place(label, 0, 0, 200, 200);
  label->AddComponent<rt::Text>()->text = "Fire";
  EXPECT_EQ(widgets->HitTest({100, 100}), label);
  Tap({100, 100});
  EXPECT_EQ(presses.size(), 2u);
}

// Records the pointer events it hears.
class Pad : public rt::Behaviour, public rt::PointerHandler {
 public:
  std::vector<std::string> heard;
  void OnPointerDown(const rt::PointerEventData& e) override { Rec("down", e); }
  void OnDrag(const rt::PointerEventData& e) override { Rec("drag", e); }
  void OnPointerUp(const rt::PointerEventData& e) override { Rec("up", e); }
  void Rec(const char* what, const rt::PointerEventData& e) {
    heard.push_back(std::string(what) + " " + std::to_string(e.pointerId) + " " + std::to_string(int(e.position.x)) +
                    " " + std::to_string(int(e.delta.x)) + " from " + std::to_string(int(e.pressPosition.x)));
  }
};

TEST_F(WidgetTest, PointerHandlersHearTheirPointerWhereverItDrags) {
  rt::Object* pad = engine.CreateObject("Pad", canvasObject);
  Place(pad, 0, 0, 200, 200);
  auto* p = pad->AddComponent<Pad>();
  input->BeginTouch(5, {100, 100});
  input->BeginTouch(6, {900, 100});  // elsewhere: not the pad's
  Frame();
  input->MoveTouch(5, {400, 100});  // off the pad: still its pointer
  input->MoveTouch(6, {950, 100});
  Frame();
  Frame();  // standing still: no drag
  input->EndTouch(5, {400, 100});
  input->EndTouch(6, {950, 100});
  Frame();
  EXPECT_EQ(p->heard,
            (std::vector<std::string>{"down 5 100 0 from 100", "drag 5 400 300 from 100", "up 5 400 0 from 100"}));
  // The mouse is pointer -1.
  p->heard.clear();
  input->PointerDown({10, 10});
  Frame();
  input->PointerUp({10, 10});
  Frame();
  EXPECT_EQ(p->heard, (std::vector<std::string>{"down -1 10 0 from 10", "up -1 10 0 from 10"}));
}

TEST_F(WidgetTest, MouseClicksPressButtons) {
  AddButton("Play", canvasObject, 0, 0, 200, 100);
  input->PointerDown({50, 50});
  Frame();
  input->PointerUp({60, 50});
  Frame();
  EXPECT_EQ(presses, (std::vector<std::string>{"Play"}));
}

TEST_F(WidgetTest, RunTimeListenersComeAndGo) {
  rt::Button* b = AddButton("Tab", canvasObject, 0, 0, 100, 100);
  int extra = 0;
  int token = b->onClick.AddListener([&] { ++extra; });
  Tap({50, 50});
  b->onClick.RemoveListener(token);
  Tap({50, 50});
  EXPECT_EQ(extra, 1);
  EXPECT_EQ(presses.size(), 2u);
}

TEST_F(WidgetTest, ImageFillIsClampedToZeroToOne) {
  rt::Object* o = engine.CreateObject("Fill", canvasObject);
  auto* image = o->AddComponent<rt::Image>();
  EXPECT_EQ(image->fillAmount(), 1);
  const std::pair<float, float> cases[] = {
      {0.3f, 0.3f}, {-0.5f, 0}, {1.7f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}, {0, 0}, {1, 1}};
  for (auto [given, kept] : cases) {
    image->SetFillAmount(given);
    EXPECT_EQ(image->fillAmount(), kept) << given;
  }
}

TEST_F(WidgetTest, ScrollbarValueClampsNotifiesOnChangeAndFollowsDrags) {
  rt::Object* o = engine.CreateObject("Strip", canvasObject);
  Place(o, 100, 0, 600, 40);
  auto* bar = o->AddComponent<rt::Scrollbar>();
  bar->size = 0.25f;  // 450 pixels of free track
  int changes = 0;
  bar->onValueChanged.AddListener([&] { ++changes; });
  bar->SetValue(0.5f);
  bar->SetValue(0.5f);
  bar->SetValue(3);
  EXPECT_EQ(bar->value(), 1);
  EXPECT_EQ(changes, 2);
  bar->SetValueWithoutNotify(0.2f);
  EXPECT_EQ(changes, 2);

  input->BeginTouch(0, {300, 20});
  Frame();
  input->MoveTouch(0, {390, 20});
  Frame();
  EXPECT_FLOAT_EQ(bar->value(), 0.4f);
  input->MoveTouch(0, {-2000, 20});
  Frame();
  EXPECT_EQ(bar->value(), 0);
  input->EndTouch(0, {-2000, 20});
  Frame();
  bar->interactable = false;
  input->BeginTouch(0, {300, 20});
  Frame();
  input->MoveTouch(0, {400, 20});
  Frame();
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(WidgetTest, FindTextFindsALabelOnAChild) {
  rt::Object* button = engine.CreateObject("Buy", canvasObject);
  rt::Object* icon = engine.CreateObject("Icon", button);
  rt::Object* label = engine.CreateObject("Label", icon);
  label->AddComponent<rt::Text>()->text = "500";
  label->SetActive(false);
  ASSERT_NE(rt::FindText(*button), nullptr);
  EXPECT_EQ(rt::FindText(*button)->text, "500");
  EXPECT_EQ(rt::FindText(*canvasObject), rt::FindText(*button));
  EXPECT_EQ(rt::FindText(*engine.CreateObject("Empty")), nullptr);
}

TEST(WidgetScene, ScenesSetWidgetFieldsAndOutOfRangeValuesAreClamped) {
  rt::Log::SetEcho(false);
  rt::Log::Clear();
  rt::Engine engine;
  const char* json = R"({ "objects": [
    { "name": "Canvas", "components": [
        { "type": "Canvas", "fields": { "referenceResolution": [1920, 1080], "sortingOrder": 2 } } ],
      "children": [
        { "name": "Bar", "components": [
            { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 40] } },
            { "type": "Image", "fields": { "sprite": "bar", "color": [1, 0, 0, 0.5], "fillAmount": 1.5 } },
            { "type": "Scrollbar", "fields": { "value": -2 } },
            { "type": "Text", "fields": { "alignment": "Sideways" } } ] } ] } ] })";
  auto source = rt::JsonSceneSource::FromText(engine, json, "widgets.json");
  ASSERT_TRUE(engine.LoadSceneNow("Widgets", source)) << engine.lastLoadError();
  rt::Object* bar = engine.FindPath("Canvas/Bar");
  ASSERT_NE(bar, nullptr);
  auto* image = bar->GetComponent<rt::Image>();
  EXPECT_EQ(image->fillAmount(), 1);
  EXPECT_EQ(image->color, (rt::Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(image->sprite, "bar");
  EXPECT_EQ(bar->GetComponent<rt::Scrollbar>()->value(), 0);
  EXPECT_EQ(bar->GetComponent<rt::Text>()->alignmentValue(), rt::TextAlignment::MiddleCenter);
  EXPECT_EQ(rt::Log::Count(
                "text on Canvas/Bar: unknown alignment \"Sideways\" (UpperLeft ... LowerRight); MiddleCenter is used"),
            1);
  // 1280x720 against a 1920x1080 reference: two thirds.
  EXPECT_FLOAT_EQ(engine.FindPath("Canvas")->GetComponent<rt::Canvas>()->scaleFactor(), 2.0f / 3);
  Rect r = bar->GetComponent<rt::RectTransform>()->ScreenRect();
  EXPECT_FLOAT_EQ(r.width, 1280);
  EXPECT_FLOAT_EQ(r.height, 40.0f * 2 / 3);
}

}  // namespace
