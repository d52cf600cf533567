/*
 * Computes every frame of a flow layout in one pass over sections. Per-section values come from
 * the delegate where it answers. Positions advance along the scroll axis through each section's
 * header, insets, lines and footer. Each line is filled greedily and then spread across the
 * available width. The results are stored as attributes that the collection view reads, with the
 * total as the content size.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>

#include "platform/ui/CollectionView.h"

namespace mirevo::ui {
namespace {

// Works in "main" (the scrolling axis) and "cross" (the line axis)
// coordinates, so both directions share one algorithm.
struct Axis {
  // Vertical scrolling makes width the cross axis; horizontal swaps the roles.
  bool vertical;
  double cross(Size s) const { return vertical ? s.width : s.height; }
  double main(Size s) const { return vertical ? s.height : s.width; }
  Rect rect(double crossPos, double mainPos, double crossLen, double mainLen) const {
    return vertical ? Rect{crossPos, mainPos, crossLen, mainLen} : Rect{mainPos, crossPos, mainLen, crossLen};
  }
};

}  // namespace

void CollectionViewFlowLayout::prepare(CollectionView& cv) {
  attributes_.clear();
  const Axis ax{scrollDirection == CollectionViewScrollDirection::Vertical};
  auto d = cv.delegate();
  const Size bounds = cv.bounds().size;
  const double crossExtent = ax.cross(bounds);
  double pos = 0;
  const int sections = static_cast<int>(cv.counts_.size());
  for (int s = 0; s < sections; ++s) {
    // Each delegate answer that is empty falls back to the layout's own property.
    const EdgeInsets in = d ? d->insetForSectionAtIndex(cv, s).value_or(sectionInset) : sectionInset;
    const double lineGap = d ? d->minimumLineSpacingForSectionAtIndex(cv, s).value_or(minimumLineSpacing) : minimumLineSpacing;
    const double itemGap =
        d ? d->minimumInteritemSpacingForSectionAtIndex(cv, s).value_or(minimumInteritemSpacing) : minimumInteritemSpacing;
    const Size header = d ? d->referenceSizeForHeaderInSection(cv, s).value_or(headerReferenceSize) : headerReferenceSize;
    const Size footer = d ? d->referenceSizeForFooterInSection(cv, s).value_or(footerReferenceSize) : footerReferenceSize;
    const double crossStart = ax.vertical ? in.left : in.top;
    const double crossEnd = crossExtent - (ax.vertical ? in.right : in.bottom);
    // Insets wider than the bounds leave zero room, not negative room.
    const double avail = std::max(0.0, crossEnd - crossStart);
    if (ax.main(header) > 0) {
      // Headers span the full cross extent, ignoring the section insets, and take index path {s,
      // 0}.
      attributes_.push_back({Attributes::Kind::Header, {s, 0}, ax.rect(0, pos, crossExtent, ax.main(header))});
      pos += ax.main(header);
    }
    pos += ax.vertical ? in.top : in.left;
    const int n = cv.counts_[static_cast<size_t>(s)];
    std::vector<Size> sizes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      sizes[static_cast<size_t>(i)] = d ? d->sizeForItemAtIndexPath(cv, {s, i}).value_or(itemSize) : itemSize;
    }
    int i = 0;
    bool firstLine = true;
    while (i < n) {
      // Fill one line.
      int j = i;
      double used = 0;
      while (j < n) {
        const double w = ax.cross(sizes[static_cast<size_t>(j)]);
        const double next = used + (j > i ? itemGap : 0) + w;
        // The first item of a line is always placed, even if wider than the room; the small
        // tolerance keeps rounding from pushing an exactly fitting item to the next line.
        if (j > i && next > avail + 1e-9) break;
        used = next;
        ++j;
      }
      if (!firstLine) pos += lineGap;
      firstLine = false;
      double lineMain = 0;
      double widths = 0;
      for (int k = i; k < j; ++k) {
        lineMain = std::max(lineMain, ax.main(sizes[static_cast<size_t>(k)]));
        widths += ax.cross(sizes[static_cast<size_t>(k)]);
      }
      const int count = j - i;
      // Leftover room is split evenly between items: with 300 available and three items 80 wide,
      // widths total 240, gap is 30, and items start at 0, 110 and 220 past crossStart.
      const double gap = count > 1 ? (avail - widths) / (count - 1) : 0;
      double c = crossStart;
      for (int k = i; k < j; ++k) {
        const Size sz = sizes[static_cast<size_t>(k)];
        // Shorter items are centred within the tallest item of their line.
        const double offset = (lineMain - ax.main(sz)) / 2;
        attributes_.push_back({Attributes::Kind::Cell, {s, k}, ax.rect(c, pos + offset, ax.cross(sz), ax.main(sz))});
        c += ax.cross(sz) + gap;
      }
      pos += lineMain;
      i = j;
    }
    pos += ax.vertical ? in.bottom : in.right;
    if (ax.main(footer) > 0) {
      attributes_.push_back({Attributes::Kind::Footer, {s, 0}, ax.rect(0, pos, crossExtent, ax.main(footer))});
      pos += ax.main(footer);
    }
  }
  // The cross size follows the bounds, so the grid never scrolls across.
  contentSize_ = ax.vertical ? Size{bounds.width, pos} : Size{pos, bounds.height};
}

std::optional<Rect> CollectionViewFlowLayout::frameForItem(IndexPath ip) const {
  for (const auto& a : attributes_) {
    if (a.kind == Attributes::Kind::Cell && a.indexPath == ip) return a.frame;
  }
  return std::nullopt;
}

}  // namespace mirevo::ui
