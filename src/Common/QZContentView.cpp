/*
 * Stacks views top to bottom inside a scroll view: the header, then each data-source section with
 * its optional separator, then the footer and foot margin, and sets the content height to the
 * stack's. Sections and separators carry tags derived from their index, and reloads use these tags
 * to find them again, to remove or move them. A full reload rebuilds everything; a single-section
 * reload swaps one section and shifts those below it.
 */
#include "Common/QZContentView.h"

#include <algorithm>
#include <limits>

#include "Common/QZContentItem.h"

namespace mirevo {
namespace {

void placeTop(ui::View& view, double y) {
  const ui::Rect f = view.frame();
  view.setFrame({f.minX(), y, f.width(), f.height()});
}

// Section 5 gets tag 10227 and its separator 10116; with at most 111 sections the separator tags
// end at 10221, below the first section tag.
int sectionTag(int64_t index) { return QZContentView::kSectionTag + static_cast<int>(index); }
int separatorTag(int64_t index) { return QZContentView::kSeparatorTag + static_cast<int>(index); }

}  // namespace

QZContentView::QZContentView(const ui::Rect& frame) : ui::ScrollView(frame) {}

void QZContentView::reloadData() {
  // Removes what the previous reload added, counted by that reload's section count, before the new
  // count is asked for.
  for (int64_t i = 0; i < lastViewNumbers_; ++i) {
    if (auto section = viewWithTag(sectionTag(i))) section->removeFromSuperview();
    if (auto separator = viewWithTag(separatorTag(i))) separator->removeFromSuperview();
  }
  auto source = dataSource.lock();
  if (source) {
    // Beyond the last tag apart from the separators' range, sections would
    // be taken for separators.
    numberOfSections_ = std::clamp<int64_t>(source->numberOfSectionsInConentView(*this), 0, kMaxSections);
    // Without a data source the old counts stay and no sections are built.
    lastViewNumbers_ = numberOfSections_;
  }
  double y = headMargin_;
  if (headerView_) {
    placeTop(*headerView_, 0);
    if (!headerView_->superviewPtr()) addSubview(headerView_);
    // With a header the head margin is not added; the first section starts right under the header.
    y = headerView_->height();
  }
  for (int64_t i = 0; source && i < numberOfSections_; ++i) {
    auto section = source->contentViewSectionAtIndex(*this, i);
    // A null section leaves its slot empty and takes no height, and its separator is still asked
    // for.
    if (section) {
      placeTop(*section, y);
      section->tag = sectionTag(i);
      addSubview(section);
      y += section->height();
    }
    if (auto separator = source->separatorViewOfSection(i)) {
      placeTop(*separator, y);
      separator->tag = separatorTag(i);
      addSubview(separator);
      y += separator->height();
    }
  }
  finishStack(y);
}

void QZContentView::finishStack(double y) {
  if (footerView_) {
    placeTop(*footerView_, y);
    if (!footerView_->superviewPtr()) addSubview(footerView_);
    y += footerView_->height();
  }
  if (footMargin_ != 0) y += footMargin_;
  // A stack 300 tall in a view 400 tall becomes 401, one point taller than the view, so it can
  // still scroll.
  if (alwaysScrollable && y <= height()) y = height() + 1;
  setContentSize({contentSize().width, y});
}

void QZContentView::reloadSectionAtIndex(int64_t index, bool animated) {
  if (index < 0 || index == std::numeric_limits<int64_t>::max() || index >= kMaxSections) return;
  auto source = dataSource.lock();
  double y = 0;
  // The new section takes the old one's top; without an old one it starts at 0.
  if (auto old = viewWithTag(sectionTag(index))) {
    y = old->top();
    old->removeFromSuperview();
  }
  if (source) {
    if (auto fresh = source->contentViewSectionAtIndex(*this, index)) {
      placeTop(*fresh, y);
      fresh->tag = sectionTag(index);
      addSubview(fresh);
      y += fresh->height();
    }
  }
  // An existing separator is kept and only moved; otherwise the data source is asked for one.
  auto separator = viewWithTag(separatorTag(index));
  if (!separator && source) {
    separator = source->separatorViewOfSection(index);
    if (separator) {
      separator->tag = separatorTag(index);
      addSubview(separator);
    }
  }
  if (separator) {
    placeTop(*separator, y);
    y += separator->height();
  }
  if (animated) ui::View::beginAnimations();
  // The count is the one from the last full reload; the data source is not asked again.
  for (int64_t j = index + 1; j < numberOfSections_; ++j) {
    if (auto section = viewWithTag(sectionTag(j))) {
      placeTop(*section, y);
      y += section->height();
    }
    if (auto below = viewWithTag(separatorTag(j))) {
      placeTop(*below, y);
      y += below->height();
    }
  }
  if (animated) ui::View::commitAnimations();
  finishStack(y);
}

std::shared_ptr<ui::View> QZContentView::sectionAtIndex(int64_t index) {
  if (index < 0 || index >= kMaxSections) return nullptr;
  return viewWithTag(sectionTag(index));
}

std::shared_ptr<ui::View> QZContentView::sectionForIdentifier(const std::string& identifier) const {
  for (const auto& view : subviews()) {
    // Only direct subviews that are content items are matched, in subview order.
    if (auto item = std::dynamic_pointer_cast<QZContentItem>(view); item && item->identifier == identifier) {
      return view;
    }
  }
  return nullptr;
}

void QZContentView::setHeadMargin(double margin) {
  if (margin == headMargin_) return;
  headMargin_ = margin;
  reloadData();
}

void QZContentView::setFootMargin(double margin) {
  if (margin == footMargin_) return;
  footMargin_ = margin;
  reloadData();
}

void QZContentView::swapEdgeView(std::shared_ptr<ui::View>& slot, std::shared_ptr<ui::View> view) {
  // Passing the same view again does nothing; a new view is put in place by the reload.
  if (slot == view) return;
  if (slot) slot->removeFromSuperview();
  slot = std::move(view);
  reloadData();
}

void QZContentView::setHeaderView(std::shared_ptr<ui::View> view) { swapEdgeView(headerView_, std::move(view)); }

void QZContentView::setFooterView(std::shared_ptr<ui::View> view) { swapEdgeView(footerView_, std::move(view)); }

void QZContentView::layoutSubviews() {
  ui::ScrollView::layoutSubviews();
  // With autoLayout, every layout pass rebuilds all sections from the data source.
  if (autoLayout) reloadData();
}

}  // namespace mirevo
