/*
 * Keeps the plain text and its links. Every setter calls restyle, which restyles the whole label
 * from the plain text and then lays the link look over each link range.
 */
#include "platform/ui/AttributedLabel.h"

#include <algorithm>

#include "platform/ui/Utf8.h"

namespace mirevo::ui {

void AttributedLabel::setText(std::string text) {
  plain_ = std::move(text);
  links_.clear();
  restyle();
}

void AttributedLabel::addLinkToURL(const std::string& url, Range range) {
  const size_t length = utf8::length(plain_);
  // Ranges count characters, not bytes. With 5 characters, {3, 10} is cut to {3, 2}, and a
  // location of 5 is dropped.
  if (range.location >= length) return;
  range.length = std::min(range.length, length - range.location);
  if (range.length == 0) return;
  links_.push_back({range, url});
  restyle();
}

void AttributedLabel::setLinkAttributes(TextAttributes attributes) {
  linkAttributes_ = std::move(attributes);
  restyle();
}

void AttributedLabel::setActiveLinkAttributes(TextAttributes attributes) {
  activeLinkAttributes_ = std::move(attributes);
  restyle();
}

void AttributedLabel::setLinkActive(bool active) {
  linkActive_ = active;
  restyle();
}

void AttributedLabel::restyle() {
  AttributedString styled = inheritingAttributes(plain_);
  const TextAttributes look =
      linkActive_ ? linkAttributes_.mergedWith(activeLinkAttributes_) : linkAttributes_;
  for (const auto& link : links_) styled.addAttributes(link.range, look);
  setAttributedText(std::move(styled));
}

void AttributedLabel::describeState(std::vector<std::string>& out) const {
  Label::describeState(out);
  for (const auto& link : links_) {
    out.push_back("link \"" + utf8::substr(plain_, link.range.location, link.range.length) + "\"");
  }
}

}  // namespace mirevo::ui
