/*
 * Implements a collection cell: a content view on top, with optional plain and selected
 * backgrounds beneath it. The selected background shows while the cell is selected or highlighted,
 * and every state change passes through sync. While the cell belongs to a collection view, its
 * touches go through a tap tracker and are reported to that view's cellTouch, not to View's
 * default handling.
 */
#include "platform/ui/CollectionViewCell.h"

#include "platform/ui/CollectionView.h"

namespace mirevo::ui {
namespace {

class CollectionViewCellContentView : public View {
 public:
  using View::View;
};

}  // namespace

// 50 by 50 matches the flow layout's default item size.
CollectionViewCell::CollectionViewCell() : CollectionViewCell(Rect{0, 0, 50, 50}) {}

CollectionViewCell::CollectionViewCell(const Rect& frame) : CollectionReusableView(frame) {
  // Added in the constructor, so backgrounds inserted later at index 0 or 1 stay beneath it.
  contentView_ = std::make_shared<CollectionViewCellContentView>(bounds());
  addSubview(contentView_);
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  if (backgroundView_) insertSubview(backgroundView_, 0);
  setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = std::move(view);
  // Sits above the plain background and below the content view.
  if (selectedBackgroundView_) insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
  sync();
  setNeedsLayout();
}

void CollectionViewCell::sync() {
  // Derived from both flags, so a tap's highlight shows the selected look before selection
  // happens.
  if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
}

void CollectionViewCell::setSelected(bool selected) {
  selected_ = selected;
  sync();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  sync();
}

void CollectionViewCell::prepareForReuse() {
  // Clears state only; the content view keeps what it showed.
  selected_ = false;
  highlighted_ = false;
  sync();
}

void CollectionViewCell::layoutSubviews() {
  contentView_->setFrame(bounds());
  if (backgroundView_) backgroundView_->setFrame(bounds());
  if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());
}

void CollectionViewCell::touchesBegan(const TouchSet& touches, const Event* event) {
  // Tap tracking starts only while a collection owns the cell.
  if (collection_) {
    tap_.began(touches);
    collection_->cellTouch(*this, TouchPhase::Began);
    return;
  }
  View::touchesBegan(touches, event);
}

void CollectionViewCell::touchesMoved(const TouchSet& touches, const Event* event) {
  if (collection_) {
    // A finger that wanders off is no tap on the cell.
    if (tap_.wanderedOff(touches)) collection_->cellTouch(*this, TouchPhase::Cancelled);
    return;
  }
  View::touchesMoved(touches, event);
}

void CollectionViewCell::touchesEnded(const TouchSet& touches, const Event* event) {
  if (collection_) {
    // A touch that ends without counting as a tap reports nothing here.
    if (tap_.endedAsTap()) collection_->cellTouch(*this, TouchPhase::Ended);
    return;
  }
  View::touchesEnded(touches, event);
}

void CollectionViewCell::touchesCancelled(const TouchSet& touches, const Event* event) {
  if (collection_) {
    collection_->cellTouch(*this, TouchPhase::Cancelled);
    return;
  }
  View::touchesCancelled(touches, event);
}

void CollectionViewCell::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  if (!reuseIdentifier().empty()) out.push_back("reuse=" + reuseIdentifier());
  if (selected_) out.push_back("selected");
  if (highlighted_) out.push_back("highlighted");
}

}  // namespace mirevo::ui
