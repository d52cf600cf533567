/*
 * Static helpers for paths, device and version texts, text measuring, emoji detection, and plain
 * labels and buttons. Emoji detection runs in three steps: the UTF-8 text becomes UTF-16 units,
 * composedSequences splits those units into composed character sequences using codePointAt and
 * extendsSequence, and isEmojiSequence judges each sequence by its first one or two units. The
 * other members pass straight through to platform services and share no state.
 */
#include "Common/CommonFunction.h"

#include <cstdio>
#include <vector>

#include "Common/codec/Utf8.h"
#include "platform/sys/AppPaths.h"
#include "platform/sys/Bundle.h"
#include "platform/sys/DeviceInfo.h"
#include "platform/ui/TextMetrics.h"

namespace mirevo {
namespace {

// Shortest text of a point size, as the platform writes numbers in sizes.
std::string number(double value) {
  char text[32];
  // %g keeps at most six significant digits and drops trailing zeros, so 320.0 becomes "320" and
  // 375.5 stays "375.5".
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Stores in `length` how many units the code point took. A high surrogate followed by a low one
// gives 2; anything else, a lone surrogate included, gives 1 and its own value. For example 0xD83D
// 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
char32_t codePointAt(const std::u16string& units, size_t at, size_t& length) {
  const char16_t h = units[at];
  if (h >= 0xD800 && h <= 0xDBFF && at + 1 < units.size() && units[at + 1] >= 0xDC00 &&
      units[at + 1] <= 0xDFFF) {
    length = 2;
    return 0x10000 + (static_cast<char32_t>(h - 0xD800) << 10) + (units[at + 1] - 0xDC00);
  }
  length = 1;
  return h;
}

// Code points that the platform keeps in one composed character sequence
// with what precedes them: combining marks, variation selectors, the keycap,
// skin-tone modifiers and emoji tags.
bool extendsSequence(char32_t cp) {
  return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
         (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
         (cp >= 0x3099 && cp <= 0x309A) || (cp >= 0xFE00 && cp <= 0xFE0F) ||
         (cp >= 0xFE20 && cp <= 0xFE2F) || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
         (cp >= 0xE0020 && cp <= 0xE007F) || (cp >= 0xE0100 && cp <= 0xE01EF);
}

bool isRegionalIndicator(char32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }

// Splits UTF-16 units into composed character sequences (start, length).
std::vector<std::pair<size_t, size_t>> composedSequences(const std::u16string& units) {
  std::vector<std::pair<size_t, size_t>> sequences;
  size_t at = 0;
  // Each sequence starts at one code point and then swallows following extenders, a joiner
  // together with whatever follows it, and one more regional indicator if it began with one. So
  // two indicators form one sequence and a third starts a new one.
  while (at < units.size()) {
    const size_t start = at;
    size_t length;
    const char32_t first = codePointAt(units, at, length);
    at += length;
    bool pairedFlag = false;
    while (at < units.size()) {
      const char32_t next = codePointAt(units, at, length);
      if (extendsSequence(next)) {
        at += length;
      } else if (next == 0x200D) {  // zero-width joiner: joins the next one too
        at += length;
        if (at < units.size()) {
          // The joined code point is taken whatever it is; only its length is needed, so the
          // decoded value is dropped.
          codePointAt(units, at, length);
          at += length;
        }
      } else if (isRegionalIndicator(first) && isRegionalIndicator(next) && !pairedFlag) {
        pairedFlag = true;
        at += length;
      } else {
        break;
      }
    }
    // Lengths are in UTF-16 units and always at least 1, so the outer loop always advances.
    sequences.emplace_back(start, at - start);
  }
  return sequences;
}

// Judges a sequence by its first unit, and sometimes its second. A surrogate pair is judged by its
// code point's range. Any other sequence of two or more units is judged only by whether its second
// unit is 0x20E3 or 0xFE0F. Single units go through the range and list tests below. A lone high
// surrogate (count 1) falls through and matches none of those tests, so it gives false.
bool isEmojiSequence(const char16_t* units, size_t count) {
  const char16_t h = units[0];
  // Tested first, so these units are refused even though they lie inside the 0x2100–0x27FF range
  // tested below.
  if (h >= 0x278B && h <= 0x2792) return false;
  if (h >= 0xD800 && h <= 0xDBFF && count >= 2) {
    const char16_t l = units[1];
    const long cp = (static_cast<long>(h) - 0xD800) * 0x400 + (static_cast<long>(l) - 0xDC00) + 0x10000;
    return cp >= 0x1D000 && cp <= 0x1F77F;
  }
  if (count >= 2) {
    const char16_t l = units[1];
    return l == 0x20E3 || l == 0xFE0F;
  }
  // Only single units reach this point; every unit in this range counts except 0x263B.
  if (h >= 0x2100 && h <= 0x27FF) return h != 0x263B;
  if ((h >= 0x2B05 && h <= 0x2B07) || (h >= 0x2934 && h <= 0x2935) || (h >= 0x3297 && h <= 0x3299)) {
    return true;
  }
  switch (h) {
    case 0x00A9:
    case 0x00AE:
    case 0x303D:
    case 0x3030:
    case 0x2B55:
    case 0x2B1C:
    case 0x2B1B:
    case 0x2B50: return true;
    default: return false;
  }
}

}  // namespace

std::filesystem::path CommonFunction::documentPath(std::string_view name) {
  // `name` is appended with std::filesystem's operator/, so an absolute name replaces the
  // Documents folder rather than extending it.
  return sys::AppPaths::documentsDirectory() / std::filesystem::path(name);
}

std::string CommonFunction::clientVersion() { return sys::Bundle::mainBundle().version(); }

std::string CommonFunction::osVersion() { return sys::DeviceInfo::current().systemVersion(); }

std::string CommonFunction::curScreenSize() {
  const auto screen = sys::DeviceInfo::current().screen();
  // For a 375 by 667 point screen this gives "{375, 667}".
  return "{" + number(screen.width) + ", " + number(screen.height) + "}";
}

std::string CommonFunction::appPartner() { return "test"; }

ui::Size CommonFunction::getStringSize(std::string_view text, double strWidth, const ui::Font& fontSize) {
  return ui::TextMetrics::boundingSize(text, fontSize, ui::Size{strWidth, 2000}, ui::LineBreakMode::WordWrap);
}

bool CommonFunction::isContainsEmoji(std::string_view text) {
  const std::u16string units = codec::utf16Units(text);
  // Stops at the first emoji sequence; an empty text has no sequences and gives false.
  for (const auto& [start, length] : composedSequences(units)) {
    if (isEmojiSequence(units.data() + start, length)) return true;
  }
  return false;
}

std::shared_ptr<ui::Label> CommonFunction::labelWithFrame(const ui::Rect& frame, const std::string& title) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setBackgroundColor(ui::Color::clearColor());
  label->setFont(ui::Font::systemFont(14));
  label->setTextColor(ui::Color::redColor());
  label->setText(title);
  return label;
}

std::shared_ptr<ui::Button> CommonFunction::buttonWithFrame(const ui::Rect& frame, const std::string& normalPic,
                                                            const std::string& highlightPic,
                                                            const std::string& selectedPic) {
  auto button = std::make_shared<ui::Button>(frame);
  button->setBackgroundColor(ui::Color::clearColor());
  button->setBackgroundImage(ui::Image::named(normalPic), ui::kControlStateNormal);
  button->setBackgroundImage(ui::Image::named(highlightPic), ui::kControlStateHighlighted);
  button->setBackgroundImage(ui::Image::named(selectedPic), ui::kControlStateSelected);
  return button;
}

}  // namespace mirevo
