/*
 * Flattens a two-level list into the one list that an inner TableView shows, serving as that
 * table's data source and delegate. rows_ holds, for each top row, an entry followed by one entry
 * per child while expanded_ holds that top row; it is rebuilt from the data source on every
 * reload, and cells and taps find their row by index into it. chosen_ keeps the marked children
 * across reloads, and a tap either marks a child or opens or closes a top row before the delegate
 * hears of it.
 */
#include "platform/ui/ExpandableTableView.h"

#include <numbers>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mirevo::ui {

// The wiring needs the view already held by a shared_ptr, so it is done here and not in the
// constructor; a view built with the constructor alone has an inner table with no data source or
// delegate.
std::shared_ptr<ExpandableTableView> ExpandableTableView::make(const Rect& frame) {
  auto view = std::make_shared<ExpandableTableView>(frame);
  view->table_->dataSource = std::static_pointer_cast<TableViewDataSource>(view);
  view->table_->setDelegate(std::static_pointer_cast<TableViewDelegate>(view));
  return view;
}

// The inner table fills this view and grows and shrinks with it.
ExpandableTableView::ExpandableTableView(const Rect& frame) : View(frame) {
  table_ = std::make_shared<TableView>(bounds());
  table_->autoresizingMask = kFlexibleWidth | kFlexibleHeight;
  addSubview(table_);
}

// Example: 2 top rows, row 1 open with 3 children, gives 5 entries: (0), (1), (1,0), (1,1), (1,2).
// Open marks for top rows past the count are ignored, and with no data source the list stays
// empty.
void ExpandableTableView::rebuildRows() {
  rows_.clear();
  auto source = dataSource.lock();
  if (!source) return;
  const int parents = source->numberOfParentRows(*this);
  for (int p = 0; p < parents; ++p) {
    rows_.push_back({p, std::nullopt});
    if (!expanded_.contains(p)) continue;
    const int children = source->numberOfChildRows(*this, p);
    for (int c = 0; c < children; ++c) rows_.push_back({p, c});
  }
}

// Rows must be rebuilt first, since the inner table's reload asks for the row count and cells from
// rows_.
void ExpandableTableView::reloadData() {
  rebuildRows();
  table_->reloadData();
}

void ExpandableTableView::setExpanded(int parent, bool open) {
  if (open) {
    expanded_.insert(parent);
  } else {
    expanded_.erase(parent);
  }
  reloadData();
}

// Searches linearly; with no child it finds the top row's own entry.
std::optional<int> ExpandableTableView::rowOf(int parent, std::optional<int> child) const {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].parent == parent && rows_[i].child == child) return static_cast<int>(i);
  }
  return std::nullopt;
}

int ExpandableTableView::numberOfRowsInSection(TableView&, int) { return static_cast<int>(rows_.size()); }

std::shared_ptr<TableViewCell> ExpandableTableView::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
  auto source = dataSource.lock();
  const bool inRange = indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < rows_.size();
  // A row out of range becomes a placeholder with parent -1, which takes the top-row cell kind and
  // is returned unfilled below.
  const Row row = inRange ? rows_[static_cast<size_t>(indexPath.row)] : Row{-1, std::nullopt};
  const char* identifier = row.child ? kChildCell : kParentCell;
  auto cell = table.dequeueReusableCellWithIdentifier(identifier);
  if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, identifier);
  if (!source || !inRange) return cell;
  if (row.child) {
    cell->textLabel()->setText(source->labelForChildRow(*this, row.parent, *row.child));
    cell->textLabel()->setFont(source->childFont(*this));
    // A child shows its mark only when the data source shows selection and also supplies a mark
    // image.
    const bool marked = source->showsChildSelection(*this) && chosen_.contains({row.parent, *row.child});
    auto mark = source->selectionMark(*this);
    cell->setAccessoryView(marked && mark ? std::make_shared<ImageView>(*mark) : nullptr);
    return cell;
  }
  cell->textLabel()->setText(source->labelForParentRow(*this, row.parent));
  cell->textLabel()->setFont(source->parentFont(*this));
  if (auto icon = source->iconForParentRow(*this, row.parent)) {
    auto view = std::make_shared<ImageView>(*icon);
    // Rotating by pi turns the icon upside down while its row is open.
    if (source->rotatesParentIcon(*this) && expanded_.contains(row.parent)) {
      view->setTransform(AffineTransform::rotation(std::numbers::pi));
    }
    cell->setAccessoryView(view);
  } else {
    cell->setAccessoryView(nullptr);
  }
  return cell;
}

void ExpandableTableView::didSelectRowAtIndexPath(TableView& table, IndexPath indexPath) {
  // The row is deselected at once, so a chosen child is shown only by its mark.
  table.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= rows_.size()) return;
  const Row row = rows_[static_cast<size_t>(indexPath.row)];
  auto source = dataSource.lock();
  auto listener = delegate.lock();
  if (row.child) {
    // With single selection the earlier mark is dropped first; without a data source marks pile
    // up.
    if (source && !source->allowsMultipleChildSelection(*this)) chosen_.clear();
    chosen_.insert({row.parent, *row.child});
    // Reloaded before the delegate is told, so the marks are already redrawn.
    reloadData();
    if (listener) listener->didSelectChildRow(*this, row.parent, *row.child);
    return;
  }
  // A top row with no children does not toggle, but the delegate still hears the tap.
  if (source && source->numberOfChildRows(*this, row.parent) > 0) setExpanded(row.parent, !isExpanded(row.parent));
  if (listener) listener->didSelectParentRow(*this, row.parent);
}

}  // namespace mirevo::ui
