// Every shader of the game compiles as desktop GLSL 3.30 and as GLSL ES 3.00 (phones), as the
// loader hands it to the driver, checked by the reference compiler (glslangValidator).
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/asset_reader.h"
#include "platform/render/shader.h"

namespace {

using rt::render::ShaderDialect;
using rt::render::ShaderStage;

// The macro must expand to a string literal, since it is joined to the rest of the path by
// adjacency when compiling.
const std::filesystem::path kShaders = DINO_SOURCE_DIR "/assets/shaders";

TEST(Shaders, EveryShaderCompilesInBothDialects) {
  // A non-zero status from the shell's lookup means the tool is not on the PATH; the test is then
  // skipped, not failed.
  if (std::system("command -v glslangValidator >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "glslangValidator is missing (glslang-tools: scripts/setup)";
  // The process id keeps test runs going on at the same time out of each other's files.
  const auto tmp = std::filesystem::temp_directory_path() / ("dinoscope-shaders-" + std::to_string(::getpid()));
  std::filesystem::create_directories(tmp);
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kShaders)) {
    const auto ext = entry.path().extension().string();
    // The extension chooses the stage here, and glslangValidator chooses it from the extension
    // too, so the temporary file has to keep it.
    if (ext != ".vert" && ext != ".frag") continue;
    const ShaderStage stage = ext == ".vert" ? ShaderStage::Vertex : ShaderStage::Fragment;
    const std::string name = entry.path().stem().string();
    for (ShaderDialect dialect : {ShaderDialect::Glsl330, ShaderDialect::Es300}) {
      const char* tag = dialect == ShaderDialect::Glsl330 ? "330" : "es300";
      std::string source, error;
      ASSERT_TRUE(rt::render::ShaderSource(rt::AssetFiles(), kShaders, name, stage, dialect, &source, &error)) << error;
      const auto file = tmp / (name + "-" + tag + ext);
      // The unnamed stream closes at the end of this statement, so the source is flushed before
      // the compiler opens the file.
      std::ofstream(file) << source;
      const std::string cmd = "glslangValidator " + file.string() + " > " + (tmp / "out.txt").string() + " 2>&1";
      const int status = std::system(cmd.c_str());
      // Each run overwrites the same log, so it is read before the next dialect is compiled.
      std::ifstream out(tmp / "out.txt");
      const std::string log((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
      EXPECT_EQ(status, 0) << name << ext << " as " << tag << ":\n" << log;
      ++checked;
    }
  }
  // Without this an empty folder would pass with nothing compiled.
  EXPECT_GT(checked, 0) << "no shaders found in " << kShaders;
  std::filesystem::remove_all(tmp);
}

TEST(Shaders, SourceGetsItsDialectAndIncludes) {
  std::string es, desktop, error;
  ASSERT_TRUE(rt::render::ShaderSource(rt::AssetFiles(), kShaders, "model", ShaderStage::Fragment, ShaderDialect::Es300,
                                       &es, &error));
  ASSERT_TRUE(rt::render::ShaderSource(rt::AssetFiles(), kShaders, "model", ShaderStage::Fragment,
                                       ShaderDialect::Glsl330, &desktop, &error));
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // "begins with". GLSL wants #version ahead of everything else, and ES gives fragment shaders no
  // default precision for floats.
  EXPECT_EQ(es.rfind("#version 300 es\nprecision highp float;\n", 0), 0u);
  EXPECT_EQ(desktop.rfind("#version 330 core\n", 0), 0u);
  EXPECT_EQ(es.find("#include"), std::string::npos);
  EXPECT_NE(es.find("vec3 Fogged("), std::string::npos);
  // A missing file is named.
  EXPECT_FALSE(rt::render::ShaderSource(rt::AssetFiles(), kShaders, "nothing", ShaderStage::Vertex,
                                        ShaderDialect::Glsl330, &es, &error));
  EXPECT_NE(error.find("nothing.vert"), std::string::npos) << error;
}

}  // namespace
