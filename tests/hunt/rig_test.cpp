// The player's rig in a hunt: the input controller's touch areas, and the utility components'
// maths (walking rig, stick, touch field, showcase camera, turntable, passing notice).
#include <gtest/gtest.h>

#include <cmath>

#include "hunt/controls/buttons.h"
#include "hunt/controls/character_control.h"
#include "hunt/controls/fixed_touch_field.h"
#include "hunt/controls/joy_stick.h"
#include "hunt/controls/mobile_input.h"
#include "hunt/props/cameramove_new.h"
#include "hunt/props/weapon_rotation.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/screen/false_object.h"
#include "platform/core/runtime.h"
#include "platform/host/game_host.h"
#include "platform/input/input.h"
#include "platform/kit/gun.h"
#include "platform/kit/gun_handdle.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace {

using rt::Vector2;
using rt::Vector3;

// Checks the hunt's control and showcase components on a bare engine, with objects built by hand
// and no scene loaded. A test feeds input either through the input service or by calling a
// component's handler directly, runs a counted number of frames and compares public fields with
// worked values. The engine, the preference store and the input service are shared through the
// fixture, and its setup has to run before objects are created. The pad tests extend that fixture
// with a canvas and a stick, and one of them carries stick and touch field values on into a
// walking rig.
class RigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    // Statics such as the fire flag and fire count outlive an engine, so values left by an earlier
    // test in the same process would leak into this one.
    rt::Statics::ResetAll();
    rt::Prefs::SetStore(&prefs);
    rt::GameHost::InstallServices(engine);
    input = engine.GetService<rt::InputService>();
  }
  // The store is a member of the fixture, so the global pointer to it is cleared before the
  // fixture is destroyed.
  void TearDown() override { rt::Prefs::SetStore(nullptr); }
  // The step is 0.02 s, and the expected values below depend on it: 50 frames make one second, and
  // gravity of 20 adds 0.4 of fall speed a frame.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 50);
  }
  // Declared before the engine, so it is destroyed after it.
  rt::MemoryPrefStore prefs;
  rt::Engine engine;
  rt::InputService* input = nullptr;
};

TEST_F(RigTest, InputControllerLaysOutItsFourTouchAreasFromTheScreenSize) {
  input->SetScreenSize(1281, 721);  // odd: the left half is W/2 in whole pixels
  // Both statics are set to stale values first, so the checks after the frame prove that the
  // controller itself resets them.
  FPSInputController::firestatus = true;
  FPSInputController::firecount = 4;
  auto* c = engine.CreateObject("Rig")->AddComponent<FPSInputController>();
  Frames(1);
  EXPECT_FALSE(FPSInputController::firestatus);
  EXPECT_EQ(FPSInputController::firecount, 0);
  EXPECT_EQ(c->touchMove.area(), (rt::Rect{0, 0, 640, 721}));
  EXPECT_EQ(c->touchAim.area(), (rt::Rect{640, 0, 1281, 721}));
  // The shoot area is a 200-pixel square in the corner: 1281 - 200 = 1081 and 721 - 200 = 521. The
  // zoom area is the same square moved 200 further left, to 881.
  EXPECT_EQ(c->touchShoot.area(), (rt::Rect{1081, 521, 200, 200}));
  EXPECT_EQ(c->touchZoom.area(), (rt::Rect{881, 521, 200, 200}));
}

TEST_F(RigTest, RigButtonNamedZoomTogglesTheScopeAndFireShootsWithoutTheSignal) {
  rt::Object* rig = engine.CreateObject("Rig");
  auto* handler = rig->AddComponent<GunHanddle>();
  auto* fire = rig->AddComponent<Buttons>();
  fire->btn_Name = "Fire";
  auto* zoom = rig->AddComponent<Buttons>();
  zoom->btn_Name = "Zoom";
  handler->CurrentGun = engine.CreateObject("Rifle", rig)->AddComponent<Gun>();
  Frames(1);
  zoom->toDo();
  EXPECT_TRUE(handler->CurrentGun->Zooming);
  zoom->toDo();
  EXPECT_FALSE(handler->CurrentGun->Zooming);
  fire->toDo();
  // One call gives one shot at once, with no frame run in between, and the static fire flag stays
  // false.
  EXPECT_EQ(handler->CurrentGun->ShotsFired, 1);
  EXPECT_FALSE(FPSInputController::firestatus);
}

// ---------------------------------------------------------------- the walking rig

struct WalkCase {
  const char* what;
  bool canMove, shift;
  Vector2 run, look;
  // Multiplied by each run axis separately when the expected movement is worked out.
  float speed;      // expected speed along the run input
  float rotationX;  // expected pitch after one frame
  float yawTurn;    // expected degrees turned
};

TEST_F(RigTest, WalkingRigMovesAndTurnsByItsInputs) {
  const WalkCase cases[] = {
      {"walk forward", true, false, {0, 1}, {0, 0}, 7.5f, 0, 0},
      {"run with shift", true, true, {0, 1}, {0, 0}, 11.5f, 0, 0},
      {"strafe and look", true, false, {1, 0}, {3, 10}, 7.5f, -20, 6},
      {"pitch clamped", true, false, {0, 0}, {0, -100}, 0, 80, 0},
      {"cannot move", false, true, {1, 1}, {5, 5}, 0, 0, 0},
  };
  // Look input counts double. A look of (3, 10) turns 6 degrees and pitches by -20, as looking up
  // lowers the pitch; a look of -100 would give 200 but stops at 80. Without canMove, both run and
  // look are ignored, though gravity still applies.
  for (const WalkCase& k : cases) {
    if (k.shift) input->KeyDown(rt::Key::LeftShift);
    rt::Object* o = engine.CreateObject("Walker");
    // High above everything, so no ground stops the fall during the measured frame.
    o->transform().SetPosition({0, 50, 0});
    o->transform().SetRotation(rt::Quaternion::Euler(0, 90, 0));  // forward is +x, right is -z
    o->AddComponent<rt::CharacterMover>();
    rt::Object* cam = engine.CreateObject("Camera", o);
    auto* w = o->AddComponent<CharacterControl>();
    w->playerCamera = &cam->transform();
    w->canMove = k.canMove;
    w->RunAxis = k.run;
    w->LookAxis = k.look;
    Frames(1);
    // In the air: the vertical part falls by gravity × frame time.
    Vector3 expected = Vector3{1, 0, 0} * (k.speed * k.run.y) + Vector3{0, 0, -1} * (k.speed * k.run.x);
    // Walking forward gives (7.5, -0.4, 0): 7.5 along the walker's forward, which is +x, and 20 *
    // 0.02 downwards.
    EXPECT_LT(Vector3::Distance(w->moveDirection, expected + Vector3{0, -20 * 0.02f, 0}), 1e-4f) << k.what;
    // The position changes by speed times frame time, so a walk covers 7.5 * 0.02 = 0.15 in the
    // frame.
    EXPECT_LT(Vector3::Distance(o->transform().position(), Vector3{0, 50, 0} + w->moveDirection * 0.02f), 1e-3f)
        << k.what;
    EXPECT_NEAR(w->rotationX, k.rotationX, 1e-4f) << k.what;
    // Measured as a signed difference from the starting 90 degrees, so wrapping at 360 does not
    // matter.
    EXPECT_NEAR(rt::mathf::DeltaAngle(90, o->transform().eulerAngles().y), k.yawTurn, 1e-3f) << k.what;
    if (k.canMove) {
      EXPECT_LT(rt::Quaternion::Angle(cam->transform().localRotation(), rt::Quaternion::Euler(k.rotationX, 0, 0)),
                0.01f);
    }
    // The next walker starts at the same spot, and a Shift still held would give the following
    // walking case 11.5 instead of 7.5.
    engine.Destroy(o);
    if (k.shift) input->KeyUp(rt::Key::LeftShift);
    Frames(1);
  }
}

TEST_F(RigTest, WalkingRigKeepsItsVerticalSpeedOnTheGround) {
  rt::Object* ground = engine.CreateObject("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<rt::BoxCollider>()->size = {100, 1, 100};
  rt::Object* o = engine.CreateObject("Walker");
  o->transform().SetPosition({0, 1.05f, 0});
  o->AddComponent<rt::CharacterMover>();
  auto* w = o->AddComponent<CharacterControl>();
  Frames(2);  // falls onto the ground
  ASSERT_TRUE(w->characterController->isGrounded());
  // Kept from the moment of landing, to be compared exactly after three more frames on the ground.
  float vertical = w->moveDirection.y;
  EXPECT_LT(vertical, 0);
  Frames(3);
  EXPECT_EQ(w->moveDirection.y, vertical);  // not cleared, not growing
}

// ---------------------------------------------------------------- stick and touch field

class PadTest : public RigTest {
 protected:
  void SetUp() override {
    // The base setup comes first, because it installs the services and the input pointer used from
    // here on.
    RigTest::SetUp();
    rt::Object* canvas = engine.CreateObject("Canvas");
    // Without scaling, canvas units equal screen pixels, so the tests can give pad positions as
    // plain screen coordinates.
    canvas->AddComponent<rt::Canvas>()->scaleWithScreenSize = false;
    pad = engine.CreateObject("Pad", canvas);
    auto* r = pad->AddComponent<rt::RectTransform>();
    // Anchored to the canvas origin, the 200 by 100 pad is centred on (200, 200) and spans 100 to
    // 300 across and 150 to 250 up.
    r->anchorMin = r->anchorMax = {0, 0};
    r->anchoredPosition = {200, 200};
    r->sizeDelta = {200, 100};
    pad->AddComponent<rt::Image>();
    stick = pad->AddComponent<JoyStick>();
    rt::Object* knob = engine.CreateObject("Knob", pad);
    knobRect = knob->AddComponent<rt::RectTransform>();
    knob->AddComponent<rt::Image>();
    Frames(1);
  }
  // Builds the event that the tests hand straight to a handler, bypassing the canvas's own hit
  // testing.
  rt::PointerEventData At(Vector2 p, int id = 0) {
    rt::PointerEventData e;
    e.pointerId = id;
    e.position = p;
    return e;
  }
  rt::Object* pad = nullptr;
  JoyStick* stick = nullptr;
  rt::RectTransform* knobRect = nullptr;
};

TEST_F(PadTest, StickDirectionIsTwiceTheShareOfThePadAtMostOneLong) {
  struct Case {
    Vector2 screen;
    Vector3 direction;
  };
  const Case cases[] = {
      {{200, 200}, {0, 0, 0}},                      // the centre
      {{250, 200}, {0.5f, 0, 0}},                   // a quarter of the width right
      {{200, 175}, {0, -0.5f, 0}},                  // a quarter of the height down
      {{300, 250}, {0.70710678f, 0.70710678f, 0}},  // the corner: normalised
      {{500, 200}, {1, 0, 0}},                      // dragged far off the pad
  };
  for (const Case& k : cases) {
    // Each axis is the offset from the centre divided by the pad's size, times two: 50 / 200 * 2 =
    // 0.5. The corner gives (1, 1), which is longer than one and is scaled back to 0.707 each.
    stick->OnDrag(At(k.screen));
    EXPECT_LT(Vector3::Distance(stick->InputDirection, k.direction), 1e-5f) << k.screen.x << " " << k.screen.y;
    // The knob travels a third of the pad's size at full deflection, so a direction of 0.5 to the
    // right puts it 33.3 pixels from the centre.
    Vector2 knob{k.direction.x * 200 / 3, k.direction.y * 100 / 3};
    EXPECT_LT((knobRect->anchoredPosition - knob).magnitude(), 1e-4f);
  }
  stick->OnPointerDown(At({250, 200}));  // a press acts as a drag
  EXPECT_LT(Vector3::Distance(stick->InputDirection, {0.5f, 0, 0}), 1e-5f);
  stick->OnPointerUp(At({250, 200}));
  EXPECT_EQ(stick->InputDirection, Vector3{});
  EXPECT_EQ(knobRect->anchoredPosition, Vector2{});
}

TEST_F(PadTest, TouchFieldReportsItsFingersMovementEachFrameAndTheMouseOtherwise) {
  auto* field = engine.CreateObject("Field")->AddComponent<FixedTouchField>();
  input->BeginTouch(0, {100, 100});
  Frames(1);
  // The press ties the field to finger 0 at its current place, so the next frame reports only the
  // movement since then: (10, -5).
  field->OnPointerDown(At({100, 100}, 0));
  input->MoveTouch(0, {110, 95});
  Frames(1);
  EXPECT_EQ(field->TouchDist, (Vector2{10, -5}));
  Frames(1);
  EXPECT_EQ(field->TouchDist, Vector2{});  // the finger stood still
  field->OnPointerUp(At({110, 95}, 0));
  Frames(1);
  EXPECT_FALSE(field->Pressed);
  EXPECT_EQ(field->TouchDist, Vector2{});
  input->EndTouch(0, {110, 95});
  Frames(1);
  // The mouse (pointer -1) is followed through the pointer's position.
  input->PointerMove({40, 40});
  Frames(1);
  field->OnPointerDown(At({40, 40}, rt::Contact::kMouseId));
  input->PointerMove({70, 20});
  Frames(1);
  // From (40, 40) to (70, 20). The mouse is not released afterwards, so the field goes on
  // following it in the rig part below.
  EXPECT_EQ(field->TouchDist, (Vector2{30, -20}));

  // Fed into a walking rig on the same object.
  rt::Object* o = engine.CreateObject("Walker");
  o->AddComponent<rt::CharacterMover>();
  auto* w = o->AddComponent<CharacterControl>();
  auto* feed = o->AddComponent<MobileInput>();
  feed->joyStick = stick;
  feed->TouchField = field;
  stick->OnDrag(At({250, 200}));
  // Five pixels on from the last position, which arrives as a look of (5, 0), while the stick's
  // drag arrives as a run of (0.5, 0).
  input->PointerMove({75, 20});
  Frames(1);
  EXPECT_EQ(w->RunAxis, (Vector2{0.5f, 0}));
  EXPECT_EQ(w->LookAxis, (Vector2{5, 0}));
}

// ---------------------------------------------------------------- showcase pieces

TEST_F(RigTest, ShowcaseCameraTurnsOnlyWhileThePointerIsHeld) {
  auto* cam = engine.CreateObject("Showcase")->AddComponent<Cameramove_New>();
  input->PointerMove({100, 100});
  Frames(1);
  EXPECT_TRUE(cam->AutoRotate);
  input->PointerDown({100, 100});
  // A frame with the pointer held but still, so the following move is measured from (100, 100).
  Frames(1);
  input->PointerMove({150, 100});
  Frames(1);
  EXPECT_FALSE(cam->AutoRotate);
  EXPECT_NEAR(cam->x, 50 * 0.1f * 200 * 0.02f, 1e-4f);  // 20 degrees
  EXPECT_NEAR(cam->transform().eulerAngles().y, 20, 1e-3f);
  input->PointerUp({150, 100});
  // This 150-pixel move comes after the release and must leave the angle at 20.
  input->PointerMove({300, 100});
  Frames(2);
  EXPECT_TRUE(cam->AutoRotate);
  EXPECT_NEAR(cam->x, 20, 1e-4f);
}

TEST_F(RigTest, TurntableTurnsAHundredDegreesASecondAndTheNoticeHidesAfterTwo) {
  rt::Object* table = engine.CreateObject("Turntable");
  table->transform().SetRotation(rt::Quaternion::Euler(30, 0, 0));  // tilted: still turns about world up
  table->AddComponent<Weapon_Rotation>();
  rt::Object* notice = engine.CreateObject("Notice");
  notice->AddComponent<FalseObject>();
  Frames(50);  // one second
  // The yaw stands on the left of the product, which turns about the world's up axis; on the right
  // it would turn about the table's tilted one.
  rt::Quaternion expected = rt::Quaternion::Euler(0, 100, 0) * rt::Quaternion::Euler(30, 0, 0);
  EXPECT_LT(rt::Quaternion::Angle(table->transform().rotation(), expected), 0.05f);
  EXPECT_TRUE(notice->activeSelf());
  // 101 frames in all, or 2.02 s, just past the two-second limit.
  Frames(51);
  EXPECT_FALSE(notice->activeSelf());
  notice->SetActive(true);  // shown again: hides again 2 s later
  // 99 frames are 1.98 s, so the notice must still show; two more pass the limit. Checking on
  // either side avoids depending on rounding at exactly 2 s.
  Frames(99);
  EXPECT_TRUE(notice->activeSelf());
  Frames(2);
  EXPECT_FALSE(notice->activeSelf());
}

}  // namespace
