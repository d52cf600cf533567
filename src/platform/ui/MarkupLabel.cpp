/*
 * Turns a small HTML-like markup into an attributed string and shows it in a label. The scanner in
 * attributedStringFromMarkup walks the markup byte by byte, handing entities and plain bytes to
 * MarkupRuns::append and recognised tags to MarkupRuns::apply. MarkupRuns keeps a stack of open
 * tags, each holding the full style in force inside it, and coalesces text into segments of one
 * style. attributedStringFromMarkup then lays those segments over the base attributes.
 * MarkupLabel::setMarkup builds that base from the label's own font, colour and alignment at the
 * moment it is called.
 */
#include "platform/ui/MarkupLabel.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "platform/ui/Utf8.h"

namespace mirevo::ui {
namespace {

// ASCII-only lowering via tolower on each byte; multibyte UTF-8 bytes pass through unchanged.
std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Returns 0–15 for a hex digit of either case; callers that need decimal reject values above 9
// themselves.
std::optional<int> hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// "#rrggbb" or "#rgb"; anything else is no colour.
std::optional<Color> colorOf(std::string_view text) {
  // A leading '#' is required and stripped before the length check, so "#" alone gives nothing.
  if (text.empty() || text.front() != '#') return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 3) return std::nullopt;
  std::vector<int> digits;
  for (char c : text) {
    const auto digit = hexDigit(c);
    if (!digit) return std::nullopt;
    digits.push_back(*digit);
  }
  // Short form repeats each digit: "#f80" gives 15*17=255, 8*17=136, 0*17=0, the same as
  // "#ff8800".
  if (digits.size() == 3) {
    return Color::rgb255(digits[0] * 17, digits[1] * 17, digits[2] * 17);
  }
  return Color::rgb255(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]);
}

// The value of `name="…"`, `name='…'` or `name=…` inside a tag's text.
std::optional<std::string> attributeOf(std::string_view tag, std::string_view name) {
  // Matching runs on a lowered copy so "COLOR=" is found, but the value is cut from the original
  // text, keeping its case.
  const std::string lower = lowered(tag);
  size_t at = 0;
  while ((at = lower.find(name, at)) != std::string::npos) {
    // The name must follow whitespace, so a match at position 0 (the tag's own name) or inside a
    // longer word is skipped.
    const bool startsWord = at > 0 && std::isspace(static_cast<unsigned char>(lower[at - 1]));
    size_t cursor = at + name.size();
    while (cursor < tag.size() && tag[cursor] == ' ') ++cursor;
    // Only plain spaces are skipped around '='; a name not followed by '=' moves the search past
    // this occurrence.
    if (!startsWord || cursor >= tag.size() || tag[cursor] != '=') {
      at += name.size();
      continue;
    }
    ++cursor;
    while (cursor < tag.size() && tag[cursor] == ' ') ++cursor;
    // "name=" at the very end of the tag yields an empty string, not nothing.
    if (cursor >= tag.size()) return std::string();
    const char quote = tag[cursor];
    if (quote == '"' || quote == '\'') {
      const size_t end = tag.find(quote, cursor + 1);
      // An unclosed quote takes everything to the end of the tag: npos as a length means "the
      // rest".
      return std::string(tag.substr(cursor + 1, end == std::string_view::npos ? end : end - cursor - 1));
    }
    size_t end = cursor;
    while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '/') ++end;
    return std::string(tag.substr(cursor, end - cursor));
  }
  return std::nullopt;
}

std::optional<double> sizeOf(const std::optional<std::string>& text) {
  // Accepts one to four ASCII digits only, so values run from 1 to 9999; signs, decimals and "0"
  // give nothing.
  if (!text || text->empty() || text->size() > 4) return std::nullopt;
  if (!std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isdigit(c); })) return std::nullopt;
  const double size = std::stod(*text);
  return size > 0 ? std::optional<double>(size) : std::nullopt;
}

// What an opening tag adds to the text it encloses.
TextAttributes styleOf(const std::string& name, std::string_view tag, const TextAttributes& outer, double baseSize) {
  TextAttributes style;
  // The size a bold tag keeps comes from the enclosing font if one is set, else the label's base
  // size.
  const double size = outer.font ? outer.font->pointSize : baseSize;
  if (name == "b" || name == "strong") {
    style.font = Font::boldSystemFont(size);
  } else if (name == "u") {
    style.underlineStyle = 1;
  } else if (name == "s" || name == "strike" || name == "del") {
    style.strikethroughStyle = 1;
  } else if (name == "font") {
    // An unreadable colour leaves foregroundColor empty rather than falling back to black.
    if (const auto value = attributeOf(tag, "color")) style.foregroundColor = colorOf(*value);
    if (const auto points = sizeOf(attributeOf(tag, "size"))) {
      // A size change keeps the enclosing font face and replaces only its point size.
      Font font = outer.font.value_or(Font::systemFont(baseSize));
      style.font = font.withSize(*points);
    }
  }
  return style;
}

// The character an entity at the start of `text` stands for, and its
// length; nothing when `text` starts no entity.
std::optional<std::pair<std::string, size_t>> entityAt(std::string_view text) {
  // Every entity must close with ';' within the first ten bytes, which caps the name at nine
  // characters.
  const size_t end = text.find(';');
  if (end == std::string_view::npos || end > 10) return std::nullopt;
  const std::string name(text.substr(1, end - 1));
  static const std::pair<const char*, const char*> kNamed[] = {
      {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
  for (const auto& [entity, character] : kNamed) {
    if (name == entity) return std::make_pair(std::string(character), end + 1);
  }
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  // Digits after "#" or "#x"; at most seven hex or eight decimal digits fit, so the accumulated
  // code cannot overflow char32_t.
  const std::string digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return std::nullopt;
  char32_t code = 0;
  for (char c : digits) {
    const auto digit = hexDigit(c);
    // hexDigit accepts a–f, so decimal entities must reject digits above 9 here.
    if (!digit || (!hex && *digit > 9)) return std::nullopt;
    code = code * (hex ? 16 : 10) + static_cast<char32_t>(*digit);
  }
  // No NUL, no surrogate halves, nothing past the last code point.
  if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return std::nullopt;
  // Example: "&#x41;" has name "#x41", code 65, and consumes 6 bytes.
  return std::make_pair(utf8::encode(code), end + 1);
}

struct OpenTag {
  std::string name;
  // Already merged with every enclosing tag's style, so the top of the stack alone describes the
  // current text.
  TextAttributes style;  // the attributes in force inside it
};

struct Segment {
  std::string text;
  TextAttributes style;
};

// A well-formed tag at `at` ("<name …>" or "</name>", with no "<" before
// its ">"): its lowered name, its text between the brackets less the
// slash of a closing tag, and where it ends.
struct Tag {
  bool closing = false;
  std::string name;
  std::string_view text;
  size_t end = 0;
};

std::optional<Tag> tagAt(std::string_view markup, size_t at) {
  // A '<' before the '>' means this '<' is literal text and the later one may start the real tag.
  const size_t close = markup.find('>', at + 1);
  const size_t nextOpen = markup.find('<', at + 1);
  const bool closing = at + 1 < markup.size() && markup[at + 1] == '/';
  const size_t nameStart = at + (closing ? 2 : 1);
  // The name must start with a letter or '!'; "<!--" passes but yields an empty name, which apply
  // then drops.
  const bool named = nameStart < markup.size() &&
                     (std::isalpha(static_cast<unsigned char>(markup[nameStart])) || markup[nameStart] == '!');
  if (close == std::string_view::npos || close > nextOpen || !named) return std::nullopt;
  const std::string_view text = markup.substr(nameStart, close - nameStart);
  size_t nameEnd = 0;
  while (nameEnd < text.size() && std::isalnum(static_cast<unsigned char>(text[nameEnd]))) ++nameEnd;
  // The name is the leading alphanumeric run, lowered; text keeps the attributes for attributeOf.
  return Tag{closing, lowered(text.substr(0, nameEnd)), text, close + 1};
}

// The text of a markup in runs of one style each, as its tags open and
// close styles.
class MarkupRuns {
 public:
  // baseSize_ falls back to a default Font's size when the base has no font, so font tags always
  // have a size to work from.
  explicit MarkupRuns(const TextAttributes& base)
      : base_(base), baseSize_(base.font ? base.font->pointSize : Font().pointSize) {}

  void append(std::string_view text) {
    if (text.empty()) return;
    const TextAttributes style = current();
    // Adjacent text of equal style joins one segment; this also reunites multibyte characters
    // appended one byte at a time.
    if (!segments_.empty() && segments_.back().style == style) {
      segments_.back().text += text;
    } else {
      segments_.push_back({std::string(text), style});
    }
  }

  void apply(const Tag& tag) {
    if (tag.closing) {
      // Closes the innermost open tag of that name and any left open in it.
      const auto found =
          std::find_if(open_.rbegin(), open_.rend(), [&](const OpenTag& t) { return t.name == tag.name; });
      // Erasing from the match to the end also closes tags opened inside it; a closing tag with no
      // open match is ignored.
      if (found != open_.rend()) open_.erase(std::next(found).base(), open_.end());
    } else if (tag.name == "br") {
      append("\n");
    } else if (!tag.name.empty() && tag.text.back() != '/') {
      open_.push_back(
          {tag.name, current().mergedWith(styleOf(tag.name, tag.text, base_.mergedWith(current()), baseSize_))});
    }
  }

  AttributedString attributedString() const {
    std::string plain;
    for (const auto& segment : segments_) plain += segment.text;
    // base_ covers the whole text; segments whose style is empty add nothing over it.
    AttributedString out(plain, base_);
    size_t at = 0;
    for (const auto& segment : segments_) {
      // Ranges advance by utf8::length of each segment rather than by byte count.
      const size_t length = utf8::length(segment.text);
      if (segment.style != TextAttributes{}) out.addAttributes({at, length}, segment.style);
      at += length;
    }
    return out;
  }

 private:
  TextAttributes current() const { return open_.empty() ? TextAttributes{} : open_.back().style; }

  TextAttributes base_;
  double baseSize_;
  std::vector<OpenTag> open_;
  std::vector<Segment> segments_;
};

}  // namespace

AttributedString attributedStringFromMarkup(std::string_view markup, const TextAttributes& base) {
  MarkupRuns runs(base);
  size_t i = 0;
  while (i < markup.size()) {
    if (markup[i] == '&') {
      if (const auto entity = entityAt(markup.substr(i))) {
        runs.append(entity->first);
        i += entity->second;
        continue;
      }
    } else if (markup[i] == '<') {
      if (const auto tag = tagAt(markup, i)) {
        runs.apply(*tag);
        i = tag->end;
        continue;
      }
    }
    // A '&' or '<' that starts no entity or tag falls through here and is kept as a literal byte.
    runs.append(markup.substr(i, 1));
    ++i;
  }
  return runs.attributedString();
}

void MarkupLabel::setMarkup(std::string markup) {
  markup_ = std::move(markup);
  TextAttributes base;
  // The base is taken from the label now, so font or colour changes made after setMarkup do not
  // restyle the markup.
  base.font = font();
  base.foregroundColor = textColor();
  base.alignment = textAlignment();
  setAttributedText(attributedStringFromMarkup(markup_, base));
}

}  // namespace mirevo::ui
