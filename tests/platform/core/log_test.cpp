// The log's capture: a session that writes lines for hours keeps only its latest, in order; what
// it prints has no control bytes.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"

namespace {

TEST(LogCapture, ALongSessionKeepsItsLatestLinesInOrderAndNoMore) {
  rt::Log::SetEcho(false);
  rt::Log::Clear();
  constexpr std::size_t kLimit = rt::Log::kCaptureLimit;
  // Three captures' worth and a few: what hours of hunts write.
  const std::size_t written = 3 * kLimit + 7;
  for (std::size_t i = 0; i < written; ++i) rt::Log::Info("line " + std::to_string(i));
  const auto& lines = rt::Log::Lines();
  ASSERT_LE(lines.size(), kLimit);
  ASSERT_GE(lines.size(), kLimit / 2);
  // The newest lines, none missing between them.
  const std::size_t first = written - lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], "line " + std::to_string(first + i));
  EXPECT_EQ(rt::Log::Count("line " + std::to_string(written - 1)), 1);
  EXPECT_EQ(rt::Log::Count("line 0"), 0);
  rt::Log::Clear();
  EXPECT_TRUE(rt::Log::Lines().empty());
}

TEST(LogPrintable, ControlBytesBecomeEscapesAndTextStays) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain text, caf\xc3\xa9", "plain text, caf\xc3\xa9"},
      {"\x1b[31mred\x07", "\\x1b[31mred\\x07"},
      {"cr\rdel\x7f", "cr\\x0ddel\\x7f"},
      {"two\nlines\tand a tab", "two\nlines\tand a tab"},
      {"csi \xc2\x9b"
       "2J, no-break \xc2\xa0",
       "csi \\xc2\\x9b"
       "2J, no-break \xc2\xa0"},
      {std::string("nul \0 byte", 10), "nul \\x00 byte"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::Printable(c.in), c.out);
  // The capture keeps the line as written; what is echoed or handed to a sink is printable.
  std::string sunk;
  rt::Log::SetEcho(false);
  rt::Log::SetSink([&sunk](rt::LogLevel, std::string_view line) { sunk = line; });
  rt::Log::Info("scene \x1b]0;title\x07");
  rt::Log::SetSink(nullptr);
  EXPECT_EQ(rt::Log::Lines().back(), "scene \x1b]0;title\x07");
  EXPECT_EQ(sunk, "scene \\x1b]0;title\\x07");
}

}  // namespace
