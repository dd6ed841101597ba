// The project's own scene files as test material: where they are, every number in them with
// its JSON pointer, and the text with one number replaced (value sweeps, fuzzing harnesses).
#pragma once
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace scenefixtures {

// The scenario fixtures (tests/scenarios/fixtures/*.json) and the game's scenes
// (assets/scenes/*.json) under the source folder, sorted by path.
inline std::vector<std::filesystem::path> ProjectSceneFiles(const std::filesystem::path& sourceDir) {
  std::vector<std::filesystem::path> out;
  for (const char* dir : {"tests/scenarios/fixtures", "assets/scenes"}) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(sourceDir / dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().extension() == ".json" && it->is_regular_file(ec)) out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

// One number as written in a JSON text: where it is (a JSON pointer, as the scene loader's
// messages spell it) and its bytes.
struct NumberToken {
  std::string pointer;
  std::size_t begin = 0;
  std::size_t length = 0;
};

// Every number of a well-formed JSON text, in text order. Strings (keys and values) are
// skipped whole, so digits inside them are never taken for numbers.
inline std::vector<NumberToken> FindNumbers(const std::string& text) {
  struct Level {
    bool object;
    std::string key;        // objects: the current member's key
    std::size_t index = 0;  // arrays: the current element
    bool wantKey = false;   // objects: the next string is a key
  };
  auto escape = [](const std::string& key) {
    std::string s;
    for (char c : key) s += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return s;
  };
  std::vector<Level> stack;
  std::vector<NumberToken> out;
  auto pointer = [&] {
    std::string p;
    for (const Level& l : stack) p += "/" + (l.object ? escape(l.key) : std::to_string(l.index));
    return p;
  };
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '{' || c == '[') {
      stack.push_back({c == '{', "", 0, c == '{'});
      ++i;
    } else if (c == '}' || c == ']') {
      if (!stack.empty()) stack.pop_back();
      ++i;
    } else if (c == ',') {
      if (!stack.empty()) {
        if (stack.back().object) stack.back().wantKey = true;
        else ++stack.back().index;
      }
      ++i;
    } else if (c == '"') {
      std::string s;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;  // an escape: the next byte is part of it
        s += text[i];
      }
      ++i;
      if (!stack.empty() && stack.back().object && stack.back().wantKey) {
        stack.back().key = s;
        stack.back().wantKey = false;
      }
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i;
      while (end < text.size() && std::string_view("+-0123456789.eE").find(text[end]) != std::string_view::npos) ++end;
      out.push_back({pointer(), i, end - i});
      i = end;
    } else {
      ++i;  // blanks, ':', and the letters of true, false and null
    }
  }
  return out;
}

// The text with the number `n` (found in this same text) written as `replacement`.
inline std::string WithNumber(const std::string& text, const NumberToken& n, const std::string& replacement) {
  return text.substr(0, n.begin) + replacement + text.substr(n.begin + n.length);
}

}  // namespace scenefixtures
