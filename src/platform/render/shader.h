// Shader programs from one source for both targets: the files under assets/shaders/ are
// written in the common part of GLSL 3.30 core and GLSL ES 3.00, and get their dialect's
// version and precision lines when loaded (desktop GL 3.3 core, or GL ES 3.0 on phones).
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/file_reader.h"
#include "platform/render/gl.h"

namespace rt::render {

enum class ShaderDialect { Glsl330, Es300 };
enum class ShaderStage { Vertex, Fragment };

// The dialect of the GL this build draws with.
ShaderDialect NativeDialect();
// "vert" or "frag": the file extension of a stage.
const char* StageExtension(ShaderStage stage);

// The complete source of shader `name`'s stage in a dialect: the version and precision lines,
// then the file assets/shaders/NAME.EXT, with each line `#include "FILE"` replaced by that
// file of the same folder (one level; the dialect test reads the same expanded text).
// False, with a message naming the file, when a file cannot be read.
bool ShaderSource(const FileReader& files, const std::filesystem::path& shaderDir, std::string_view name,
                  ShaderStage stage, ShaderDialect dialect, std::string* source, std::string* error);

// A linked program of a vertex and a fragment stage. Needs a current GL context.
class ShaderProgram {
 public:
  // Compiles and links shader `name` from `shaderDir`; nullptr, with the compiler's message,
  // when it fails.
  static std::unique_ptr<ShaderProgram> Load(const FileReader& files, const std::filesystem::path& shaderDir,
                                             std::string_view name, std::string* error);
  // The same from NAME.vert and another file's fragment stage (FRAGMENT.frag).
  static std::unique_ptr<ShaderProgram> Load(const FileReader& files, const std::filesystem::path& shaderDir,
                                             std::string_view name, std::string_view fragment, std::string* error);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void Use() const { glUseProgram(program_); }
  // The uniform's location (-1 when the program has none of that name; setting -1 is a no-op).
  GLint Uniform(const char* name);
  void Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
  void Set(const char* name, float x, float y, float z) { glUniform3f(Uniform(name), x, y, z); }
  void Set(const char* name, float x, float y, float z, float w) { glUniform4f(Uniform(name), x, y, z, w); }
  void SetMatrix(const char* name, const float* columnMajor4x4) {
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, columnMajor4x4);
  }
  GLuint id() const { return program_; }

 private:
  explicit ShaderProgram(GLuint program) : program_(program) {}
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace rt::render
