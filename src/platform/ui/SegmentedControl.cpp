/*
 * Keeps the segments as a list of title, optional image and enabled flag, plus a selected index
 * that is kNoSegment (-1) when nothing is selected. Each mutator only edits that model and calls
 * setNeedsLayout. layoutSubviews then discards the previous face views and builds one centred
 * label per segment, all of equal width, styled with the selected or normal state's attributes. A
 * finished touch is mapped to a segment by its x position, and that is the only path that sends
 * value-changed.
 */
#include "platform/ui/SegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Label.h"

namespace mirevo::ui {
namespace {

// One segment's face; touches go to the control (a label takes none).
class SegmentView : public Label {};

}  // namespace

// Starts 29 points high with zero width, then widens to 60 points per title: two titles give a 120
// x 29 frame, and no titles give zero width.
SegmentedControl::SegmentedControl(std::vector<std::string> titles) : Control(Rect{0, 0, 0, 29}) {
  for (auto& t : titles) segments_.push_back({std::move(t), std::nullopt, true});
  setFrame({0, 0, 60.0 * static_cast<double>(segments_.size()), 29});
}

// The animated flag is ignored and the index is clamped, so -5 inserts at the front and any index
// past the end appends. A selection at or after the insertion point moves up one so it keeps its
// segment: with 1 selected, inserting at 0 makes it 2.
void SegmentedControl::insertSegmentWithTitle(const std::string& title, int index, bool) {
  index = std::clamp(index, 0, numberOfSegments());
  segments_.insert(segments_.begin() + index, {title, std::nullopt, true});
  if (selected_ >= index) ++selected_;
  setNeedsLayout();
}

void SegmentedControl::insertSegmentWithImage(const Image& image, int index, bool) {
  index = std::clamp(index, 0, numberOfSegments());
  segments_.insert(segments_.begin() + index, {"", image, true});
  if (selected_ >= index) ++selected_;
  setNeedsLayout();
}

// Out-of-range indices are ignored. Removing the selected segment clears the selection, and
// removing one before it shifts the selection down by one.
void SegmentedControl::removeSegmentAtIndex(int index, bool) {
  if (index < 0 || index >= numberOfSegments()) return;
  segments_.erase(segments_.begin() + index);
  if (selected_ == index) selected_ = kNoSegment;
  else if (selected_ > index) --selected_;
  setNeedsLayout();
}

void SegmentedControl::removeAllSegments() {
  segments_.clear();
  selected_ = kNoSegment;
  setNeedsLayout();
}

// A new title drops any image the segment had.
void SegmentedControl::setTitle(const std::string& title, int segment) {
  if (segment < 0 || segment >= numberOfSegments()) return;
  segments_[static_cast<size_t>(segment)].title = title;
  segments_[static_cast<size_t>(segment)].image.reset();
  setNeedsLayout();
}

std::string SegmentedControl::titleForSegmentAtIndex(int segment) const {
  if (segment < 0 || segment >= numberOfSegments()) return {};
  return segments_[static_cast<size_t>(segment)].title;
}

void SegmentedControl::setImage(const Image& image, int segment) {
  if (segment < 0 || segment >= numberOfSegments()) return;
  segments_[static_cast<size_t>(segment)].image = image;
  setNeedsLayout();
}

void SegmentedControl::setEnabledForSegment(bool enabled, int segment) {
  if (segment < 0 || segment >= numberOfSegments()) return;
  segments_[static_cast<size_t>(segment)].enabled = enabled;
  setNeedsLayout();
}

bool SegmentedControl::isEnabledForSegment(int segment) const {
  if (segment < 0 || segment >= numberOfSegments()) return false;
  return segments_[static_cast<size_t>(segment)].enabled;
}

// An index outside 0..n-1 clears the selection rather than being clamped. No action is sent.
void SegmentedControl::setSelectedSegmentIndex(int index) {
  selected_ = (index >= 0 && index < numberOfSegments()) ? index : kNoSegment;
  setNeedsLayout();
}

void SegmentedControl::setTitleTextAttributes(const TextAttributes& attrs, unsigned state) {
  attributes_[state] = attrs;
  setNeedsLayout();
}

// Nothing happens when the touch ends outside, there are no segments, or the hit segment is
// disabled. The segment is found from equal widths: bounds 120 wide with 3 segments give 40 each,
// so x = 85 gives floor(2.125) = 2, and the clamp keeps edge values within 0..n-1.
void SegmentedControl::trackingEnded(Point p, bool inside) {
  const int n = numberOfSegments();
  if (!inside || n == 0 || !bounds().contains(p)) return;
  const int index = std::clamp(static_cast<int>(std::floor(p.x / (bounds().width() / n))), 0, n - 1);
  if (!segments_[static_cast<size_t>(index)].enabled) return;
  // A momentary control sends value-changed on every tap to an enabled segment without touching
  // selected_.
  if (momentary) {
    sendActionsForControlEvents(kControlEventValueChanged);
    return;
  }
  // A tap on the already selected segment sends nothing.
  if (index == selected_) return;
  selected_ = index;
  setNeedsLayout();
  sendActionsForControlEvents(kControlEventValueChanged);
}

void SegmentedControl::layoutSubviews() {
  // Faces are rebuilt from scratch on every layout, so views_ holds only the current ones.
  for (auto& v : views_) v->removeFromSuperview();
  views_.clear();
  const int n = numberOfSegments();
  if (n == 0) return;
  const Rect b = bounds();
  const double w = b.width() / n;
  for (int i = 0; i < n; ++i) {
    const auto& seg = segments_[static_cast<size_t>(i)];
    auto v = std::make_shared<SegmentView>();
    v->setText(seg.title);
    v->setTextAlignment(TextAlignment::Center);
    // A state without attributes of its own shows the normal state's.
    const unsigned state = i == selected_ ? kControlStateSelected : kControlStateNormal;
    // With no attributes at all, the face gets empty attributes, the 13-point system font, and
    // whatever text colour the label already has.
    const auto attrs = valueForState(attributes_, state).value_or(TextAttributes{});
    v->setFont(attrs.font.value_or(Font::systemFont(13)));
    if (attrs.foregroundColor) v->setTextColor(*attrs.foregroundColor);
    v->setFrame({w * i, 0, w, b.height()});
    if (!seg.enabled) v->setEnabled(false);
    addSubview(v);
    views_.push_back(v);
  }
}

void SegmentedControl::describeState(std::vector<std::string>& out) const {
  Control::describeState(out);
  // Reports -1 when nothing is selected.
  out.push_back("selected-segment=" + std::to_string(selected_));
}

}  // namespace mirevo::ui
