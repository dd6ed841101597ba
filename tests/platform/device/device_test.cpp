// The device: local ticks and date text, the settable clock, quality presets, URLs, identity.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/runtime.h"
#include "platform/device/device.h"

namespace {

// Days from 0001-01-01 to the first day of `year`, counted year by year with the leap rule.
std::uint64_t DaysBeforeYear(int year) {
  // Year 1 gives 0, because the loop body does not run. For 2026 the loop sums 2025 years: 2025 ×
  // 365 = 739,125 days plus 491 leap days, 739,616 in all.
  std::uint64_t days = 0;
  for (int y = 1; y < year; ++y) days += ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? 366 : 365;
  return days;
}

// The expected ticks are built from a separate day count instead of from DateTime itself, so a
// mistake in its calendar arithmetic can't cancel out. The first and last representable dates pin
// both ends of the range.
TEST(LocalClock, TicksOfKnownDates) {
  EXPECT_EQ((rt::DateTime{1, 1, 1, 0, 0, 0}.ticks()), 0u);
  EXPECT_EQ((rt::DateTime{1970, 1, 1, 0, 0, 0}.ticks()), rt::kUnixEpochTicks);
  // 2026-12-22 10:00: 2026 is not a leap year; Jan..Nov hold 334 days, then 21 more;
  // the literal is the same count worked by hand (739,971 days and 10 hours).
  std::uint64_t days = DaysBeforeYear(2026) + 334 + 21;
  // A tick is 100 ns, so a second holds 10,000,000 and a day 86,400 times that. 739,971 days give
  // 639,334,944,000,000,000 ticks, and the 10 hours add 360,000,000,000. The ULL suffixes keep the
  // hours product in 64 bits.
  std::uint64_t expected = days * 86'400ULL * 10'000'000ULL + 10ULL * 3600 * 10'000'000ULL;
  EXPECT_EQ(expected, 639'335'304'000'000'000ULL);
  EXPECT_EQ((rt::DateTime{2026, 12, 22, 10, 0, 0}.ticks()), expected);
  EXPECT_EQ((rt::DateTime{9999, 12, 31, 23, 59, 59, 9'999'999}.ticks()), rt::kMaxTicks);
  // Leap days: 2024-02-29 exists, 2100-02-29 does not.
  EXPECT_TRUE((rt::DateTime{2024, 2, 29}.valid()));
  // 2100 divides by 100 but not by 400, so its February ends on the 28th.
  EXPECT_FALSE((rt::DateTime{2100, 2, 29}.valid()));
  // 1234 ticks are far less than one second, so the date and hour must come back unchanged and the
  // remainder must land in the fraction.
  rt::DateTime back = rt::DateTime::FromTicks(expected + 1234);
  EXPECT_EQ(back.year, 2026);
  EXPECT_EQ(back.month, 12);
  EXPECT_EQ(back.day, 22);
  EXPECT_EQ(back.hour, 10);
  EXPECT_EQ(back.fraction, 1234u);
}

TEST(LocalClock, DateTextRoundTripsAndRefusesNonDates) {
  // Month, day, hour, minute and second are all single digits here, so both formats have to show
  // their zero padding.
  std::uint64_t t = rt::DateTime{2026, 3, 7, 9, 5, 4}.ticks();
  EXPECT_EQ(rt::FormatDateTime(t), "03/07/2026 09:05:04");
  EXPECT_EQ(rt::FormatIsoDateTime(t), "2026-03-07T09:05:04");
  std::uint64_t parsed = 0;
  ASSERT_TRUE(rt::ParseDateTime(rt::FormatDateTime(t), &parsed));
  EXPECT_EQ(parsed, t);
  // Fractions of a second are not in the text: the round trip keeps whole seconds.
  ASSERT_TRUE(rt::ParseDateTime(rt::FormatDateTime(t + 5'000'000), &parsed));
  EXPECT_EQ(parsed, t);

  struct Case {
    const char* text;
    bool ok;
    rt::DateTime when;
  };
  // Accepted rows show what may be left out: leading zeros, the seconds, or the whole time, which
  // then reads as midnight. Refused rows go one step past a limit (month 13, hour 24, minute 60,
  // year 0) or break the form, as with a two-digit year, trailing text, or a space in place of the
  // ISO "T". Their `when` is not used.
  const Case cases[] = {
      {"3/7/2026 9:05:04", true, {2026, 3, 7, 9, 5, 4}},
      {" 12/22/2026 10:00 ", true, {2026, 12, 22, 10, 0, 0}},
      {"12/22/2026", true, {2026, 12, 22, 0, 0, 0}},
      {"2026-12-22T10:00:00", true, {2026, 12, 22, 10, 0, 0}},
      {"2026-12-22", true, {2026, 12, 22, 0, 0, 0}},
      {"", false, {}},
      {"not a date", false, {}},
      {"13/01/2026 10:00:00", false, {}},
      {"02/30/2026 10:00:00", false, {}},
      {"12/22/2026 24:00:00", false, {}},
      {"12/22/2026 10:60:00", false, {}},
      {"12/22/26 10:00:00", false, {}},
      {"12/22/2026 10:00:00 PM", false, {}},
      {"2026-12-22 10:00:00", false, {}},
      {"12/22/0000 10:00:00", false, {}},
  };
  for (const Case& c : cases) {
    // The 42 is a marker: a refused text must leave the caller's value as it was, so each failing
    // row expects to find 42 again.
    std::uint64_t ticks = 42;
    EXPECT_EQ(rt::ParseDateTime(c.text, &ticks), c.ok) << "\"" << c.text << "\"";
    EXPECT_EQ(ticks, c.ok ? c.when.ticks() : 42u) << "\"" << c.text << "\"";
  }
}

TEST(DeviceClock, FollowsRealTimeUntilSetThenRunsWithTheEngine) {
  rt::Log::SetEcho(false);
  rt::Engine engine;
  // The device is declared after the engine it is given, so it is destroyed first.
  rt::DeviceService device(engine);
  // Both readings are unsigned and taken at slightly different moments, in no fixed order. Casting
  // before subtracting lets a small negative gap stay small instead of wrapping to a huge number.
  auto gap = static_cast<std::int64_t>(device.NowTicks()) - static_cast<std::int64_t>(rt::RealLocalTicks());
  EXPECT_LT(std::abs(gap), static_cast<std::int64_t>(10 * rt::kTicksPerSecond))
      << "by default the clock is the real local time";

  std::uint64_t set = rt::DateTime{2026, 12, 22, 10, 0, 0}.ticks();
  device.SetClock(set);
  EXPECT_EQ(device.NowTicks(), set);
  EXPECT_EQ(device.NowText(), "12/22/2026 10:00:00");
  engine.SetTimeScale(0);  // the clock is the device's: a frozen game does not stop it
  for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60.0f);
  // Sixty frames of 1/60 s make one second. The tolerance of 1000 ticks, 0.1 ms, absorbs the
  // rounding of 1/60 as a float.
  EXPECT_NEAR(static_cast<double>(device.NowTicks() - set), 1.0 * rt::kTicksPerSecond, 1000.0);
  device.AdvanceClock(3600);
  // 10:00:00 plus the second of frames plus 3600 s is 11:00:01; the leftover fraction does not
  // appear in the text.
  EXPECT_EQ(device.NowText(), "12/22/2026 11:00:01");
  // This asks for a million days back, while the clock stands only about 739,971 days after the
  // first tick. Ticks are unsigned, so without the stop the result would wrap to a far future
  // date.
  device.AdvanceClock(-86400.0 * 1e6);  // far back stops at the first tick
  EXPECT_EQ(device.NowTicks(), 0u);
  device.FollowRealClock();
  EXPECT_FALSE(device.clockSet());
}

TEST(Quality, PresetAppliesAllItsSettingsAndIndicesAreClamped) {
  rt::Log::SetEcho(false);
  rt::Log::Clear();
  // The cast gives the null its pointer type. Presets need no engine, so the device is tested
  // alone here.
  rt::DeviceService device(static_cast<rt::Engine*>(nullptr));
  ASSERT_EQ(device.qualityPresets().size(), 3u);
  EXPECT_EQ(device.qualityLevel(), 2);
  EXPECT_EQ(device.quality().name, "High");

  // The level was 2, the last of three presets. The new list has indices 0 and 1, so the level
  // must drop to 1 without a call to SetQualityLevel.
  device.SetQualityPresets({{"Potato", 0, 2, 0, 0.5f, false, false}, {"Fine", 80, 1, 8, 0.9f, true, true}});
  EXPECT_EQ(device.qualityLevel(), 1) << "the level stays within the new list";
  EXPECT_EQ(device.SetQualityLevel(0), 0);
  // This reference is read only before the next level change; the later checks ask for quality()
  // afresh.
  const rt::QualityPreset& q = device.quality();
  EXPECT_EQ(q.name, "Potato");
  EXPECT_EQ(q.shadowDistance, 0);
  EXPECT_EQ(q.textureQuality, 2);
  EXPECT_EQ(q.antiAliasing, 0);
  EXPECT_EQ(q.renderScale, 0.5f);
  EXPECT_FALSE(q.vsync);
  EXPECT_FALSE(q.fog);
  device.SetQualityLevel(1);
  EXPECT_EQ(device.quality().shadowDistance, 80);
  EXPECT_EQ(device.quality().antiAliasing, 8);
  EXPECT_TRUE(device.quality().fog);

  // The return value is the level really applied, not the one asked for: 7 becomes 1, the last
  // index, and -1 becomes 0.
  EXPECT_EQ(device.SetQualityLevel(7), 1);
  EXPECT_EQ(device.SetQualityLevel(-1), 0);
  EXPECT_EQ(device.quality().name, "Potato");
  // The log was cleared at the start of the test, so the count covers this test alone.
  EXPECT_EQ(rt::Log::Count("quality level 7 is outside 0..1; using 1 (Fine)"), 1);
}

// The renderer reads the preset and the spinner from what the device describes for its engine.
TEST(DeviceService, DescribesThePresetAndTheSpinnerForTheRenderer) {
  rt::Engine engine;
  rt::DeviceService device(engine);
  // Constructing the device on the engine is enough for the renderer's lookup to find it;
  // AddService is not called here.
  ASSERT_EQ((rt::LookSource<rt::DeviceLook>::Of(&engine)), &device);
  // The two presets differ in fog, render scale and both distances, so a value left over from
  // level 0 would show at level 1.
  device.SetQualityPresets({{"Potato", 0, 2, 0, 0.5f, false, false, 30}, {"Fine", 80, 1, 8, 0.9f, true, true, 140}});
  for (int level : {0, 1}) {
    device.SetQualityLevel(level);
    // A fresh look for each level means the values compared can't come from the previous pass.
    rt::DeviceLook look;
    device.Describe(look);
    const rt::QualityPreset& q = device.quality();
    EXPECT_EQ(look.fog, q.fog) << q.name;
    EXPECT_EQ(look.renderScale, q.renderScale) << q.name;
    EXPECT_EQ(look.detailDistance, q.detailDistance) << q.name;
    EXPECT_EQ(look.shadowDistance, q.shadowDistance) << q.name;
  }
  struct Case {
    rt::IndicatorStyle style;
    bool on, spinner, small, inversed;
  };
  // The spinner shows only when it is started and the style is not DontShow. Size and inversion
  // follow the style alone, which is why the last row expects small to be true while the spinner
  // is off. One device serves all rows, so each row sets both the style and the on/off state.
  for (const Case& c : {Case{rt::IndicatorStyle::Large, true, true, false, false},
                        Case{rt::IndicatorStyle::Small, true, true, true, false},
                        Case{rt::IndicatorStyle::InversedLarge, true, true, false, true},
                        Case{rt::IndicatorStyle::InversedSmall, true, true, true, true},
                        Case{rt::IndicatorStyle::DontShow, true, false, false, false},
                        Case{rt::IndicatorStyle::Small, false, false, true, false}}) {
    device.SetActivityIndicatorStyle(c.style);
    if (c.on) device.StartActivityIndicator();
    else device.StopActivityIndicator();
    rt::DeviceLook look;
    device.Describe(look);
    const char* name = rt::IndicatorStyleName(c.style);
    EXPECT_EQ(look.spinner, c.spinner) << name << (c.on ? " on" : " off");
    EXPECT_EQ(look.spinnerSmall, c.small) << name;
    EXPECT_EQ(look.spinnerInversed, c.inversed) << name;
  }
  // A device made without an engine describes for none.
  rt::DeviceService alone(static_cast<rt::Engine*>(nullptr));
  // A null engine must not act as a key under which `alone` could be found.
  EXPECT_EQ((rt::LookSource<rt::DeviceLook>::Of(nullptr)), nullptr);
}

TEST(DeviceService, UrlsIdentityIndicatorAndFlags) {
  rt::Log::SetEcho(false);
  rt::Engine engine;
  engine.SetAssetsDir(DINO_SOURCE_DIR "/assets");
  rt::DeviceService device(engine);
  EXPECT_EQ(device.applicationIdentifier(), "com.dinoscope.game");

  EXPECT_TRUE(device.OpenURL("market://details?id=" + device.applicationIdentifier()));
  // These fail in turn for being empty, having no scheme (twice), containing a space, starting the
  // scheme with a digit, and having nothing after the colon.
  for (const char* bad : {"", "no scheme", "details?id=x", "market://a b", "1http://x", "http:"})
    EXPECT_FALSE(device.OpenURL(bad)) << bad;
  // The refused URLs came after the good one, so the last URL and the count also prove that a
  // refusal records nothing.
  EXPECT_EQ(device.lastOpenedURL(), "market://details?id=com.dinoscope.game");
  EXPECT_EQ(device.openedURLCount(), 1);

  EXPECT_FALSE(device.activityIndicatorOn());
  device.SetActivityIndicatorStyle(rt::IndicatorStyle::Small);
  device.StartActivityIndicator();
  EXPECT_TRUE(device.activityIndicatorOn());
  EXPECT_STREQ(rt::IndicatorStyleName(device.activityIndicatorStyle()), "Small");
  device.StopActivityIndicator();
  EXPECT_FALSE(device.activityIndicatorOn());

  EXPECT_FALSE(device.quitRequested());
  // Quit only raises a request that can be read back; the test process carries on after it.
  device.Quit();
  EXPECT_TRUE(device.quitRequested());
  device.SetKeepScreenOn(true);
  EXPECT_TRUE(device.keepScreenOn());
}

TEST(DeviceService, AppConfigGivesTheIdentifierOrKeepsTheDefault) {
  rt::Log::SetEcho(false);
  auto dir = std::filesystem::temp_directory_path() /
             ("dino-device-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* text;
    const char* id;
  };
  // The first row is a dotted identifier and is taken. The others keep the default: one has
  // characters such as "/" and "?", one has no dot, and one is not valid JSON.
  const Case cases[] = {
      {R"({"identifier": "org.example.hunt"})", "org.example.hunt"},
      {R"({"identifier": "com.example/evil?x=1"})", rt::kDefaultAppIdentifier},
      {R"({"identifier": "single"})", rt::kDefaultAppIdentifier},
      {"{ broken", rt::kDefaultAppIdentifier},
  };
  for (const Case& c : cases) {
    // The temporary stream truncates the previous row's text and closes at the end of this
    // statement, so the file is complete before LoadAppConfig opens it.
    std::ofstream(dir / "app.json") << c.text;
    // A new device for each row starts from the default again; a shared one could still hold the
    // identifier accepted in the first row.
    rt::DeviceService device(static_cast<rt::Engine*>(nullptr));
    device.LoadAppConfig((dir / "app.json").string());
    EXPECT_EQ(device.applicationIdentifier(), c.id) << c.text;
  }
  std::filesystem::remove_all(dir);
}

TEST(DeviceFacade, ReachesTheCurrentEnginesDevice) {
  rt::Engine engine;
  auto* device = engine.AddService<rt::DeviceService>(engine);
  // The static Device calls go to the current engine, so this has to come before them.
  engine.MakeCurrent();
  rt::Device::SetQualityLevel(0);
  rt::Device::OpenURL("https://example.org/");
  EXPECT_EQ(device->qualityLevel(), 0);
  EXPECT_EQ(device->lastOpenedURL(), "https://example.org/");
  // Comparing addresses shows that the facade hands out the engine's own device, not a copy.
  EXPECT_EQ(&rt::Device::Get(), device);
}

}  // namespace
