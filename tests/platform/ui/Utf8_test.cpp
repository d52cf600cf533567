#include "platform/ui/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace mirevo::ui {
namespace {

struct PrintableCase {
  const char* what;
  std::string text;
  std::string shown;
};

// What a terminal would obey comes out as an escape a person can read; what
// it only shows stays as it is.
TEST(Utf8Printable, EscapesWhatWouldDriveOrReorderTheTerminal) {
  const PrintableCase cases[] = {
      {"plain text and Chinese", "确认支付 ok", "确认支付 ok"},
      {"line ends and tabs", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {"an escape sequence and a bell", "\x1B[2J\x07", "\\x1B[2J\\x07"},
      {"delete", "\x7F", "\\x7F"},
      {"the C1 controls", "\xC2\x80\xC2\x9B" "31m\xC2\x9F", "\\u0080\\u009B31m\\u009F"},
      {"the first letter after the C1 controls", "\xC2\xA0", "\xC2\xA0"},
      {"embeddings and overrides", "\xE2\x80\xAA" "a\xE2\x80\xAE" "b", "\\u202Aa\\u202Eb"},
      {"isolates", "\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069"},
      {"the neighbours of the bidirectional controls", "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA",
       "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"},
      {"bytes that are not UTF-8", "\xFF\xC0\x9B", "\\xFF\\xC0\\x9B"},
      {"a four-byte character", "\xF0\x9F\x8C\xB8", "\xF0\x9F\x8C\xB8"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8::printable(c.text), c.shown) << c.what;
}

}  // namespace
}  // namespace mirevo::ui
