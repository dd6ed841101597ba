// The installed game: installed into a scratch prefix, the prefix moved elsewhere, and run from
// there with no way back to the source tree's assets: --version, the headless demo, the main
// menu's cover on screen with its labels; and the clear errors of a tree without its assets or font.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "window/window_support.h"

namespace {

using namespace window_test;
namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 360;

bool Bright(const unsigned char* c) { return c[0] > 215 && c[1] > 215 && c[2] > 190; }

GameRun Shell(const std::string& cmd) {
  GameRun r{-1, ""};
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class InstalledGame : public WindowFixture<> {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    dir_ = TempDir("installed");
    const GameRun install = Shell(std::string("'" DINO_CMAKE "' --install '" DINO_BINARY_DIR "' --prefix '") +
                                  (dir_ / "staged").string() + "'");
    ASSERT_EQ(install.status, 0) << install.output;
    // Moved after installing: nothing may depend on the prefix it was installed to.
    fs::rename(dir_ / "staged", dir_ / "moved");
    prefix_ = dir_ / "moved";
  }
  // The installed program, its log in the scratch folder, no assets given from outside.
  GameRun Game(const std::string& args, const fs::path& program = {}) {
    return Shell("env -u DINOSCOPE_ASSETS XDG_STATE_HOME='" + (dir_ / "state").string() + "' '" +
                 (program.empty() ? prefix_ / "bin" / "dinoscope" : program).string() + "' " + args);
  }
  std::string DataDir() { return "--data-dir '" + (dir_ / "data").string() + "'"; }
  // A widget's rectangle in top-down pixels of a kWidth x kHeight picture, from the source tree's scene.
  rt::Rect WidgetRect(const std::string& scene, const std::string& path) {
    host_ = std::make_unique<rt::GameHost>(rt::HostOptions{dir_ / "reference", {}});
    rt::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    std::string why;
    window_ = rt::GameWindow::Open(*host_, options, &why);
    EXPECT_TRUE(window_) << why;
    if (!window_ || !host_->engine().LoadSceneNow(scene)) return {};
    Frames(2);
    rt::Object* o = host_->engine().FindPath(path);
    EXPECT_TRUE(o) << path;
    if (!o) return {};
    rt::Rect r = o->GetComponent<rt::RectTransform>()->ScreenRect();
    r.y = static_cast<float>(kHeight) - r.yMax();
    return r;
  }
  fs::path prefix_;
};

TEST_F(InstalledGame, RunsFromAMovedPrefixWithItsOwnAssets) {
  const GameRun version = Game("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "dinoscope " DINO_VERSION "\n");

  const GameRun demo = Game("--headless --frames 120 " + DataDir());
  ASSERT_EQ(demo.status, 0) << demo.output;
  EXPECT_NE(demo.output.find("s of game time played"), std::string::npos) << demo.output;
  // The session's log names the assets it played from: the moved prefix's.
  std::string log;
  for (const auto& e : fs::directory_iterator(dir_ / "state" / "dinoscope")) {
    std::ifstream in(e.path());
    log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_NE(log.find("\nassets: " + (prefix_ / "share" / "dinoscope").string() + "\n"), std::string::npos) << log;

  const fs::path shot = dir_ / "menu.png";
  const GameRun menu = Game("--size 640x360 --no-vsync --frames 3 --screenshot '" + shot.string() + "' " + DataDir());
  ASSERT_EQ(menu.status, 0) << menu.output;
  Picture p;
  ASSERT_TRUE(Load(shot, &p));
  ASSERT_EQ(p.width, kWidth);
  const rt::Rect title = WidgetRect("MainMenu", "LoadingCanvas/LoadingMenu/Title");
  int ink = 0;
  for (int y = static_cast<int>(title.y); y < static_cast<int>(title.yMax()); ++y)
    for (int x = static_cast<int>(title.x); x < static_cast<int>(title.xMax()); ++x) ink += Bright(p.at(x, y));
  EXPECT_GT(ink, 200) << "the cover's title is written";
}

TEST_F(InstalledGame, WithoutItsAssetsOrFontItSaysWhatIsMissing) {
  // The program alone, outside any build folder, finds no assets and never the source tree's.
  fs::create_directories(dir_ / "lone");
  fs::copy_file(prefix_ / "bin" / "dinoscope", dir_ / "lone" / "dinoscope");
  const GameRun lone = Game("--headless --frames 2 " + DataDir(), dir_ / "lone" / "dinoscope");
  EXPECT_EQ(lone.status, 2);
  EXPECT_NE(lone.output.find("no assets at " + (dir_ / "share" / "dinoscope").string()), std::string::npos)
      << lone.output;
  EXPECT_NE(lone.output.find("--assets DIR or DINOSCOPE_ASSETS"), std::string::npos) << lone.output;

  const fs::path font = prefix_ / "share" / "dinoscope" / "fonts" / "DejaVuSans.ttf";
  fs::remove(font);
  const GameRun noFont = Game("--size 640x360 --frames 3 " + DataDir());
  EXPECT_EQ(noFont.status, 1);
  EXPECT_NE(noFont.output.find("the UI font: " + font.string() + ": cannot read the file"), std::string::npos)
      << noFont.output;
}

}  // namespace
