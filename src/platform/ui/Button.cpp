/*
 * Implements a button whose title, title colour, image and background image are kept per control
 * state, in maps looked up with fallback to the selected and normal states. Each setter calls
 * stateChanged, which requests layout and display. layoutSubviews then lazily creates the title
 * label and image view and places them side by side with the rect helpers. Images can also be
 * loaded through the shared image cache, with per-state URLs and tickets so that stale or
 * abandoned loads are dropped.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mirevo::ui {
namespace {

// The system tint the platform gives system buttons.
const Color kSystemTint = Color::rgba(0, 122.0 / 255, 1, 1);

// The font a button's title starts with.
Font defaultTitleFont(ButtonType type) { return Font::systemFont(type == ButtonType::System ? 15 : 18); }

}  // namespace

Button::Button(ButtonType type) : type_(type) {}

Button::Button(const Rect& frame, ButtonType type) : Control(frame), type_(type) {}

std::shared_ptr<Button> Button::buttonWithType(ButtonType type) { return std::make_shared<Button>(type); }

Button::~Button() = default;

Button::StateImages::~StateImages() {
  // Cancels each load still pending when the images are destroyed.
  for (const auto& [state, ticket] : tickets) ImageCache::shared().cancel(ticket);
}

void Button::StateImages::stopLoading(unsigned state) {
  if (auto it = tickets.find(state); it != tickets.end()) {
    ImageCache::shared().cancel(it->second);
    tickets.erase(it);
  }
  // Dropping the URL makes a callback that still arrives fail its URL check in loadInto, so it is
  // ignored.
  urls.erase(state);
}

template <class V>
std::optional<V> Button::lookup(const std::map<unsigned, V>& m, unsigned state) {
  if (auto it = m.find(state); it != m.end()) return it->second;
  // Highlighted-and-selected falls back to selected, then to normal.
  if (state & kControlStateSelected) {
    if (auto it = m.find(kControlStateSelected); it != m.end()) return it->second;
  }
  if (auto it = m.find(kControlStateNormal); it != m.end()) return it->second;
  return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
  // No value erases the entry, so the state falls back through lookup again.
  if (title) titles_[state] = *title;
  else titles_.erase(state);
  stateChanged();
}
std::optional<std::string> Button::titleForState(unsigned state) const { return lookup(titles_, state); }

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
  if (color) titleColors_[state] = *color;
  else titleColors_.erase(state);
  stateChanged();
}
std::optional<Color> Button::titleColorForState(unsigned state) const { return lookup(titleColors_, state); }

void Button::setTitleShadowColor(std::optional<Color> color, unsigned state) {
  if (color) shadowColors_[state] = *color;
  else shadowColors_.erase(state);
  stateChanged();
}

void Button::setStateImage(StateImages& slot, std::optional<Image> image, unsigned state) {
  // An image set directly replaces any pending URL load for the state, so that load cannot
  // overwrite it later.
  slot.stopLoading(state);
  if (image) slot.images[state] = *image;
  else slot.images.erase(state);
  stateChanged();
}

void Button::setImage(std::optional<Image> image, unsigned state) { setStateImage(images_, std::move(image), state); }
std::optional<Image> Button::imageForState(unsigned state) const { return lookup(images_.images, state); }

void Button::setBackgroundImage(std::optional<Image> image, unsigned state) {
  setStateImage(backgrounds_, std::move(image), state);
}
std::optional<Image> Button::backgroundImageForState(unsigned state) const {
  return lookup(backgrounds_.images, state);
}

// `which` is a member pointer, so this one routine serves both images_ and backgrounds_.
void Button::loadInto(StateImages Button::*which, const std::string& url, unsigned state,
                      std::optional<Image> placeholder) {
  // setStateImage cancels the previous load for this state before the new URL is recorded.
  setStateImage(this->*which, std::move(placeholder), state);
  (this->*which).urls[state] = url;
  // Without a shared_ptr owner no weak reference can be made, so only the placeholder is shown.
  if (weak_from_this().expired()) return;
  std::weak_ptr<Button> weak = std::static_pointer_cast<Button>(shared_from_this());
  const auto ticket = ImageCache::shared().load(url, [weak, which, url, state](const std::optional<Image>& img) {
    auto self = weak.lock();
    if (!self) return;
    StateImages& slot = self.get()->*which;
    // A later call for the same state replaces the URL, so a result for the older URL is ignored.
    if (auto it = slot.urls.find(state); it == slot.urls.end() || it->second != url) return;
    slot.tickets.erase(state);
    // A failed load leaves the placeholder in place.
    if (img) {
      slot.images[state] = *img;
      self->stateChanged();
    }
  });
  if (ticket) (this->*which).tickets[state] = *ticket;
}

void Button::setImageWithURL(const std::string& url, unsigned state, std::optional<Image> placeholder) {
  loadInto(&Button::images_, url, state, std::move(placeholder));
}

void Button::setBackgroundImageWithURL(const std::string& url, unsigned state, std::optional<Image> placeholder) {
  loadInto(&Button::backgrounds_, url, state, std::move(placeholder));
}

std::string Button::currentTitle() const { return titleForState(state()).value_or(""); }

Color Button::currentTitleColor() const {
  if (auto c = titleColorForState(state())) return *c;
  // Without a per-state colour, system buttons use light grey when disabled and otherwise the tint
  // colour or the system tint; the other types use white.
  if (type_ == ButtonType::System) {
    if (!isEnabled()) return Color::lightGrayColor();
    return tintColor ? *tintColor : kSystemTint;
  }
  return Color::whiteColor();
}

std::optional<Image> Button::currentImage() const { return imageForState(state()); }
std::optional<Image> Button::currentBackgroundImage() const { return backgroundImageForState(state()); }

std::shared_ptr<Label> Button::titleLabel() {
  // Created on first use with the type's default font and middle truncation, then added as an
  // internal subview.
  if (!titleLabel_) {
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(defaultTitleFont(type_));
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateMiddle);
    addInternalSubview(titleLabel_);
    setNeedsLayout();
  }
  return titleLabel_;
}

std::shared_ptr<ImageView> Button::imageView() {
  if (!imageView_) {
    imageView_ = std::make_shared<ImageView>();
    addInternalSubview(imageView_);
    setNeedsLayout();
  }
  return imageView_;
}

void Button::setTitleEdgeInsets(EdgeInsets e) {
  titleInsets_ = e;
  setNeedsLayout();
}
void Button::setImageEdgeInsets(EdgeInsets e) {
  imageInsets_ = e;
  setNeedsLayout();
}
void Button::setContentEdgeInsets(EdgeInsets e) {
  contentInsets_ = e;
  setNeedsLayout();
}

void Button::stateChanged() {
  setNeedsLayout();
  setNeedsDisplay();
}

Size Button::titleSize() const {
  const std::string t = currentTitle();
  if (t.empty()) return {};
  // Uses the label's font once the label exists, otherwise the same default it would start with,
  // so sizes agree before and after it is made.
  const Font font = titleLabel_ ? titleLabel_->font() : defaultTitleFont(type_);
  const Size s = TextMetrics::size(t, font);
  // Rounds up to whole points, less 1e-9 so float noise just over an integer adds no point:
  // 20.0000000001 stays 20.
  return {std::ceil(s.width - 1e-9), std::ceil(s.height - 1e-9)};
}

Rect Button::contentRectForBounds(const Rect& b) const { return b.inset(contentInsets_); }

namespace {

// Places an element of size `s` in `content` by the alignments, then moves
// it by half of its insets' difference.
Rect place(Size s, const Rect& content, double x, ContentVerticalAlignment v, const EdgeInsets& e) {
  // Centred vertically unless aligned to top or bottom; the insets then shift the rect by half
  // their difference, e.g. left 10 and right 0 moves it 5 to the right.
  double y = content.minY() + (content.height() - s.height) / 2;
  if (v == ContentVerticalAlignment::Top) y = content.minY();
  if (v == ContentVerticalAlignment::Bottom) y = content.maxY() - s.height;
  return {x + (e.left - e.right) / 2, y + (e.top - e.bottom) / 2, s.width, s.height};
}

}  // namespace

Rect Button::imageRectForContentRect(const Rect& content) const {
  const auto img = currentImage();
  // No image gives an empty rect at the left middle of the content.
  if (!img) return {content.minX(), content.midY(), 0, 0};
  Size is = img->size();
  const Size ts = titleSize();
  const double group = is.width + ts.width;
  // Image and title are centred as one group with the image first: content 0–100, image 20 and
  // title 50 put the image at x 15.
  double x = content.minX() + (content.width() - group) / 2;
  if (contentHorizontalAlignment == ContentHorizontalAlignment::Left) x = content.minX();
  if (contentHorizontalAlignment == ContentHorizontalAlignment::Right) x = content.maxX() - group;
  return place(is, content, x, contentVerticalAlignment, imageInsets_);
}

Rect Button::titleRectForContentRect(const Rect& content) const {
  const Size ts = titleSize();
  if (ts.isZero()) return {content.midX(), content.midY(), 0, 0};
  const auto img = currentImage();
  const double iw = img ? img->size().width : 0;
  Size shown = ts;
  // The title is narrowed to the width left after the image, never below 0.
  shown.width = std::min(ts.width, std::max(0.0, content.width() - iw));
  const double group = iw + shown.width;
  // The title follows the image; in the example above, x = 15 + 20 = 35.
  double x = content.minX() + (content.width() - group) / 2 + iw;
  if (contentHorizontalAlignment == ContentHorizontalAlignment::Left) x = content.minX() + iw;
  if (contentHorizontalAlignment == ContentHorizontalAlignment::Right) x = content.maxX() - shown.width;
  return place(shown, content, x, contentVerticalAlignment, titleInsets_);
}

// Ignores the proposed size: title and image side by side, the background image as a minimum, then
// content insets. E.g. title 40×18, image 20×20, background 30×44 and insets of 5 all round give
// 70×54.
Size Button::sizeThatFits(Size) const {
  Size s = titleSize();
  if (auto img = currentImage()) {
    s.width += img->size().width;
    s.height = std::max(s.height, img->size().height);
  }
  if (auto bg = currentBackgroundImage()) {
    s.width = std::max(s.width, bg->size().width);
    s.height = std::max(s.height, bg->size().height);
  }
  s.width += contentInsets_.left + contentInsets_.right;
  s.height += contentInsets_.top + contentInsets_.bottom;
  return s;
}

void Button::layoutSubviews() {
  const Rect content = contentRectForBounds(bounds());
  const std::string title = currentTitle();
  // The label is made only when there is a title, and once made it is hidden rather than removed
  // when the title becomes empty.
  if (!title.empty() || titleLabel_) {
    auto label = titleLabel();
    label->setText(title);
    label->setTextColor(currentTitleColor());
    label->setFrame(titleRectForContentRect(content));
    label->setHidden(title.empty());
  }
  const auto img = currentImage();
  // The image view follows the same rule for images.
  if (img || imageView_) {
    auto iv = imageView();
    iv->setImage(img);
    iv->setFrame(imageRectForContentRect(content));
    iv->setHidden(!img);
  }
}

std::optional<std::string> Button::displayedText() const {
  const std::string t = currentTitle();
  // An empty title counts as no text.
  if (t.empty()) return std::nullopt;
  return t;
}

void Button::describeState(std::vector<std::string>& out) const {
  Control::describeState(out);
  if (auto img = currentImage()) out.push_back("image=" + img->description());
  if (auto bg = currentBackgroundImage()) out.push_back("background=" + bg->description());
}

}  // namespace mirevo::ui
