/*
 * Declares the collection view with its data source and delegate interfaces. The data source
 * supplies counts, cells and header or footer views. The delegate gets touch, display and
 * selection callbacks and may override the flow layout's sizes and spacing per section or item.
 * Both are held weakly, so their owners must keep them alive.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/VisibleCells.h"

namespace mirevo::ui {

class CollectionView;

// Counts are read only when the layout is dirty, and negative answers are treated as 0.
class CollectionViewDataSource {
 public:
  virtual ~CollectionViewDataSource() = default;
  // One section unless overridden.
  virtual int numberOfSectionsInCollectionView(CollectionView&) { return 1; }
  virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
  virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, IndexPath indexPath) = 0;
  // By default no header or footer view is shown, even where the layout reserves space for one.
  virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView&,
                                                                                   const std::string& kind,
                                                                                   IndexPath indexPath) {
    (void)kind, (void)indexPath;
    return nullptr;
  }
};

// The collection view's delegate, with the flow layout's sizing questions
// (nothing returned: the layout's own values hold).
class CollectionViewDelegate : public virtual ScrollViewDelegate {
 public:
  // Asked at touch-down; shouldSelect is asked when a tap ends, and the did-select and
  // did-deselect callbacks fire only for touches, not for selection made in code.
  virtual bool shouldHighlightItemAtIndexPath(CollectionView&, IndexPath) { return true; }
  virtual bool shouldSelectItemAtIndexPath(CollectionView&, IndexPath) { return true; }
  virtual void didSelectItemAtIndexPath(CollectionView&, IndexPath) {}
  virtual void didDeselectItemAtIndexPath(CollectionView&, IndexPath) {}
  // Called during the layout pass as cells enter and leave the visible bounds.
  virtual void willDisplayCell(CollectionView&, CollectionViewCell&, IndexPath) {}
  virtual void didEndDisplayingCell(CollectionView&, CollectionViewCell&, IndexPath) {}
  // Asked for every item each time the layout is recomputed, not only for visible ones.
  virtual std::optional<Size> sizeForItemAtIndexPath(CollectionView&, IndexPath) { return std::nullopt; }
  virtual std::optional<EdgeInsets> insetForSectionAtIndex(CollectionView&, int) { return std::nullopt; }
  virtual std::optional<double> minimumLineSpacingForSectionAtIndex(CollectionView&, int) { return std::nullopt; }
  virtual std::optional<double> minimumInteritemSpacingForSectionAtIndex(CollectionView&, int) { return std::nullopt; }
  virtual std::optional<Size> referenceSizeForHeaderInSection(CollectionView&, int) { return std::nullopt; }
  virtual std::optional<Size> referenceSizeForFooterInSection(CollectionView&, int) { return std::nullopt; }
};

// A scrolling grid of items laid out by a flow layout. Cells are asked for
// in the layout pass, as in TableView, and dequeued by registered
// identifiers; a reused cell keeps its old content.
class CollectionView : public ScrollView {
 public:
  CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout);
  ~CollectionView() override;

  // Held weakly; while it is unset or expired the view shows zero sections.
  std::weak_ptr<CollectionViewDataSource> dataSource;
  // Also installs the delegate as the scroll delegate and marks the layout dirty.
  void setDelegate(std::weak_ptr<CollectionViewDelegate> d);
  std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
  const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }
  void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);
  // When false, touches neither highlight nor select, but selectItemAtIndexPath still works.
  bool allowsSelection = true;
  // When true, taps toggle items and no other item is deselected.
  bool allowsMultipleSelection = false;
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> view);

  void registerCellClass(const std::string& identifier, std::function<std::shared_ptr<CollectionViewCell>()> make);
  void registerSupplementaryViewClass(const std::string& kind, const std::string& identifier,
                                      std::function<std::shared_ptr<CollectionReusableView>()> make);
  // A queued cell of the identifier or a new one of its registered class;
  // none (and an error in the log) for an identifier never registered.
  std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, IndexPath indexPath);
  std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                           const std::string& identifier,
                                                                           IndexPath indexPath);

  void reloadData();
  void reloadItemsAtIndexPaths(const std::vector<IndexPath>& items);
  void reloadSections(const std::set<int>& sections);
  void insertItemsAtIndexPaths(const std::vector<IndexPath>& items);
  void deleteItemsAtIndexPaths(const std::vector<IndexPath>& items);
  int numberOfSections();
  int numberOfItemsInSection(int section);

  std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(IndexPath indexPath);
  std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleItems();
  std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
  std::optional<IndexPath> indexPathForItemAtPoint(Point p);
  std::optional<Rect> frameForItemAtIndexPath(IndexPath indexPath);

  std::vector<IndexPath> indexPathsForSelectedItems() const;
  void selectItemAtIndexPath(IndexPath indexPath, bool animated);
  void deselectItemAtIndexPath(IndexPath indexPath, bool animated);
  // Scrolls the least distance that shows the item whole.
  void scrollToItemAtIndexPath(IndexPath indexPath, bool animated);

  void layoutSubviews() override;
  void describeState(std::vector<std::string>& out) const override;

 private:
  // Cells call cellTouch and the layout reads counts_.
  friend class CollectionViewCell;
  friend class CollectionViewFlowLayout;
  void ensureLayout();
  void enqueue(const std::shared_ptr<CollectionReusableView>& view);
  void cellTouch(CollectionViewCell& cell, TouchPhase phase);
  // Item count per section from the last dirty refresh; its size is the section count.
  std::vector<int> counts_;

  std::weak_ptr<CollectionViewDelegate> delegate_;
  std::shared_ptr<CollectionViewFlowLayout> layout_;
  // Set by reloads and by delegate or layout changes, and cleared by ensureLayout.
  bool dirty_ = true;
  VisibleCells<CollectionViewCell> shown_;
  // Header and footer views on screen, keyed by (0 header or 1 footer, {section, 0}).
  std::map<std::pair<int, IndexPath>, std::shared_ptr<CollectionReusableView>> supplementary_;
  // Pools queued views by reuse identifier: a cell identifier, or "kind/identifier" for
  // supplementary views.
  std::map<std::string, std::vector<std::shared_ptr<CollectionReusableView>>> reuse_;
  std::map<std::string, std::function<std::shared_ptr<CollectionViewCell>()>> cellClasses_;
  std::map<std::string, std::function<std::shared_ptr<CollectionReusableView>()>> supplementaryClasses_;
  // May hold paths with no shown cell; a cell picks up its state when the layout pass makes it.
  std::set<IndexPath> selected_;
  std::shared_ptr<View> backgroundView_;
  // Guards layoutSubviews against re-entry.
  bool layingOut_ = false;
};

}  // namespace mirevo::ui
