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

// One component of a scene file: its class, the fields it sets, and where a field may be
// written into it (see WithField).
struct ComponentSpot {
  std::string pointer;                         // "/objects/2/components/0"
  std::string type;                            // its class name
  std::vector<std::string> fields;             // the keys of its "fields" object
  std::size_t open = 0;                        // just after the component's '{'
  std::size_t fieldsOpen = std::string::npos;  // just after its fields' '{'; npos without one
};

struct SceneScan {
  std::vector<NumberToken> numbers;
  std::vector<ComponentSpot> components;
};

// Every number of a well-formed JSON text, in text order, and every component of a scene.
// Strings (keys and values) are skipped whole, so digits inside them are never numbers.
inline SceneScan ScanScene(const std::string& text) {
  struct Level {
    bool object;
    std::string key;        // objects: the current member's key
    std::size_t index = 0;  // arrays: the current element
    bool wantKey = false;   // objects: the next string is a key
    int component = -1;     // a component object: its index in the scan
    int fieldsOf = -1;      // a component's fields object: the component's index
  };
  auto escape = [](const std::string& key) {
    std::string s;
    for (char c : key) s += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return s;
  };
  std::vector<Level> stack;
  SceneScan scan;
  auto pointer = [&] {
    std::string p;
    for (const Level& l : stack) p += "/" + (l.object ? escape(l.key) : std::to_string(l.index));
    return p;
  };
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '{' || c == '[') {
      Level level{c == '{', "", 0, c == '{'};
      const std::size_t n = stack.size();
      if (c == '{' && n >= 2 && !stack[n - 1].object && stack[n - 2].object && stack[n - 2].key == "components") {
        level.component = static_cast<int>(scan.components.size());
        scan.components.push_back({pointer(), "", {}, i + 1});
      } else if (c == '{' && n >= 1 && stack[n - 1].component >= 0 && stack[n - 1].key == "fields") {
        level.fieldsOf = stack[n - 1].component;
        scan.components[static_cast<std::size_t>(level.fieldsOf)].fieldsOpen = i + 1;
      }
      stack.push_back(std::move(level));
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
      if (stack.empty() || !stack.back().object) continue;
      Level& l = stack.back();
      if (l.wantKey) {
        l.key = s;
        l.wantKey = false;
        if (l.fieldsOf >= 0) scan.components[static_cast<std::size_t>(l.fieldsOf)].fields.push_back(s);
      } else if (l.component >= 0 && l.key == "type") {
        scan.components[static_cast<std::size_t>(l.component)].type = s;
      }
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i;
      while (end < text.size() && std::string_view("+-0123456789.eE").find(text[end]) != std::string_view::npos) ++end;
      scan.numbers.push_back({pointer(), i, end - i});
      i = end;
    } else {
      ++i;  // blanks, ':', and the letters of true, false and null
    }
  }
  return scan;
}

// The text with the number `n` (found in this same text) written as `replacement`.
inline std::string WithNumber(const std::string& text, const NumberToken& n, const std::string& replacement) {
  return text.substr(0, n.begin) + replacement + text.substr(n.begin + n.length);
}

// The text with the component (found in this same text) setting one more field, which it
// does not set yet, to `value` (JSON text).
inline std::string WithField(const std::string& text, const ComponentSpot& c, const std::string& field,
                             const std::string& value) {
  const std::string member = "\"" + field + "\": " + value;
  if (c.fieldsOpen == std::string::npos)
    return text.substr(0, c.open) + "\"fields\": {" + member + "}, " + text.substr(c.open);
  const bool empty = c.fields.empty();
  return text.substr(0, c.fieldsOpen) + member + (empty ? "" : ", ") + text.substr(c.fieldsOpen);
}

}  // namespace scenefixtures
