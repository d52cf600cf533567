/*
 * Declares the reusable view base, which carries the reuse identifier the collection view sets. It
 * also declares the cell type with its content view, backgrounds and selection and highlight
 * flags. The collection view is a friend so it can set the identifier and the cell's back-pointer.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace mirevo::ui {

class CollectionView;

// A view a collection view reuses: a cell or a header or footer.
class CollectionReusableView : public View {
 public:
  using View::View;
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  virtual void prepareForReuse() {}

 private:
  friend class CollectionView;
  // Set by the collection view when its factory makes the view; while empty, the view is never
  // pooled.
  std::string reuseIdentifier_;
};

// An item of a collection view. Content goes into `contentView`; a reused
// cell keeps what it showed.
class CollectionViewCell : public CollectionReusableView {
 public:
  CollectionViewCell();
  explicit CollectionViewCell(const Rect& frame);

  const std::shared_ptr<View>& contentView() const { return contentView_; }
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> view);
  const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(std::shared_ptr<View> view);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);
  void prepareForReuse() override;

  CollectionView* collectionView() const { return collection_; }
  void layoutSubviews() override;
  void touchesBegan(const TouchSet& touches, const Event* event) override;
  void touchesMoved(const TouchSet& touches, const Event* event) override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  void touchesCancelled(const TouchSet& touches, const Event* event) override;
  // The whole cell takes touches.
  bool actsOnTouchAt(Point) const override { return true; }
  void describeState(std::vector<std::string>& out) const override;

 private:
  friend class CollectionView;
  void sync();
  std::shared_ptr<View> contentView_;
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<View> selectedBackgroundView_;
  bool selected_ = false;
  bool highlighted_ = false;
  // Not owning; set in the layout pass and cleared by the collection view's destructor.
  CollectionView* collection_ = nullptr;
  TapTracker tap_;
};

}  // namespace mirevo::ui
