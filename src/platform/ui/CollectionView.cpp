/*
 * Keeps a scrolling grid in step with its data source. A dirty flag makes ensureLayout reread the
 * section and item counts and has the flow layout recompute every frame. Each layout pass then
 * fetches cells and header or footer views only for frames that meet the visible bounds, and
 * queues the rest by reuse identifier. Reload calls drop shown cells and set the flag rather than
 * recomputing at once, so the work waits for the next layout pass or a query that calls
 * ensureLayout. Selection is a set of index paths that outlasts cells, and cells report their
 * touches back through cellTouch.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>

#include "platform/sys/Log.h"

namespace mirevo::ui {

// A null layout is replaced by a default flow layout, so layout_ is never null afterwards.
CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {
  setBackgroundColor(Color::blackColor());
}

CollectionView::~CollectionView() {
  // Cells may outlive the collection view through other owners; clearing the back-pointer makes
  // their touch handlers fall back to plain View handling instead of calling cellTouch on a
  // destroyed collection.
  for (const auto& [ip, cell] : shown_.map()) cell->collection_ = nullptr;
  for (auto& [id, views] : reuse_) {
    for (auto& v : views) {
      if (auto* c = dynamic_cast<CollectionViewCell*>(v.get())) c->collection_ = nullptr;
    }
  }
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> d) {
  // The delegate is also the scroll delegate: locking and re-wrapping upcasts it, and an expired
  // delegate clears the scroll delegate too.
  std::weak_ptr<ScrollViewDelegate> base = d.lock();
  delegate_ = std::move(d);
  setScrollDelegate(std::move(base));
  // The delegate answers the layout's sizing questions, so frames must be recomputed.
  dirty_ = true;
  setNeedsLayout();
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout) {
  if (!layout) return;
  layout_ = std::move(layout);
  dirty_ = true;
  setNeedsLayout();
}

void CollectionView::setBackgroundView(std::shared_ptr<View> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  if (backgroundView_) insertSubview(backgroundView_, 0);
}

void CollectionView::registerCellClass(const std::string& identifier,
                                       std::function<std::shared_ptr<CollectionViewCell>()> make) {
  cellClasses_[identifier] = std::move(make);
}

void CollectionView::registerSupplementaryViewClass(const std::string& kind, const std::string& identifier,
                                                    std::function<std::shared_ptr<CollectionReusableView>()> make) {
  // Supplementary factories are keyed "kind/identifier", the same key their views carry as reuse
  // identifier and pool under in reuse_.
  supplementaryClasses_[kind + "/" + identifier] = std::move(make);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier, IndexPath) {
  auto& pool = reuse_[identifier];
  if (!pool.empty()) {
    // A pooled view that is not a cell is popped and dropped, and a new cell is made from the
    // factory below.
    auto v = std::dynamic_pointer_cast<CollectionViewCell>(pool.back());
    pool.pop_back();
    if (v) {
      // prepareForReuse clears selection and highlight only; the caller must overwrite old
      // content.
      v->prepareForReuse();
      return v;
    }
  }
  auto it = cellClasses_.find(identifier);
  if (it == cellClasses_.end() || !it->second) {
    sys::Log::error("ui", "collection view: no cell class registered for \"" + identifier + "\"");
    return nullptr;
  }
  auto cell = it->second();
  // Only factory-made cells get an identifier, and enqueue pools only views that have one.
  if (cell) cell->reuseIdentifier_ = identifier;
  return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(const std::string& kind,
                                                                                         const std::string& identifier,
                                                                                         IndexPath) {
  const std::string key = kind + "/" + identifier;
  auto& pool = reuse_[key];
  if (!pool.empty()) {
    auto v = pool.back();
    pool.pop_back();
    v->prepareForReuse();
    return v;
  }
  auto it = supplementaryClasses_.find(key);
  if (it == supplementaryClasses_.end() || !it->second) {
    sys::Log::error("ui", "collection view: no supplementary view registered for \"" + key + "\"");
    return nullptr;
  }
  auto v = it->second();
  if (v) v->reuseIdentifier_ = key;
  return v;
}

void CollectionView::enqueue(const std::shared_ptr<CollectionReusableView>& view) {
  view->removeFromSuperview();
  // A cell queued mid-touch would otherwise come back highlighted.
  if (auto* c = dynamic_cast<CollectionViewCell*>(view.get())) c->setHighlighted(false);
  // Views with an empty identifier, such as cells built without dequeueing, are just removed and
  // released from here.
  if (!view->reuseIdentifier().empty()) reuse_[view->reuseIdentifier()].push_back(view);
}

// ---------------------------------------------------------------- data

void CollectionView::ensureLayout() {
  // Counts and frames are computed at most once per change, however many queries follow.
  if (!dirty_) return;
  dirty_ = false;
  auto ds = dataSource.lock();
  counts_.clear();
  // With no data source the grid has zero sections; negative counts from the data source clamp to
  // 0.
  const int sections = ds ? std::max(0, ds->numberOfSectionsInCollectionView(*this)) : 0;
  for (int s = 0; s < sections; ++s) counts_.push_back(std::max(0, ds->numberOfItemsInSection(*this, s)));
  // prepare reads counts_ directly, so counts must be filled first.
  layout_->prepare(*this);
  setContentSize(layout_->contentSize());
}

int CollectionView::numberOfSections() {
  ensureLayout();
  return static_cast<int>(counts_.size());
}

int CollectionView::numberOfItemsInSection(int section) {
  ensureLayout();
  // Out-of-range sections answer 0 rather than failing.
  if (section < 0 || section >= static_cast<int>(counts_.size())) return 0;
  return counts_[static_cast<size_t>(section)];
}

void CollectionView::reloadData() {
  selected_.clear();
  // Every shown cell goes to the reuse pools, so the next layout pass asks the data source for all
  // cells again.
  shown_.removeIf([](IndexPath) { return true; }, [this](IndexPath, const auto& cell) { enqueue(cell); });
  for (auto& [k, v] : std::map(supplementary_)) enqueue(v);
  supplementary_.clear();
  dirty_ = true;
  setNeedsLayout();
}

void CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>& items) {
  for (const auto& ip : items) {
    // Only items that currently have a shown cell are affected; the others are fetched fresh
    // whenever they next appear.
    if (auto cell = shown_.take(ip)) enqueue(cell);
  }
  dirty_ = true;
  setNeedsLayout();
}

void CollectionView::reloadSections(const std::set<int>& sections) {
  // Drops shown cells whose section is in the set; header and footer views stay as they are.
  shown_.removeIf([&](IndexPath ip) { return sections.count(ip.section) > 0; },
                  [this](IndexPath, const auto& cell) { enqueue(cell); });
  dirty_ = true;
  setNeedsLayout();
}

void CollectionView::insertItemsAtIndexPaths(const std::vector<IndexPath>&) {
  // The selection survives as the same index paths; they are not shifted by the inserted items.
  const auto keep = selected_;
  reloadData();
  selected_ = keep;
}

void CollectionView::deleteItemsAtIndexPaths(const std::vector<IndexPath>&) { reloadData(); }

// ---------------------------------------------------------------- cells

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(IndexPath ip) {
  // A pending layout pass runs first, so cells for newly visible items exist before the lookup.
  layoutIfNeeded();
  return shown_.at(ip);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
  layoutIfNeeded();
  return shown_.cells();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
  layoutIfNeeded();
  return shown_.indexPaths();
}

// Answers from shown cells only, without running layout.
std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
  return shown_.indexOf(cell);
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point p) {
  ensureLayout();
  // Linear scan of all attributes; the point is in content coordinates, and the first cell frame
  // containing it wins.
  for (const auto& a : layout_->attributes()) {
    if (a.kind == CollectionViewFlowLayout::Attributes::Kind::Cell && a.frame.contains(p)) return a.indexPath;
  }
  return std::nullopt;
}

std::optional<Rect> CollectionView::frameForItemAtIndexPath(IndexPath ip) {
  ensureLayout();
  return layout_->frameForItem(ip);
}

void CollectionView::layoutSubviews() {
  // Data source and delegate callbacks during the pass may call cellForItemAtIndexPath or
  // visibleCells, which run layoutIfNeeded; the flag stops that from re-entering this pass.
  if (layingOut_) return;
  layingOut_ = true;
  ensureLayout();
  if (backgroundView_) backgroundView_->setFrame(bounds());
  auto ds = dataSource.lock();
  auto d = delegate_.lock();
  const Rect visibleRect = bounds();
  std::map<IndexPath, Rect> neededCells;
  std::map<std::pair<int, IndexPath>, Rect> neededSupplementary;
  // Layout frames are in content coordinates and are compared with the bounds, so only items
  // meeting the scrolled-to rectangle are kept.
  for (const auto& a : layout_->attributes()) {
    if (!a.frame.intersects(visibleRect)) continue;
    if (a.kind == CollectionViewFlowLayout::Attributes::Kind::Cell) neededCells[a.indexPath] = a.frame;
    else neededSupplementary[{a.kind == CollectionViewFlowLayout::Attributes::Kind::Header ? 0 : 1, a.indexPath}] = a.frame;
  }
  for (auto it = supplementary_.begin(); it != supplementary_.end();) {
    if (neededSupplementary.count(it->first)) {
      ++it;
      continue;
    }
    enqueue(it->second);
    it = supplementary_.erase(it);
  }
  shown_.keepOnly(
      neededCells, *this, backgroundView_ ? 1 : 0,
      [&](IndexPath ip, const std::shared_ptr<CollectionViewCell>& cell) {
        // The retire callback reports each cell leaving the screen before its queuing.
        if (d) d->didEndDisplayingCell(*this, *cell, ip);
        enqueue(cell);
      },
      [&](IndexPath ip, const Rect& frame) -> std::shared_ptr<CollectionViewCell> {
        if (!ds) return nullptr;
        auto cell = ds->cellForItemAtIndexPath(*this, ip);
        if (!cell) {
          sys::Log::error("ui", "collection view: the data source gave no cell for " + ip.description());
          return nullptr;
        }
        // Routes this cell's touches back to cellTouch.
        cell->collection_ = this;
        cell->setFrame(frame);
        // Reused cells come back deselected, so the state is restored from selected_.
        cell->setSelected(selected_.count(ip) > 0);
        return cell;
      },
      [&](IndexPath ip, CollectionViewCell& cell) {
        if (d) d->willDisplayCell(*this, cell, ip);
      });
  for (const auto& [key, frame] : neededSupplementary) {
    if (auto it = supplementary_.find(key); it != supplementary_.end()) {
      it->second->setFrame(frame);
      continue;
    }
    // Without a data source no new views can be made; views already on screen still got their
    // frames above.
    if (!ds) break;
    const std::string kind = key.first == 0 ? kCollectionElementKindSectionHeader : kCollectionElementKindSectionFooter;
    auto v = ds->viewForSupplementaryElementOfKind(*this, kind, key.second);
    // A view the data source declines is not stored, so it is asked for again on the next pass.
    if (!v) continue;
    v->setFrame(frame);
    addSubview(v);
    supplementary_[key] = v;
  }
  layingOut_ = false;
}

// ---------------------------------------------------------------- selection

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
  return std::vector<IndexPath>(selected_.begin(), selected_.end());
}

void CollectionView::selectItemAtIndexPath(IndexPath ip, bool) {
  if (!allowsMultipleSelection) {
    for (const auto& old : selected_) {
      if (auto cell = shown_.at(old)) cell->setSelected(false);
    }
    selected_.clear();
  }
  selected_.insert(ip);
  if (auto cell = shown_.at(ip)) cell->setSelected(true);
}

void CollectionView::deselectItemAtIndexPath(IndexPath ip, bool) {
  selected_.erase(ip);
  if (auto cell = shown_.at(ip)) cell->setSelected(false);
}

void CollectionView::scrollToItemAtIndexPath(IndexPath ip, bool animated) {
  if (auto f = frameForItemAtIndexPath(ip)) scrollRectToVisible(*f, animated);
}

void CollectionView::cellTouch(CollectionViewCell& cell, TouchPhase phase) {
  // Delegate callbacks below may drop the last owner of this view; the local reference keeps it
  // alive until the method returns.
  auto keep = weak_from_this().lock();
  const auto ip = indexPathForCell(cell);
  if (!ip || !allowsSelection) return;
  auto d = delegate_.lock();
  if (phase == TouchPhase::Began) {
    if (!d || d->shouldHighlightItemAtIndexPath(*this, *ip)) cell.setHighlighted(true);
    return;
  }
  // Any phase after Began ends the highlight; only Ended goes on to select.
  cell.setHighlighted(false);
  if (phase != TouchPhase::Ended) return;
  if (d && !d->shouldSelectItemAtIndexPath(*this, *ip)) return;
  // With multiple selection, a tap on a selected item toggles it off.
  if (allowsMultipleSelection && selected_.count(*ip)) {
    deselectItemAtIndexPath(*ip, false);
    if (d) d->didDeselectItemAtIndexPath(*this, *ip);
    return;
  }
  if (!allowsMultipleSelection) {
    // Iterates over a copy because deselectItemAtIndexPath erases from selected_.
    for (const auto& old : std::set(selected_)) {
      if (old == *ip) continue;
      deselectItemAtIndexPath(old, false);
      if (d) d->didDeselectItemAtIndexPath(*this, old);
    }
  }
  selected_.insert(*ip);
  cell.setSelected(true);
  if (d) d->didSelectItemAtIndexPath(*this, *ip);
}

void CollectionView::describeState(std::vector<std::string>& out) const {
  ScrollView::describeState(out);
  int items = 0;
  // Uses the counts from the last layout without refreshing; counts {3, 2} give "sections=2
  // items=5".
  for (int c : counts_) items += c;
  out.push_back("sections=" + std::to_string(counts_.size()) + " items=" + std::to_string(items));
}

}  // namespace mirevo::ui
