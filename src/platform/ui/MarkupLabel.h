#pragma once

#include <string>
#include <string_view>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Label.h"

namespace mirevo::ui {

// The attributed text of a little markup as servers write it into names:
// <b>, <u>, <s>/<strike>/<del>, <font color="#rrggbb" size="n">, <br>, and
// the entities &lt; &gt; &amp; &quot; &apos; &nbsp; &#n; &#xh;. Other tags
// are dropped with their brackets, a closing tag ends the nearest open tag
// of its name (and every tag opened inside it), and a "<" or "&" that starts
// no tag or entity stays as text. `base` lies under the whole text.
AttributedString attributedStringFromMarkup(std::string_view markup, const TextAttributes& base = {});

// A label that shows markup as styled runs over its own font and colour
// (set them before the markup); its plain text, and so the dump, is the
// text without the markup.
class MarkupLabel : public Label {
 public:
  using Label::Label;

  const std::string& markup() const { return markup_; }
  void setMarkup(std::string markup);

 private:
  std::string markup_;
};

}  // namespace mirevo::ui
