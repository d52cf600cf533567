#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Label.h"

namespace mirevo::ui {

// A label whose text can carry links: character ranges marked with an
// address (a telephone number, a web page), drawn with the link
// attributes, and with the active-link attributes while pressed. The
// label opens nothing itself; its owner decides what a tap does. The dump
// marks each link with its text.
class AttributedLabel : public Label {
 public:
  struct Link {
    Range range;
    std::string url;
  };

  using Label::Label;

  // Replaces the text and drops every link.
  void setText(std::string text);
  // Marks `range` (in characters) as a link to `url`; a range outside the
  // text is cut to it, an empty one is ignored.
  void addLinkToURL(const std::string& url, Range range);
  void addLinkToPhoneNumber(const std::string& number, Range range) {
    addLinkToURL("tel:" + number, range);
  }
  const std::vector<Link>& links() const { return links_; }

  const TextAttributes& linkAttributes() const { return linkAttributes_; }
  void setLinkAttributes(TextAttributes attributes);
  const TextAttributes& activeLinkAttributes() const { return activeLinkAttributes_; }
  void setActiveLinkAttributes(TextAttributes attributes);

  // Pressed: the links show the active-link attributes.
  bool isLinkActive() const { return linkActive_; }
  void setLinkActive(bool active);

  void describeState(std::vector<std::string>& out) const override;

 private:
  void restyle();

  std::string plain_;
  std::vector<Link> links_;
  // Links are underlined in blue unless told otherwise.
  TextAttributes linkAttributes_ = defaultLinkAttributes();
  static TextAttributes defaultLinkAttributes() {
    TextAttributes look;
    look.foregroundColor = Color::rgba(0, 0, 1);
    look.underlineStyle = 1;
    return look;
  }
  TextAttributes activeLinkAttributes_;
  bool linkActive_ = false;
};

}  // namespace mirevo::ui
