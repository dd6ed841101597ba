// Values an old, damaged or hand-edited save may hold, for the tests that set every key a screen
// reads or writes to each of them in turn (the hunt's and the menus'): each key missing, at the
// int's ends, holding text where an int belongs (a word, empty, not UTF-8, a date in another
// culture), an int where text belongs, and the device clock set back a year.
#pragma once
#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace badvalues {

struct BadValue {
  const char* what;
  std::optional<int> number;        // stored as an int, where a string key holds text too
  std::optional<std::string> text;  // stored as a string, where an int key holds a number too
  bool clockBack = false;           // the device clock a year behind
};

// What every key is set to: missing when neither number nor text is given.
inline const BadValue kBadValues[] = {
    {"missing", {}, {}},
    {"zero", 0, {}},
    {"minus one", -1, {}},
    {"the int's least", INT_MIN, {}},
    {"the int's greatest", INT_MAX, {}},
    {"a word", {}, "ten"},
    {"an empty string", {}, ""},
    {"bytes that are not UTF-8", {}, "\xff\xfe\xc3("},
    {"a date in another culture", {}, "24.12.2026 07:10:33"},
    {"a date in Arabic-Indic digits",
     {},
     "\xd9\xa2\xd9\xa4/\xd9\xa1\xd9\xa2/\xd9\xa2\xd9\xa0\xd9\xa2\xd9\xa6 "
     "\xd9\xa0\xd9\xa8:\xd9\xa0\xd9\xa0:\xd9\xa0\xd9\xa0"},
    {"the clock a year back", {}, {}, true},
};

inline constexpr int kYearInSeconds = 365 * 24 * 3600;

inline std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Script lines that store the value under every key (none when it is "missing").
inline std::string SetKeys(const std::vector<std::string>& keys, const BadValue& v) {
  std::string out;
  for (const std::string& key : keys) {
    if (v.number) out += "pref set-int " + key + " " + std::to_string(*v.number) + "\n";
    else if (v.text) out += "pref set-string " + key + " " + Quoted(*v.text) + "\n";
  }
  return out;
}

// Script lines that check a key still holds the value, of the same type (or is still missing).
inline std::string ExpectKept(const std::string& key, const BadValue& v) {
  if (v.number) return "expect pref-int " + key + " == " + std::to_string(*v.number) + "\n";
  if (v.text) return "expect pref-string " + key + " == " + Quoted(*v.text) + "\n";
  return "expect pref-exists " + key + " == false\n";
}

}  // namespace badvalues
