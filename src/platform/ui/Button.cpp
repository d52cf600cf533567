#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mirevo::ui {
namespace {

// The system tint the platform gives system buttons.
const Color kSystemTint = Color::rgba(0, 122.0 / 255, 1, 1);

}  // namespace

Button::Button(ButtonType type) : type_(type) {}

Button::Button(const Rect& frame, ButtonType type) : Control(frame), type_(type) {}

std::shared_ptr<Button> Button::buttonWithType(ButtonType type) { return std::make_shared<Button>(type); }

Button::~Button() {
  for (auto& [s, t] : imageTickets_) ImageCache::shared().cancel(t);
  for (auto& [s, t] : backgroundTickets_) ImageCache::shared().cancel(t);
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

void Button::setImage(std::optional<Image> image, unsigned state) {
  if (auto it = imageTickets_.find(state); it != imageTickets_.end()) {
    ImageCache::shared().cancel(it->second);
    imageTickets_.erase(it);
  }
  imageUrls_.erase(state);
  if (image) images_[state] = *image;
  else images_.erase(state);
  stateChanged();
}
std::optional<Image> Button::imageForState(unsigned state) const { return lookup(images_, state); }

void Button::setBackgroundImage(std::optional<Image> image, unsigned state) {
  if (auto it = backgroundTickets_.find(state); it != backgroundTickets_.end()) {
    ImageCache::shared().cancel(it->second);
    backgroundTickets_.erase(it);
  }
  backgroundUrls_.erase(state);
  if (image) backgrounds_[state] = *image;
  else backgrounds_.erase(state);
  stateChanged();
}
std::optional<Image> Button::backgroundImageForState(unsigned state) const { return lookup(backgrounds_, state); }

void Button::loadInto(std::map<unsigned, Image>& slot, std::map<unsigned, ImageCache::Ticket>& tickets,
                      std::map<unsigned, std::string>& urls, const std::string& url, unsigned state,
                      std::optional<Image> placeholder) {
  if (auto it = tickets.find(state); it != tickets.end()) {
    ImageCache::shared().cancel(it->second);
    tickets.erase(it);
  }
  urls[state] = url;
  if (placeholder) slot[state] = *placeholder;
  else slot.erase(state);
  stateChanged();
  if (weak_from_this().expired()) return;
  std::weak_ptr<Button> weak = std::static_pointer_cast<Button>(shared_from_this());
  const bool background = &slot == &backgrounds_;
  const auto ticket = ImageCache::shared().load(url, [weak, url, state, background](const std::optional<Image>& img) {
    auto self = weak.lock();
    if (!self) return;
    auto& u = background ? self->backgroundUrls_ : self->imageUrls_;
    auto& t = background ? self->backgroundTickets_ : self->imageTickets_;
    auto& s = background ? self->backgrounds_ : self->images_;
    if (auto it = u.find(state); it == u.end() || it->second != url) return;
    t.erase(state);
    if (img) {
      s[state] = *img;
      self->stateChanged();
    }
  });
  if (urls.count(state) && !(slot.count(state) && slot[state].sourceUrl() == url)) tickets[state] = ticket;
}

void Button::setImageWithURL(const std::string& url, unsigned state, std::optional<Image> placeholder) {
  loadInto(images_, imageTickets_, imageUrls_, url, state, std::move(placeholder));
}

void Button::setBackgroundImageWithURL(const std::string& url, unsigned state, std::optional<Image> placeholder) {
  loadInto(backgrounds_, backgroundTickets_, backgroundUrls_, url, state, std::move(placeholder));
}

std::string Button::currentTitle() const { return titleForState(state()).value_or(""); }

Color Button::currentTitleColor() const {
  if (auto c = titleColorForState(state())) return *c;
  if (type_ == ButtonType::System) {
    if (!isEnabled()) return Color::lightGrayColor();
    return tintColor ? *tintColor : kSystemTint;
  }
  return Color::whiteColor();
}

std::optional<Image> Button::currentImage() const { return imageForState(state()); }
std::optional<Image> Button::currentBackgroundImage() const { return backgroundImageForState(state()); }

std::shared_ptr<Label> Button::titleLabel() {
  if (!titleLabel_) {
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(Font::systemFont(type_ == ButtonType::System ? 15 : 18));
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
  const Font font = titleLabel_ ? titleLabel_->font() : Font::systemFont(type_ == ButtonType::System ? 15 : 18);
  const Size s = TextMetrics::size(t, font);
  return {std::ceil(s.width - 1e-9), std::ceil(s.height - 1e-9)};
}

Rect Button::contentRectForBounds(const Rect& b) const { return insetRect(b, contentInsets_); }

namespace {

// Places an element of size `s` in `content` by the alignments, then moves
// it by half of its insets' difference.
Rect place(Size s, const Rect& content, double x, ContentVerticalAlignment v, const EdgeInsets& e) {
  double y = content.minY() + (content.height() - s.height) / 2;
  if (v == ContentVerticalAlignment::Top) y = content.minY();
  if (v == ContentVerticalAlignment::Bottom) y = content.maxY() - s.height;
  return {x + (e.left - e.right) / 2, y + (e.top - e.bottom) / 2, s.width, s.height};
}

}  // namespace

Rect Button::imageRectForContentRect(const Rect& content) const {
  const auto img = currentImage();
  if (!img) return {content.minX(), content.midY(), 0, 0};
  Size is = img->size();
  const Size ts = titleSize();
  const double group = is.width + ts.width;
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
  shown.width = std::min(ts.width, std::max(0.0, content.width() - iw));
  const double group = iw + shown.width;
  double x = content.minX() + (content.width() - group) / 2 + iw;
  if (contentHorizontalAlignment == ContentHorizontalAlignment::Left) x = content.minX() + iw;
  if (contentHorizontalAlignment == ContentHorizontalAlignment::Right) x = content.maxX() - shown.width;
  return place(shown, content, x, contentVerticalAlignment, titleInsets_);
}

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
  if (!title.empty() || titleLabel_) {
    auto label = titleLabel();
    label->setText(title);
    label->setTextColor(currentTitleColor());
    label->setFrame(titleRectForContentRect(content));
    label->setHidden(title.empty());
  }
  const auto img = currentImage();
  if (img || imageView_) {
    auto iv = imageView();
    iv->setImage(img);
    iv->setFrame(imageRectForContentRect(content));
    iv->setHidden(!img);
  }
}

std::optional<std::string> Button::displayedText() const {
  const std::string t = currentTitle();
  if (t.empty()) return std::nullopt;
  return t;
}

void Button::describeState(std::vector<std::string>& out) const {
  Control::describeState(out);
  if (auto img = currentImage()) out.push_back("image=" + img->description());
  if (auto bg = currentBackgroundImage()) out.push_back("background=" + bg->description());
}

}  // namespace mirevo::ui
