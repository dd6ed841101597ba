// Loading shader sources with their dialect's preamble, and compiling and linking them.
#include "platform/render/shader.h"

#include <sstream>
#include <vector>

namespace rt::render {
namespace {

// The stage's source with its #include lines replaced by the named files.
bool Expand(const FileReader& files, const std::filesystem::path& dir, const std::string& file, std::string* out,
            std::string* error) {
  std::string text;
  // Text is only ever appended to out, so the preamble already there stays on top; after a failure
  // out may hold part of the source.
  if (!files.Read((dir / file).string(), &text, error)) return false;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const auto first = line.find_first_not_of(" \t");
    // Blanks before the directive are allowed. The npos test comes first because compare throws on
    // a start position past the end, as a blank line would give.
    if (first != std::string::npos && line.compare(first, 8, "#include") == 0) {
      const auto open = line.find('"', first);
      // A missing opening quote makes close npos too, so the one test below catches both a missing
      // and an unclosed name.
      const auto close = open == std::string::npos ? open : line.find('"', open + 1);
      if (close == std::string::npos) {
        *error = (dir / file).string() + ":" + std::to_string(number) + ": #include needs a \"FILE\"";
        return false;
      }
      std::string included;
      if (!files.Read((dir / line.substr(open + 1, close - open - 1)).string(), &included, error)) return false;
      // Keep the compiler's line numbers those of the including file.
      *out += included;
      if (!included.empty() && included.back() != '\n') *out += '\n';
      *out += "#line " + std::to_string(number + 1) + "\n";
      continue;
    }
    *out += line;
    *out += '\n';
  }
  return true;
}

// Returns a shader the caller must delete, or 0 with the log in error after deleting the failed
// one.
GLuint Compile(GLenum type, const std::string& source, const std::string& what, std::string* error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating zero and is 0 when there is no log; at least one
  // zeroed byte keeps log.data() a valid string.
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  *error = what + ": " + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ShaderDialect NativeDialect() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
  return ShaderDialect::Es300;
#else
  return ShaderDialect::Glsl330;
#endif
}

const char* StageExtension(ShaderStage stage) { return stage == ShaderStage::Vertex ? "vert" : "frag"; }

bool ShaderSource(const FileReader& files, const std::filesystem::path& shaderDir, std::string_view name,
                  ShaderStage stage, ShaderDialect dialect, std::string* source, std::string* error) {
  *source = dialect == ShaderDialect::Glsl330 ? "#version 330 core\n"
                                              : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  *source += "#line 1\n";
  return Expand(files, shaderDir, std::string(name) + "." + StageExtension(stage), source, error);
}

std::unique_ptr<ShaderProgram> ShaderProgram::Load(const FileReader& files, const std::filesystem::path& shaderDir,
                                                   std::string_view name, std::string* error) {
  return Load(files, shaderDir, name, name, error);
}

// Both sources are read before any GL object is made, so a missing file leaves nothing to release;
// each later failure deletes what was created up to there.
std::unique_ptr<ShaderProgram> ShaderProgram::Load(const FileReader& files, const std::filesystem::path& shaderDir,
                                                   std::string_view name, std::string_view fragment,
                                                   std::string* error) {
  std::string vs, fs;
  if (!ShaderSource(files, shaderDir, name, ShaderStage::Vertex, NativeDialect(), &vs, error) ||
      !ShaderSource(files, shaderDir, fragment, ShaderStage::Fragment, NativeDialect(), &fs, error))
    return nullptr;
  const std::string who = "shader " + std::string(name);
  GLuint v = Compile(GL_VERTEX_SHADER, vs, who + ".vert", error);
  if (!v) return nullptr;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, "shader " + std::string(fragment) + ".frag", error);
  if (!f) {
    glDeleteShader(v);
    return nullptr;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  // Deleting an attached shader only marks it: GL keeps it until the program goes, so the program
  // becomes the sole handle to look after, whether or not the link succeeded.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    *error = who + ": link: " + log;
    glDeleteProgram(program);
    return nullptr;
  }
  // The constructor is private, which rules out make_unique here.
  return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

// Locations are fixed once a program is linked, so each name is asked of GL once and then served
// from the map. A -1 is cached as well, so an absent uniform costs no repeated query.
GLint ShaderProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint loc = glGetUniformLocation(program_, name);
  uniforms_.emplace(name, loc);
  return loc;
}

}  // namespace rt::render
