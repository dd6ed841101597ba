// The log's capture: a session that writes lines for hours keeps only its latest, in order.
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

}  // namespace
