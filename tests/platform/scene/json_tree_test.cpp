// The JSON trees: the packed document reads every text as the plain tree does, refuses what it
// refuses with the same message, stays small for the densest texts, and files over the size
// limit are refused unread.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/scene/json_tree.h"

namespace {

namespace sj = rt::scenejson;

// Compares a document's node with the plain tree's value, member by member.
void ExpectSame(const sj::Node& n, const sj::Value& v, const std::string& at) {
  // ASSERT_ returns from this call only, so a type mismatch skips the rest of this node and its
  // members, while the caller's loop goes on to the siblings.
  ASSERT_EQ(n.type(), v.type) << at;
  EXPECT_EQ(n.boolean(), v.boolean) << at;
  EXPECT_EQ(n.integer(), v.integer) << at;
  EXPECT_EQ(n.unsignedValue(), v.unsignedValue) << at;
  EXPECT_EQ(n.number(), v.number) << at;
  EXPECT_EQ(n.text(), v.text) << at;
  EXPECT_EQ(n.duplicateKey(), v.duplicateKey) << at;
  // The sizes must agree before the loop starts, because it indexes the document's node with the
  // plain tree's bounds.
  ASSERT_EQ(n.size(), v.size()) << at;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v.IsObject()) {
      EXPECT_EQ(n.key(i), v.keys[i]) << at;
      auto found = n.Find(v.keys[i]);
      ASSERT_TRUE(found) << at;
      // The plain Find gives a pointer into items, so subtracting items.data() turns it into a
      // position. Comparing index() there proves that both trees choose the same member, which
      // matters when a key is repeated and more than one answer would be possible.
      EXPECT_EQ(found->index(), n[static_cast<std::size_t>(v.Find(v.keys[i]) - v.items.data())].index()) << at;
    }
    ExpectSame(n[i], v[i], at + "/" + std::to_string(i));
  }
}

// Writes the keys in falling order with rising values: for n = 40 the text runs from "k40":0 to
// "k1":39. With repeatOne, k7 and k3 come a second time at the end, so lookups in a larger object
// meet duplicates too; n must be at least 7 for both to be repeats.
std::string ManyKeys(int n, bool repeatOne) {
  std::string s = "{";
  for (int i = 0; i < n; ++i)
    s += (i ? "," : "") + std::string("\"k") + std::to_string(n - i) + "\":" + std::to_string(i);
  if (repeatOne) s += ",\"k7\":true,\"k3\":false";
  return s + "}";
}

TEST(JsonDocument, ReadsEveryTextAsThePlainTreeDoes) {
  // The numbers include both ends of the signed 64-bit range, the largest unsigned value and
  // negative zero. The last text puts brackets, commas and escaped quotes inside strings, where
  // they must not count as structure.
  const std::vector<std::string> texts = {
      "0",
      "-7",
      "18446744073709551615",
      "9223372036854775807",
      "-9223372036854775808",
      "2.50",
      "1e300",
      "-0.0",
      "true",
      "null",
      R"("")",
      R"("a\"b\\c\u00e9\n")",
      "[]",
      "{}",
      "[[], {}, [[]], [{}]]",
      R"({"objects": [{"name": "A", "children": [{"name": "B", "position": [1, 2.5, -3]}]}], "x": null})",
      R"({"a": 1, "b": 2, "a": 3})",
      ManyKeys(40, false),
      ManyKeys(40, true),
      R"([{"k": [1, {"k": ["x", [true, false, null]]}]}, "s", 3])",
      " \t\r\n [ 1 , [ 2 ] ] \n",
      R"(["[", "]", "{", ",", "\"", "\\"])"};
  for (const std::string& t : texts) {
    sj::Value v;
    sj::Document d;
    ASSERT_TRUE(sj::Parse(t, v, 64).ok) << t;
    sj::ParseResult r = sj::Parse(t, d, 64);
    ASSERT_TRUE(r.ok) << t << ": " << r.error;
    ExpectSame(d.root(), v, t.substr(0, 60));
  }
}

TEST(JsonDocument, RefusesWhatThePlainTreeRefusesWithTheSameMessage) {
  // Most of these are malformed, but the four-deep [[[[1]]]] and the 70 nested brackets are
  // well-formed JSON, refused only because the test parses with a depth limit of 3.
  const std::vector<std::string> texts = {"",
                                          "[",
                                          "]",
                                          "[1,]",
                                          "[1 2]",
                                          "{\"a\"}",
                                          "{\"a\":1,}",
                                          "[1]]",
                                          "[1] 2",
                                          "{\"a\":[}",
                                          "\"abc",
                                          "[\"a\\\"]",
                                          "[[[[1]]]]",
                                          std::string(70, '[') + std::string(70, ']'),
                                          "[1,[2,[3,{\"k\":[4,]}]]]",
                                          "nul",
                                          "[,1]",
                                          "{,}"};
  for (const std::string& t : texts) {
    sj::Value v;
    sj::Document d;
    sj::ParseResult a = sj::Parse(t, v, 3);
    sj::ParseResult b = sj::Parse(t, d, 3);
    EXPECT_FALSE(b.ok) << t;
    // Since b.ok was just required to be false, equality here also shows that the plain tree
    // refuses the text.
    EXPECT_EQ(b.ok, a.ok) << t;
    EXPECT_EQ(b.error, a.error) << t;
    EXPECT_EQ(b.errorByte, a.errorByte) << t;
    EXPECT_TRUE(d.empty()) << t;  // nothing half-read is kept
  }
}

// The densest texts for their size: one-digit numbers, empty containers, one-letter keys,
// tiny strings and deep nesting. Each stays within a few bytes of the document per byte of text.
TEST(JsonDocument, HoldsAFewBytesPerByteOfText) {
  // Joins n copies of the item with commas between the brackets: repeat("[", "0", "]", 3) gives
  // [0,0,0].
  auto repeat = [](const std::string& open, const std::string& item, const std::string& close, int n) {
    std::string s = open;
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + item;
    return s + close;
  };
  std::string deep;
  for (int i = 0; i < 500; ++i) deep += "[";
  deep += std::string(500, ']');
  std::string keys = "{";
  for (int i = 0; i < 100000; ++i) keys += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
  keys += "}";
  const std::vector<std::string> texts = {repeat("[", "0", "]", 200000),
                                          repeat("[", "[]", "]", 200000),
                                          repeat("[", "{}", "]", 200000),
                                          repeat("[", "\"\"", "]", 200000),
                                          repeat("[", "1.5", "]", 200000),
                                          keys,
                                          deep};
  for (const std::string& t : texts) {
    sj::Document d;
    // The depth limit of 600 is there for the last text, which nests 500 arrays.
    ASSERT_TRUE(sj::Parse(t, d, 600).ok) << t.substr(0, 40);
    // For the list of zeros the text is 400001 bytes, so the document may take at most 4000010,
    // about 20 bytes for each element.
    EXPECT_LE(d.memoryBytes(), 10 * t.size()) << t.substr(0, 40);
  }
}

TEST(JsonFiles, TextsAndFilesOverTheLimitAreRefusedUnread) {
  // A zero followed by spaces is valid JSON, so the one byte over the limit is the only reason to
  // refuse it.
  std::string big(sj::kMaxFileBytes + 1, ' ');
  big[0] = '0';
  sj::Value v;
  sj::Document d;
  for (const sj::ParseResult& r : {sj::Parse(big, v, 8), sj::Parse(big, d, 8)}) {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "text of 16777217 bytes is larger than the limit of 16777216 bytes (16 MB)");
  }
  std::string dir = (std::filesystem::temp_directory_path() / "dino-json-XXXXXX").string();
  // mkdtemp replaces the X letters in place, so dir holds the real folder name from here on.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/bank.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before ReadFile opens it.
  std::ofstream(path) << "{\"clips\": [1, 2, 3]}";
  std::string text, error;
  EXPECT_TRUE(sj::ReadFile(path, text, &error));
  EXPECT_EQ(text, "{\"clips\": [1, 2, 3]}");
  // The last argument lowers the limit to 10 for this call; the file is 20 bytes.
  EXPECT_FALSE(sj::ReadFile(path, text, &error, 10));
  EXPECT_EQ(error, path + ": the file is 20 bytes, larger than the limit of 10 bytes");
  EXPECT_FALSE(sj::ReadFile(dir + "/gone.json", text, &error));
  EXPECT_EQ(error, dir + "/gone.json: cannot read the file");
  std::filesystem::remove_all(dir);
}

}  // namespace
