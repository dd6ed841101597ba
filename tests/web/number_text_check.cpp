// The number-text helper as the browser build has it (its portable form, over emscripten's
// printf and strtod): the same text as the desktop's std::to_chars for a fixed sequence of
// doubles and floats, each read back to the same bits. Run by node from scripts/web test and
// scripts/test; the desktop's unit test (tests/platform/core) holds std::to_chars to the same hash.
#include <cstdio>

#include "number_text_sequence.h"
#include "platform/core/number_text.h"

int main() {
  const number_text_sequence::Result r = number_text_sequence::Run();
  std::printf("number text: %d values, %d read back otherwise, hash %016llx (want %016llx), %s\n", r.count,
              r.mismatches, static_cast<unsigned long long>(r.hash),
              static_cast<unsigned long long>(number_text_sequence::kHash),
              rt::number_text::UsesStandardLibrary() ? "standard library" : "portable form");
  return r.mismatches == 0 && r.hash == number_text_sequence::kHash ? 0 : 1;
}
