#include "platform/ui/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
      {"the neighbours of the bidirectional controls", "\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA",
       "\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"},
      // Invisible format characters, with which a text could hide what it
      // holds ("unknown command help" for a line that is not "help").
      {"zero-width spaces, joiners and marks", "a\u200Bb\u200Cc\u200Dd\u200Ee\u200Ff",
       "a\\u200Bb\\u200Cc\\u200Dd\\u200Ee\\u200Ff"},
      {"line and paragraph separators", "a\u2028b\u2029c", "a\\u2028b\\u2029c"},
      {"the word joiner and the invisible operators", "\u2060\u2061\u2062\u2063\u2064",
       "\\u2060\\u2061\\u2062\\u2063\\u2064"},
      {"a byte-order mark", "\uFEFFhelp", "\\uFEFFhelp"},
      {"the neighbours of the invisible characters", "\u200A\u2010\u205F\u2065\uFEFC\uFF01",
       "\u200A\u2010\u205F\u2065\uFEFC\uFF01"},
      {"bytes that are not UTF-8", "\xFF\xC0\x9B", "\\xFF\\xC0\\x9B"},
      {"a four-byte character", "\xF0\x9F\x8C\xB8", "\xF0\x9F\x8C\xB8"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8::printable(c.text), c.shown) << c.what;
}

// A zero-width joiner that joins two pictographs (each with the variation
// selector or skin tone a keyboard enters after it) is part of an emoji the
// terminal draws as one; anywhere else it is invisible, and escaped.
TEST(Utf8Printable, KeepsAJoinerOnlyInsideAnEmojiSequence) {
  const PrintableCase cases[] = {
      {"a family", "\U0001F468\u200D\U0001F469\u200D\U0001F467", "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
      {"after a skin tone", "\U0001F469\U0001F3FD\u200D\U0001F4BB", "\U0001F469\U0001F3FD\u200D\U0001F4BB"},
      {"after a variation selector, to a symbol of the older blocks", "\u2764\uFE0F\u200D\U0001F525 \U0001F3F4\u200D\u2620\uFE0F",
       "\u2764\uFE0F\u200D\U0001F525 \U0001F3F4\u200D\u2620\uFE0F"},
      {"between letters", "a\u200Db", "a\\u200Db"},
      {"between Chinese characters", "确\u200D认", "确\\u200D认"},
      {"from a letter to a pictograph", "a\u200D\U0001F469", "a\\u200D\U0001F469"},
      {"from a pictograph to a letter", "\U0001F469\u200Db", "\U0001F469\\u200Db"},
      {"at the start and the end", "\u200D\U0001F469\u200D", "\\u200D\U0001F469\\u200D"},
      {"two in a row", "\U0001F468\u200D\u200D\U0001F469", "\U0001F468\\u200D\\u200D\U0001F469"},
      {"after a variation selector of a letter", "a\uFE0F\u200D\U0001F469", "a\uFE0F\\u200D\U0001F469"},
      {"from a regional indicator", "\U0001F1E8\u200D\U0001F469", "\U0001F1E8\\u200D\U0001F469"},
      {"after a byte that is not UTF-8", "\xF0\x9F\x91\u200D\U0001F469", "\\xF0\\x9F\\x91\\u200D\U0001F469"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8::printable(c.text), c.shown) << c.what;
}

// Texts whose characters are of every length, and bytes that do not form
// UTF-8 (a lone continuation byte, a run of them longer than any sequence,
// a sequence cut short, a lead at the very end), each counting as one.
const std::string kEditedTexts[] = {
    "",
    "a",
    "苹果a7鲜",
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9x",
    "a\x80\x80\x80\x80\x80\x80" "b",
    "\xE6\x9E" "a\xF0\x9F\x91" "\xE6",
    "\x80\x80\xE6\x9E\x9C\x80\x80\x80\x80\xF0",
    "\xC3\xA9\xFF\xF0\x9F\x91\xA8\x80",
};

// Found from either end, a place in the text is where counting from its
// start puts it.
TEST(Utf8Offsets, FromEitherEndLandWhereCountingFromTheStartDoes) {
  for (const auto& text : kEditedTexts) {
    const size_t length = utf8::length(text);
    for (size_t k = 0; k <= length + 1; ++k) {
      const size_t fromStart = utf8::offsetAfter(text, 0, std::min(k, length));
      EXPECT_EQ(utf8::offsetBefore(text, text.size(), length - std::min(k, length)), fromStart)
          << utf8::printable(text) << " at " << k;
      EXPECT_EQ(utf8::offsetAfter(text, 0, k), fromStart) << utf8::printable(text) << " at " << k;
    }
  }
}

// Whatever is replaced, by whatever, the count kept is the count of the new
// text: a sequence cut short that the replacement completes, or that a
// deletion joins to its continuation bytes, counts as one character.
TEST(Utf8Offsets, ReplacingBytesKeepsTheCountOfTheNewText) {
  const std::string replacements[] = {"", "x", "果", "\x9E\x9C", "\xE6", "\xF0", "\xF0\x9F", "\x80\x80\x80\x80\x80z\xE6"};
  for (const auto& text : kEditedTexts) {
    const size_t length = utf8::length(text);
    for (size_t from = 0; from <= length; ++from) {
      for (size_t to = from; to <= length; ++to) {
        for (const auto& replacement : replacements) {
          const size_t begin = utf8::offsetAfter(text, 0, from);
          const size_t end = utf8::offsetAfter(text, 0, to);
          std::string edited = text;
          const size_t counted = utf8::replaceBytes(edited, length, begin, end, replacement);
          EXPECT_EQ(edited, text.substr(0, begin) + replacement + text.substr(end));
          EXPECT_EQ(counted, utf8::length(edited)) << utf8::printable(text) << " [" << from << ", " << to
                                                   << ") by " << utf8::printable(replacement);
        }
      }
    }
  }
}

// Key by key from any place, as `type` takes them, the keys are those of
// the whole text.
TEST(Utf8Offsets, KeysTakenOneAtATimeAreTheTextsKeys) {
  const std::string text = "辣🌶️e\u0301👨‍👩‍👧🇨🇳1️⃣\xE6\x9E" "a";
  std::vector<std::string> taken;
  for (size_t offset = 0; offset < text.size();) taken.push_back(utf8::nextKey(text, offset));
  EXPECT_EQ(taken, utf8::keys(text));
  EXPECT_EQ(taken.size(), 9u);
}

}  // namespace
}  // namespace mirevo::ui
