// The screen as a player sees it: labels in the game's font where the scene lays them out,
// buttons' normal, pressed and switched-off looks, a half-filled bar, the activity spinner,
// the notice of a store that cannot save, and the frame time with --fps.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/device.h"
#include "platform/host/game_host.h"
#include "platform/input/input.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/scene/scene_file.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "platform/window/game_window.h"
#include "window/window_support.h"

namespace {

using namespace window_test;

constexpr int kWidth = 640, kHeight = 360;
const char* const kFontFile = DINO_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf";

double Luma(const unsigned char* c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }

// The mean colour of a few pixels (top-down picture coordinates).
std::vector<double> MeanColour(const Picture& p, const std::vector<std::pair<int, int>>& points) {
  std::vector<double> m(3, 0.0);
  for (auto [x, y] : points)
    for (int k = 0; k < 3; ++k) m[k] += p.at(x, y)[k] / static_cast<double>(points.size());
  return m;
}

// Pixels within a box (top-down) whose every channel is above `level`.
int BrightPixels(const Picture& p, int x0, int y0, int x1, int y1, int level = 215) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) {
      const unsigned char* c = p.at(x, y);
      if (c[0] > level && c[1] > level && c[2] > level) ++n;
    }
  return n;
}

// The ink of `text` per column, as stb_truetype draws it on its own at `pixels` per em.
std::vector<double> GlyphColumns(const std::string& text, float pixels) {
  std::ifstream in(kFontFile, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo font;
  if (data.empty() || !stbtt_InitFont(&font, data.data(), 0)) return {};
  const float scale = stbtt_ScaleForMappingEmToPixels(&font, pixels);
  std::vector<double> columns;
  float pen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int w = 0, h = 0, x0 = 0, y0 = 0;
    unsigned char* bitmap = stbtt_GetCodepointBitmap(&font, scale, scale, text[i], &w, &h, &x0, &y0);
    const int left = static_cast<int>(std::lround(pen)) + x0;
    if (left + w > static_cast<int>(columns.size())) columns.resize(static_cast<std::size_t>(left + w), 0.0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (left + x >= 0) columns[static_cast<std::size_t>(left + x)] += bitmap[y * w + x] / 255.0;
    stbtt_FreeBitmap(bitmap, nullptr);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, text[i], &advance, &bearing);
    pen += advance * scale;
    if (i + 1 < text.size()) pen += stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1]) * scale;
  }
  return columns;
}

// The best correlation of `expected` slid along `seen`, and the offset where it is best.
std::pair<double, int> BestMatch(const std::vector<double>& seen, const std::vector<double>& expected) {
  double best = -1;
  int at = 0;
  const int n = static_cast<int>(seen.size());
  for (int shift = -4; shift < n; ++shift) {
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (int x = 0; x < n; ++x) {
      const int e = x - shift;
      const double a = seen[static_cast<std::size_t>(x)];
      const double b = e >= 0 && e < static_cast<int>(expected.size()) ? expected[static_cast<std::size_t>(e)] : 0.0;
      sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b;
    }
    const double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    const double r = va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0;
    if (r > best) best = r, at = shift;
  }
  return {best, at};
}

// An assets folder holding the game's own assets and one fixture as scene `scene`.
std::filesystem::path FixtureAssets(const std::filesystem::path& dir, const std::string& fixture,
                                    const std::string& scene) {
  auto assets = dir / "assets";
  std::filesystem::create_directories(assets / "scenes");
  for (const auto& entry : std::filesystem::directory_iterator(DINO_SOURCE_DIR "/assets"))
    if (entry.is_directory() && entry.path().filename() != "scenes")
      std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename());
  std::filesystem::copy_file(kFixtures + "/" + fixture, assets / "scenes" / (scene + ".json"));
  // The game's manifest with the one scene in place of the game's.
  std::ifstream game(DINO_SOURCE_DIR "/assets/manifest.txt");
  std::ofstream manifest(assets / "manifest.txt");
  for (std::string line; std::getline(game, line);)
    if (line.rfind("scenes/", 0) != 0) manifest << line << "\n";
  manifest << "scenes/" << scene << ".json\n";
  return assets;
}

// Where a widget lies on a kWidth x kHeight screen, by the game's own layout, headless.
struct Placed {
  rt::Rect rect;  // bottom-up pixels
  float fontSize = 0;
  std::string text;
};
Placed PlaceWidget(const std::filesystem::path& dir, const std::string& fixture, const std::string& path) {
  rt::GameHost host({dir / "layout-data", {}});
  rt::RegisterSceneFile(host.engine(), "Fixture", kFixtures + "/" + fixture);
  EXPECT_TRUE(host.engine().LoadSceneNow("Fixture"));
  host.engine().GetService<rt::InputService>()->SetScreenSize(kWidth, kHeight);
  Placed out;
  rt::Object* o = host.engine().FindPath(path);
  EXPECT_TRUE(o) << path;
  if (!o) return out;
  out.rect = o->GetComponent<rt::RectTransform>()->ScreenRect();
  const rt::Canvas* canvas = rt::RootCanvas(*o);
  if (const auto* t = o->GetComponent<rt::Text>()) {
    out.fontSize = t->fontSize * canvas->scaleFactor();
    out.text = t->text;
  }
  return out;
}

TEST(Screen, LabelIsDrawnInTheFontWhereTheSceneLaysItOut) {
  const auto dir = TempDir("screen-label");
  const auto assets = FixtureAssets(dir, "hud_screen.json", "Hud");
  const auto file = dir / "hud.png";
  GameRun r =
      Game("--assets " + assets.string() + " --data-dir " + (dir / "data").string() + " --scene Hud --size " +
           std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --frames 2 --screenshot " + file.string());
  ASSERT_EQ(r.status, 0) << r.output;
  Picture p;
  ASSERT_TRUE(Load(file, &p));
  const Placed label = PlaceWidget(dir, "hud_screen.json", "Canvas/KillPanel/TargetText");
  ASSERT_EQ(label.text, "Velociraptor 2/5");
  ASSERT_GT(label.fontSize, 10);

  // The label's rectangle in the picture's top-down rows; its ink is what is lighter than the panel.
  const int x0 = static_cast<int>(label.rect.x), x1 = static_cast<int>(label.rect.xMax());
  const int y0 = kHeight - static_cast<int>(label.rect.yMax()), y1 = kHeight - static_cast<int>(label.rect.y);
  std::vector<double> lumas;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) lumas.push_back(Luma(p.at(x, y)));
  std::nth_element(lumas.begin(), lumas.begin() + lumas.size() / 2, lumas.end());
  const double panel = lumas[lumas.size() / 2];
  std::vector<double> columns(static_cast<std::size_t>(x1 - x0), 0.0);
  double inkRows = 0, inkSum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const double ink = std::max(0.0, Luma(p.at(x, y)) - panel - 20) / 255.0;
      columns[static_cast<std::size_t>(x - x0)] += ink;
      inkRows += ink * (y + 0.5);
      inkSum += ink;
    }
  ASSERT_GT(inkSum, 20) << "no text in the label's rectangle";

  // Its columns follow the font's own glyphs of the label's text, from the left edge (the
  // label is aligned MiddleLeft); another text of the same length does not match as well.
  const auto [match, offset] = BestMatch(columns, GlyphColumns(label.text, label.fontSize));
  const auto [other, otherOffset] = BestMatch(columns, GlyphColumns("Stegosaurus 5/8", label.fontSize));
  EXPECT_GT(match, 0.9) << "other text: " << other;
  EXPECT_LT(other, match - 0.2);
  EXPECT_LE(std::abs(offset), 2);
  // Vertically centred in its rectangle (digits and capitals sit a little above the middle).
  EXPECT_NEAR(inkRows / inkSum, (y0 + y1) / 2.0, label.rect.height * 0.2);
  std::filesystem::remove_all(dir);
}

// The game in its window on a fixture, in this process, so a test can press and switch things.
class ScreenScene : public WindowFixture<> {
 protected:
  void Open(const std::string& fixture) {
    dir_ = TempDir("screen");
    host_ = std::make_unique<rt::GameHost>(rt::HostOptions{dir_ / "data", {}});
    rt::RegisterSceneFile(host_->engine(), "Fixture", kFixtures + "/" + fixture);
    std::string why;
    rt::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    window_ = rt::GameWindow::Open(*host_, options, &why);
    ASSERT_TRUE(window_) << why;
    ASSERT_EQ(window_->drawableWidth(), kWidth);
    ASSERT_TRUE(host_->engine().LoadSceneNow("Fixture"));
    Frames(1);
  }
  Picture Shot() {
    const auto file = dir_ / "shot.png";
    window_->RequestScreenshot(file);
    Frames(1);
    Picture p;
    EXPECT_TRUE(window_->screenshotError().empty()) << window_->screenshotError();
    EXPECT_TRUE(Load(file, &p));
    return p;
  }
  // A widget's rectangle in the picture's top-down pixels.
  rt::Rect Rect(const std::string& path) {
    rt::Object* o = host_->engine().FindPath(path);
    EXPECT_TRUE(o) << path;
    if (!o) return {};
    rt::Rect r = o->GetComponent<rt::RectTransform>()->ScreenRect();
    r.y = kHeight - r.yMax();
    return r;
  }
  // Points inside a round button, clear of its label.
  std::vector<std::pair<int, int>> DiscPoints(const rt::Rect& r) {
    const int cx = static_cast<int>(r.x + r.width / 2), cy = static_cast<int>(r.y + r.height / 2);
    const int d = static_cast<int>(r.width * 0.22f);
    return {{cx - d, cy - d}, {cx + d, cy - d}, {cx - d, cy + d}, {cx + d, cy + d}};
  }
  rt::DeviceService& Device() { return *host_->engine().GetService<rt::DeviceService>(); }
};

TEST_F(ScreenScene, ButtonsShowSwitchedOffAndPressedLooks) {
  ASSERT_NO_FATAL_FAILURE(Open("hud_screen.json"));
  const Picture normal = Shot();
  // The two zoom buttons share their image; the one that cannot zoom further is switched off.
  const auto in = MeanColour(normal, DiscPoints(Rect("Canvas/ZoomIn")));
  const auto out = MeanColour(normal, DiscPoints(Rect("Canvas/ZoomOut")));
  EXPECT_GT(std::abs(in[0] - out[0]) + std::abs(in[1] - out[1]) + std::abs(in[2] - out[2]), 40)
      << "switched off " << out[0] << "," << out[1] << "," << out[2] << " vs " << in[0] << "," << in[1] << "," << in[2];
  const auto fire = MeanColour(normal, DiscPoints(Rect("Canvas/FireButton")));
  EXPECT_GT(fire[0], fire[1] + 100) << "the fire button is red";

  // Held down under the mouse, the fire button darkens; lifted, it is itself again.
  const rt::Rect f = Rect("Canvas/FireButton");
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = static_cast<int>(f.x + f.width / 2);
  e.button.y = static_cast<int>(f.y + f.height / 2);
  SDL_PushEvent(&e);
  Frames(1);
  const auto held = MeanColour(Shot(), DiscPoints(f));
  EXPECT_LT(held[0], fire[0] - 25) << "pressed " << held[0] << " vs " << fire[0];
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
  Frames(2);
  EXPECT_NEAR(MeanColour(Shot(), DiscPoints(f))[0], fire[0], 3);
}

TEST_F(ScreenScene, HalfFilledBarEndsAtItsMiddle) {
  ASSERT_NO_FATAL_FAILURE(Open("hud_screen.json"));
  const Picture p = Shot();
  const rt::Rect bar = Rect("Canvas/HealthPanel/Track/Fill");
  const int y = static_cast<int>(bar.y + bar.height / 2);
  auto green = [&](int x) {
    const unsigned char* c = p.at(x, y);
    return c[1] > 180 && c[0] < 140 && c[2] < 140;
  };
  int edge = static_cast<int>(bar.x + 2);
  while (edge < bar.xMax() && green(edge)) ++edge;
  EXPECT_NEAR(edge, bar.x + bar.width / 2, 1.5)
      << "the fill stops at x " << edge << " of " << bar.x << ".." << bar.xMax();
  EXPECT_FALSE(green(static_cast<int>(bar.x + bar.width * 0.75f)));
}

TEST_F(ScreenScene, SpinnerTurnsWhileTheIndicatorRuns) {
  ASSERT_NO_FATAL_FAILURE(Open("hud_screen.json"));
  // It sits small in the bottom-left corner (pictures count rows from the top).
  const int r = 24, cx = r, cy = kHeight - r;
  auto bright = [&](const Picture& p) { return BrightPixels(p, cx - r, cy - r, cx + r, cy + r); };
  ASSERT_EQ(bright(Shot()), 0) << "the corner of the screen is open ground";
  const int mx = kWidth / 2, my = kHeight / 2;
  // Started without a style, the indicator shows nothing, as the system's does.
  Device().StartActivityIndicator();
  EXPECT_EQ(bright(Shot()), 0);
  Device().SetActivityIndicatorStyle(rt::IndicatorStyle::Small);
  const Picture first = Shot();
  EXPECT_GT(bright(first), 3);
  EXPECT_EQ(BrightPixels(first, mx - 40, my - 40, mx + 40, my + 40), 0) << "the aim point stays clear";
  Frames(15);
  const Picture later = Shot();
  int changed = 0;
  for (int y = cy - r; y < cy + r; ++y)
    for (int x = cx - r; x < cx + r; ++x) changed += std::abs(Luma(first.at(x, y)) - Luma(later.at(x, y))) > 40;
  EXPECT_GT(changed, 3) << "the spinner turns";
  Device().StopActivityIndicator();
  EXPECT_EQ(bright(Shot()), 0);
}

// Presets change what the world costs, never the screen: at Low and Medium the widgets keep
// their place and looks (the world is drawn smaller and blown up, the screen is not), and the
// spinner stays where High draws it.
TEST_F(ScreenScene, EveryPresetDrawsTheSameWidgets) {
  ASSERT_NO_FATAL_FAILURE(Open("hud_screen.json"));
  Device().SetActivityIndicatorStyle(rt::IndicatorStyle::Small);
  Device().StartActivityIndicator();
  struct Seen {
    std::vector<double> fire, pause, zoomIn;
    int spinner;
  };
  auto look = [&] {
    const Picture p = Shot();
    return Seen{MeanColour(p, DiscPoints(Rect("Canvas/FireButton"))),
                MeanColour(p, DiscPoints(Rect("Canvas/PauseButton"))), MeanColour(p, DiscPoints(Rect("Canvas/ZoomIn"))),
                BrightPixels(p, 0, kHeight - 48, 48, kHeight)};  // the spinner's corner, bottom left
  };
  Device().SetQualityLevel(2);
  const Seen high = look();
  ASSERT_GT(high.spinner, 3);
  for (int preset : {0, 1}) {
    Device().SetQualityLevel(preset);
    const Seen seen = look();
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(seen.fire[k], high.fire[k], 4) << "the fire button at preset " << preset;
      EXPECT_NEAR(seen.pause[k], high.pause[k], 4) << "the pause button at preset " << preset;
      EXPECT_NEAR(seen.zoomIn[k], high.zoomIn[k], 4) << "the zoom button at preset " << preset;
    }
    EXPECT_GT(seen.spinner, high.spinner / 2) << "the spinner at preset " << preset;
  }
}

TEST_F(ScreenScene, ReadOnlyStoreNoticeShowsAtStartThenGoes) {
  ASSERT_NO_FATAL_FAILURE(Open("two_buttons.json"));
  // The band along the top middle, where the notice's banner goes.
  auto banner = [](const Picture& p) {
    int red = 0;
    for (int y = 4; y < 40; ++y)
      for (int x = kWidth / 2 - 100; x < kWidth / 2 + 100; ++x) {
        const unsigned char* c = p.at(x, y);
        red += c[0] > c[1] + 60 && c[0] > c[2] + 60;
      }
    return red;
  };
  EXPECT_EQ(banner(Shot()), 0) << "a store that saves shows no notice";

  // A store that cannot save, found out at start.
  auto store = rt::SqlitePrefStore::Open(dir_ / "ro", {.readOnly = true});
  ASSERT_TRUE(store->ReadOnly());
  rt::Prefs::SetStore(store.get());
  const Picture shown = Shot();
  EXPECT_GT(banner(shown), 500);
  EXPECT_GT(BrightPixels(shown, kWidth / 2 - 200, 4, kWidth / 2 + 200, 40, 200), 30) << "the notice's words";
  Frames(70, 0.1f);  // seven seconds
  EXPECT_EQ(banner(Shot()), 0);
  rt::Prefs::SetStore(&host_->prefs());
}

// --quality starts the game on a preset: Low draws the world without fog and smaller, so the
// demo's valley looks otherwise than at High; a word that names no preset is refused.
TEST(Screen, QualityOptionStartsOnThePreset) {
  const auto dir = TempDir("screen-quality");
  Picture shots[2];
  const char* names[2] = {"low", "high"};
  for (int k = 0; k < 2; ++k) {
    const auto file = dir / (std::string(names[k]) + ".png");
    GameRun r = Game("--data-dir " + (dir / "data").string() + " --scene Demo --size 320x180 --frames 3 --quality " +
                     names[k] + " --screenshot " + file.string());
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(Load(file, &shots[k]));
  }
  int differing = 0;
  for (int y = 0; y < shots[0].height; ++y)
    for (int x = 0; x < shots[0].width; ++x)
      differing += std::abs(Luma(shots[0].at(x, y)) - Luma(shots[1].at(x, y))) > 12;
  EXPECT_GT(differing, shots[0].width * shots[0].height / 20);
  GameRun bad = Game("--data-dir " + (dir / "data").string() + " --headless --frames 1 --quality ultra");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("--quality takes low, medium or high"), std::string::npos) << bad.output;
  std::filesystem::remove_all(dir);
}

// A portrait window shows the landscape game letterboxed: a 16:9 band across the window's
// width, black above and below, the widgets laid out on the band.
TEST(Screen, PortraitWindowLetterboxesTheLandscapeScreen) {
  const auto dir = TempDir("screen-portrait");
  const auto assets = FixtureAssets(dir, "hud_screen.json", "Hud");
  const auto file = dir / "portrait.png";
  GameRun r = Game("--assets " + assets.string() + " --data-dir " + (dir / "data").string() +
                   " --scene Hud --size 360x640 --frames 2 --screenshot " + file.string());
  ASSERT_EQ(r.status, 0) << r.output;
  Picture p;
  ASSERT_TRUE(Load(file, &p));
  ASSERT_EQ(p.width, 360);
  ASSERT_EQ(p.height, 640);
  const rt::ScreenArea band = rt::GameScreenIn(360, 640);
  ASSERT_EQ(band.width, 360);
  ASSERT_EQ(band.height, 203);
  auto lit = [&](int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < p.width; ++x) n += Luma(p.at(x, y)) > 8;
    return n;
  };
  const int top = p.height - band.y - band.height;  // the band's first row, top-down
  EXPECT_EQ(lit(0, top), 0) << "the bar above";
  EXPECT_EQ(lit(top + band.height, p.height), 0) << "the bar below";
  EXPECT_GT(lit(top, top + band.height), band.width * band.height / 2) << "the game in the band";

  // The fire button where the layout puts it on a 360x203 screen, moved into the band.
  rt::GameHost host({dir / "layout-data", {}});
  rt::RegisterSceneFile(host.engine(), "Fixture", kFixtures + "/hud_screen.json");
  ASSERT_TRUE(host.engine().LoadSceneNow("Fixture"));
  host.engine().GetService<rt::InputService>()->SetScreenSize(band.width, band.height);
  const rt::Rect fire = host.engine().FindPath("Canvas/FireButton")->GetComponent<rt::RectTransform>()->ScreenRect();
  const int cx = static_cast<int>(fire.center().x), cy = p.height - band.y - static_cast<int>(fire.center().y);
  const unsigned char* c = p.at(cx, cy + static_cast<int>(fire.height * 0.25f));
  EXPECT_GT(c[0], c[1] + 80) << "the fire button is red at " << cx << "," << cy;
  std::filesystem::remove_all(dir);
}

TEST(Screen, FpsDrawsTheFrameTimeTopLeft) {
  const auto dir = TempDir("screen-fps");
  int ink[2] = {0, 0};
  for (int fps = 0; fps < 2; ++fps) {
    const auto file = dir / "demo.png";
    GameRun r = Game("--data-dir " + (dir / "data").string() + " --scene Demo --size 320x180 --frames 3 --screenshot " +
                     file.string() + (fps ? " --fps" : ""));
    ASSERT_EQ(r.status, 0) << r.output;
    Picture p;
    ASSERT_TRUE(Load(file, &p));
    ink[fps] = BrightPixels(p, 0, 0, 160, 24);
  }
  // The demo's own picture may hold bright pixels there (snow on a far peak): the text adds its own.
  EXPECT_GT(ink[1], ink[0] + 25) << "without --fps: " << ink[0] << ", with: " << ink[1];
  std::filesystem::remove_all(dir);
}

}  // namespace
