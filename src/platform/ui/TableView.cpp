/*
 * Turns a data source's sections and rows into a scrolling list whose cells are made only for rows
 * in view. recalculate reads counts and heights into sections_, stacking each section below the
 * table header view, and sets the content size. Reloads, inserts and deletes only set dataDirty_,
 * so ensureData rebuilds the measurements at the next query or layout pass. layoutSubviews then
 * works out the visible rows, asks the data source for missing cells through shown_.keepOnly,
 * sends leaving cells to per-identifier reuse queues, and places headers above the cells.
 * Selection is kept as index paths in selected_, and swiped_ holds the one row whose delete button
 * is open.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "platform/sys/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace mirevo::ui {
namespace {

// The header or footer a table makes for a section title.
class TableSectionHeaderView : public View {
 public:
  TableSectionHeaderView(const std::string& title, bool grouped) {
    // Plain headers get an opaque strip because layoutHeaders pins them over cells scrolling
    // beneath; grouped titles sit on the table's own background.
    setBackgroundColor(grouped ? Color::clearColor() : Color::rgb255(247, 247, 247));
    label_ = std::make_shared<Label>();
    label_->setText(title);
    label_->setFont(grouped ? Font::systemFont(14) : Font::boldSystemFont(17));
    addSubview(label_);
  }
  // The label fills the header's full height with 15 points of inset on the left and right.
  void layoutSubviews() override { label_->setFrame(bounds().inset({0, 15, 0, 15})); }

 private:
  std::shared_ptr<Label> label_;
};

}  // namespace

// For example, a header of 22, rows of 44 and 44 and a footer of 0 give 110.
double TableView::Section::height() const {
  return header + footer + std::accumulate(rows.begin(), rows.end(), 0.0);
}

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
  alwaysBounceVertical = true;
  setBackgroundColor(style == TableViewStyle::Plain ? Color::whiteColor() : Color::rgb255(239, 239, 244));
  swipe_ = std::make_shared<PanGestureRecognizer>();
  // dynamic_cast yields null if the recognizer's view is not a TableView, and the action then does
  // nothing.
  swipe_->addAction([](GestureRecognizer& gr) {
    if (auto* table = dynamic_cast<TableView*>(gr.view())) table->handleSwipe(static_cast<PanGestureRecognizer&>(gr));
  });
  addGestureRecognizer(swipe_);
}

// Cells are shared and may outlive the table, so shown and queued cells lose their back pointer
// here.
TableView::~TableView() {
  for (const auto& [ip, cell] : shown_.map()) cell->table_ = nullptr;
  for (auto& [id, cells] : reuse_) {
    for (auto& c : cells) c->table_ = nullptr;
  }
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> d) {
  // The same object also serves as the scroll delegate; an already expired pointer leaves both
  // empty.
  std::weak_ptr<ScrollViewDelegate> base = d.lock();
  delegate_ = std::move(d);
  setScrollDelegate(std::move(base));
  // Row and header heights come from the delegate, so the data must be measured again.
  dataDirty_ = true;
  setNeedsLayout();
}

// recalculate keeps this view's current frame height and overwrites only its position and width,
// so set the height before assigning it.
void TableView::setTableHeaderView(std::shared_ptr<View> view) {
  if (headerView_) headerView_->removeFromSuperview();
  headerView_ = std::move(view);
  if (headerView_) addSubview(headerView_);
  dataDirty_ = true;
  setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
  if (footerView_) footerView_->removeFromSuperview();
  footerView_ = std::move(view);
  if (footerView_) addSubview(footerView_);
  dataDirty_ = true;
  setNeedsLayout();
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  // Index 0 keeps it behind every cell and header; it takes no vertical space, so the data stays
  // clean.
  if (backgroundView_) insertSubview(backgroundView_, 0);
  setNeedsLayout();
}

// ---------------------------------------------------------------- data

double TableView::defaultHeaderHeight(int section, bool footer) {
  // A grouped section always gets a height, explicit or 10. A plain one gets 0 unless it has a
  // non-empty title or a delegate view in headers_/footers_. For example, plain with
  // sectionHeaderHeight 30 and no title or view gives 0, while a title with -1 gives 22.
  const double explicitHeight = footer ? sectionFooterHeight : sectionHeaderHeight;
  if (style_ == TableViewStyle::Grouped) return explicitHeight >= 0 ? explicitHeight : kGroupedHeaderHeight;
  auto ds = dataSource.lock();
  bool has = false;
  if (ds) {
    const auto title = footer ? ds->titleForFooterInSection(*this, section) : ds->titleForHeaderInSection(*this, section);
    has = title && !title->empty();
  }
  // recalculate fills headers_ and footers_ before asking for heights, so this lookup sees the
  // delegate's views for this section.
  has = has || (footer ? footers_.count(section) : headers_.count(section));
  if (!has) return 0;
  return explicitHeight >= 0 ? explicitHeight : kPlainHeaderHeight;
}

void TableView::ensureData() {
  if (dataDirty_) recalculate();
}

void TableView::recalculate() {
  dataDirty_ = false;
  // Delegate header views are asked for again below, so the old ones leave the table first.
  for (auto& [s, v] : headers_) v->removeFromSuperview();
  for (auto& [s, v] : footers_) v->removeFromSuperview();
  headers_.clear();
  footers_.clear();
  auto ds = dataSource.lock();
  auto d = delegate_.lock();
  // A missing data source gives no sections; a negative count is treated as 0.
  const int count = ds ? std::max(0, ds->numberOfSectionsInTableView(*this)) : 0;
  sections_.assign(static_cast<size_t>(count), Section{});
  const double width = bounds().width();
  double y = 0;
  if (headerView_) {
    const double h = headerView_->frame().height();
    headerView_->setFrame({0, 0, width, h});
    y = h;
  }
  // Sections are stacked with a running y. A table header of 50 and one section of header 22 with
  // rows 44 and 44 give a section top of 50 and a content height of 160.
  for (int s = 0; s < count; ++s) {
    auto& sec = sections_[static_cast<size_t>(s)];
    sec.top = y;
    if (d) {
      if (auto v = d->viewForHeaderInSection(*this, s)) headers_[s] = v;
      if (auto v = d->viewForFooterInSection(*this, s)) footers_[s] = v;
    }
    const auto hh = d ? d->heightForHeaderInSection(*this, s) : std::nullopt;
    sec.header = hh ? std::max(0.0, *hh) : defaultHeaderHeight(s, false);
    // ds is non-null here, because count is above 0 only when a data source exists.
    const int rows = std::max(0, ds->numberOfRowsInSection(*this, s));
    sec.rows.resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      const auto rh = d ? d->heightForRowAtIndexPath(*this, {s, r}) : std::nullopt;
      // Never negative: layout walks rows downwards and stops below the view.
      sec.rows[static_cast<size_t>(r)] = std::max(0.0, rh ? *rh : rowHeight);
    }
    const auto fh = d ? d->heightForFooterInSection(*this, s) : std::nullopt;
    sec.footer = fh ? std::max(0.0, *fh) : defaultHeaderHeight(s, true);
    y += sec.height();
  }
  if (footerView_) {
    const double h = footerView_->frame().height();
    footerView_->setFrame({0, y, width, h});
    y += h;
  }
  // Content width follows the bounds; layoutSubviews corrects the width alone when the bounds
  // change later.
  setContentSize({width, y});
}

int TableView::numberOfSections() {
  ensureData();
  return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section) {
  ensureData();
  // An out-of-range section reports 0 rows instead of failing.
  if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
  return static_cast<int>(sections_[static_cast<size_t>(section)].rows.size());
}

// This does not call ensureData, so callers must have measured the data first. With header 22 and
// rows {44, 60, 44}, row 2 starts at top + 126 with height 44; an out-of-range path gives
// Rect::null.
Rect TableView::rowRect(IndexPath ip) const {
  if (ip.section < 0 || ip.section >= static_cast<int>(sections_.size())) return Rect::null();
  const auto& sec = sections_[static_cast<size_t>(ip.section)];
  if (ip.row < 0 || ip.row >= static_cast<int>(sec.rows.size())) return Rect::null();
  double y = sec.top + sec.header;
  for (int r = 0; r < ip.row; ++r) y += sec.rows[static_cast<size_t>(r)];
  return {0, y, bounds().width(), sec.rows[static_cast<size_t>(ip.row)]};
}

Rect TableView::rectForRowAtIndexPath(IndexPath ip) {
  ensureData();
  return rowRect(ip);
}

Rect TableView::rectForSection(int section) {
  ensureData();
  if (section < 0 || section >= static_cast<int>(sections_.size())) return Rect::null();
  const auto& sec = sections_[static_cast<size_t>(section)];
  return {0, sec.top, bounds().width(), sec.height()};
}

Rect TableView::rectForHeaderInSection(int section) {
  ensureData();
  if (section < 0 || section >= static_cast<int>(sections_.size())) return Rect::null();
  const auto& sec = sections_[static_cast<size_t>(section)];
  return {0, sec.top, bounds().width(), sec.header};
}

Rect TableView::rectForFooterInSection(int section) {
  ensureData();
  if (section < 0 || section >= static_cast<int>(sections_.size())) return Rect::null();
  const auto& sec = sections_[static_cast<size_t>(section)];
  // The footer occupies the last sec.footer points of the section.
  return {0, sec.top + sec.height() - sec.footer, bounds().width(), sec.footer};
}

void TableView::dropVisibleCells(const std::function<bool(IndexPath)>& which) {
  // Each matching shown cell goes through endDisplaying, so the delegate hears of it before the
  // cell is queued.
  shown_.removeIf(which, [this](IndexPath ip, const std::shared_ptr<TableViewCell>& cell) { endDisplaying(ip, cell); });
}

void TableView::endDisplaying(IndexPath ip, const std::shared_ptr<TableViewCell>& cell) {
  // The delegate is told before enqueue removes the cell from the table.
  if (auto d = delegate_.lock()) d->didEndDisplayingCell(*this, *cell, ip);
  enqueue(cell);
}

void TableView::reloadData() {
  selected_.clear();
  // swiped_ is cleared directly, so didEndEditingRowAtIndexPath is not sent on reload.
  swiped_.reset();
  dropVisibleCells([](IndexPath) { return true; });
  dataDirty_ = true;
  setNeedsLayout();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& rows, TableViewRowAnimation) {
  std::set<IndexPath> set(rows.begin(), rows.end());
  // Only the named rows lose their cells and are asked for again; all heights are still measured
  // again.
  dropVisibleCells([&](IndexPath ip) { return set.count(ip) > 0; });
  dataDirty_ = true;
  setNeedsLayout();
}

void TableView::reloadSections(const std::set<int>& sections, TableViewRowAnimation) {
  dropVisibleCells([&](IndexPath ip) { return sections.count(ip.section) > 0; });
  dataDirty_ = true;
  setNeedsLayout();
}

std::vector<int> TableView::rowCounts() {
  ensureData();
  std::vector<int> counts;
  for (const auto& s : sections_) counts.push_back(static_cast<int>(s.rows.size()));
  return counts;
}

void TableView::changeRows(const std::map<int, int>& delta) {
  // Inside an update block, deltas only accumulate per section. Deleting one row and inserting
  // another in section 0 nets {0: 0}.
  if (pending_) {
    for (const auto& [section, change] : delta) pending_->rowDelta[section] += change;
    return;
  }
  applyRowChanges(rowCounts(), delta);
}

// Each changed section must now hold its old count plus its delta; a section past the old counts
// starts at 0. With before {3} and delta {0: -1}, the data source must report 2 rows. Any mismatch
// stops at the first section, logs it, and falls back to a full reload.
void TableView::applyRowChanges(const std::vector<int>& before, const std::map<int, int>& delta) {
  dataDirty_ = true;
  ensureData();
  for (const auto& [section, change] : delta) {
    const int was = section < static_cast<int>(before.size()) ? before[static_cast<size_t>(section)] : 0;
    if (numberOfRowsInSection(section) != was + change) {
      // The platform refuses an update that does not match the data
      // source; the stand-in says so and shows the data source's truth.
      sys::Log::error("ui", "table update: section " + std::to_string(section) + " has " +
                                std::to_string(numberOfRowsInSection(section)) + " rows, expected " +
                                std::to_string(was + change));
      reloadData();
      return;
    }
  }
  selected_.clear();
  // On success every visible cell is dropped, so all rows in view get fresh cells at the next
  // layout.
  dropVisibleCells([](IndexPath) { return true; });
  setNeedsLayout();
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& rows, TableViewRowAnimation) {
  std::map<int, int> delta;
  for (const auto& ip : rows) delta[ip.section] += 1;
  changeRows(delta);
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& rows, TableViewRowAnimation) {
  std::map<int, int> delta;
  for (const auto& ip : rows) delta[ip.section] -= 1;
  // The delete button closes before the counts change, so didEndEditingRowAtIndexPath gets the
  // row's old index path.
  if (swiped_) endSwipeToDelete();
  changeRows(delta);
}

void TableView::insertSections(const std::set<int>&, TableViewRowAnimation) { changeSections(); }
void TableView::deleteSections(const std::set<int>&, TableViewRowAnimation) { changeSections(); }

void TableView::changeSections() {
  // Rows of moved sections cannot be counted section by section: the reload
  // shows the data source's truth.
  if (pending_) pending_->sectionsChanged = true;
  // The reload happens at once, even inside an update block; the flag makes endUpdates skip its
  // row check.
  reloadData();
}

void TableView::beginUpdates() {
  // Only the outermost call takes the snapshot, and rowCounts measures dirty data first, so the
  // counts come from before any change in the block.
  if (updates_++ == 0) pending_ = PendingUpdate{rowCounts(), {}, false};
}

void TableView::endUpdates() {
  // An unmatched endUpdates leaves updates_ at 0 instead of going negative.
  if (updates_ > 0) --updates_;
  if (updates_ > 0) return;
  // The pending update is taken out before being applied, so calls made during the check see no
  // open block.
  const auto update = std::exchange(pending_, std::nullopt);
  if (update && !update->rowDelta.empty() && !update->sectionsChanged) {
    applyRowChanges(update->rowsBefore, update->rowDelta);
    return;
  }
  // Nothing to check (no rows came or went, or sections did and the table
  // reloaded): the rows and their heights are read again.
  dataDirty_ = true;
  setNeedsLayout();
}

// ---------------------------------------------------------------- cells

void TableView::registerCellClass(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> make) {
  // A second registration for the same identifier replaces the first factory.
  registered_[identifier] = std::move(make);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  // Queued cells come out last-in first-out. If none is queued, a registered factory makes a fresh
  // cell; an empty factory counts as no registration.
  auto it = reuse_.find(identifier);
  if (it != reuse_.end() && !it->second.empty()) {
    auto cell = it->second.back();
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  if (auto r = registered_.find(identifier); r != registered_.end() && r->second) return r->second();
  return nullptr;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier, IndexPath indexPath) {
  auto cell = dequeueReusableCellWithIdentifier(identifier);
  // rectForRowAtIndexPath may measure the data first; an invalid path gives the cell a null frame.
  if (cell) cell->setFrame(rectForRowAtIndexPath(indexPath));
  return cell;
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
  cell->removeFromSuperview();
  cell->setHighlighted(false, false);
  // A cell without an identifier can never be dequeued, so it is let go instead of queued.
  if (cell->reuseIdentifier().empty()) {
    cell->table_ = nullptr;
    return;
  }
  reuse_[cell->reuseIdentifier()].push_back(cell);
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath ip) {
  // Layout runs first so that a pending reload has made its cells; a row outside the view gives no
  // cell.
  layoutIfNeeded();
  return shown_.at(ip);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
  layoutIfNeeded();
  return shown_.cells();
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
  layoutIfNeeded();
  return shown_.indexPaths();
}

// Only shown cells are found, and layout is not forced first; a queued cell gives none.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const { return shown_.indexOf(cell); }

// Scans rows top to bottom and stops once a row starts below p. Points on headers, footers or
// zero-height rows match nothing.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) {
  ensureData();
  const double width = bounds().width();
  for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
    const auto& sec = sections_[static_cast<size_t>(s)];
    double y = sec.top + sec.header;  // summed row by row, as rowRect sums
    for (int r = 0; r < static_cast<int>(sec.rows.size()); ++r) {
      if (y > p.y) return std::nullopt;  // rows only go down from here
      const double height = sec.rows[static_cast<size_t>(r)];
      if (Rect(0, y, width, height).contains(p)) return IndexPath{s, r};
      y += height;
    }
  }
  return std::nullopt;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
  layoutIfNeeded();
  auto it = headers_.find(section);
  // A cached header that is not in the view hierarchy, such as one scrolled away, counts as
  // absent.
  if (it == headers_.end() || !it->second->superviewPtr()) return nullptr;
  return it->second;
}

// ---------------------------------------------------------------- layout

void TableView::layoutSubviews() {
  // Re-entrant calls caused by the work below, such as frame changes or delegate callbacks, return
  // at once.
  if (layingOut_) return;
  layingOut_ = true;
  ensureData();
  // Only the width is corrected here; the height comes from recalculate.
  if (std::fabs(contentSize().width - bounds().width()) > 1e-9) setContentSize({bounds().width(), contentSize().height});
  if (backgroundView_) backgroundView_->setFrame(bounds());
  layoutCells();
  // Headers are handled after cells so they can be brought in front of any cells just added.
  layoutHeaders();
  layingOut_ = false;
}

void TableView::layoutCells() {
  // wanted maps each row that should have a cell to its frame.
  const Rect visibleRect = bounds();
  std::map<IndexPath, Rect> wanted;
  for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
    const auto& sec = sections_[static_cast<size_t>(s)];
    if (sec.top >= visibleRect.maxY()) break;  // this section and all after it are below the view
    // A section entirely above the view is skipped, but later ones may still be in view.
    if (!Rect(0, sec.top, visibleRect.width(), sec.height()).intersects(visibleRect)) continue;
    // One running y for the whole section, summed as rowRect sums it.
    double y = sec.top + sec.header;
    for (int r = 0; r < static_cast<int>(sec.rows.size()) && y < visibleRect.maxY(); ++r) {
      const double height = sec.rows[static_cast<size_t>(r)];
      const Rect rr{0, y, visibleRect.width(), height};
      // Zero-height rows never get a cell.
      if (height > 0 && rr.intersects(visibleRect)) wanted.emplace(IndexPath{s, r}, rr);
      y += height;
    }
  }
  // The row being edited stays while it is out of view (the keyboard
  // shrinks a form's table under it), so its field keeps the typing.
  if (const auto* editing = dynamic_cast<const View*>(Responder::current())) {
    for (const auto& [ip, cell] : shown_.map()) {
      if (!editing->isDescendantOf(cell.get())) continue;
      if (const Rect row = rowRect(ip); !row.isNull()) wanted.emplace(ip, row);
      break;
    }
  }
  auto ds = dataSource.lock();
  auto d = delegate_.lock();
  // keepOnly ends rows missing from wanted, makes cells for new ones with the factory below, and
  // then lets the delegate know they will be displayed.
  shown_.keepOnly(
      wanted, *this, backgroundView_ ? 1 : 0,
      [this](IndexPath ip, const std::shared_ptr<TableViewCell>& cell) { endDisplaying(ip, cell); },
      [&](IndexPath ip, const Rect& frame) -> std::shared_ptr<TableViewCell> {
        if (!ds) return nullptr;
        auto cell = ds->cellForRowAtIndexPath(*this, ip);
        if (!cell) {
          sys::Log::error("ui", "table: the data source gave no cell for row " + ip.description());
          return nullptr;
        }
        cell->table_ = this;
        cell->setFrame(frame);
        // State is set from the table's records, so a reused cell matches the current selection
        // and editing mode.
        cell->setSelected(selected_.count(ip) > 0, false);
        if (cell->isEditing() != editing_) cell->setEditing(editing_, false);
        return cell;
      },
      [&](IndexPath ip, TableViewCell& cell) {
        if (d) d->willDisplayCell(*this, cell, ip);
      });
}

// Title-made headers are created lazily and cached in headers_/footers_ until the next
// recalculate; zero-height and off-screen ones leave the hierarchy.
void TableView::layoutHeaders() {
  auto ds = dataSource.lock();
  const Rect visibleRect = bounds();
  const double pinTop = visibleRect.minY() + contentInset().top;
  for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
    const auto& sec = sections_[static_cast<size_t>(s)];
    for (bool footer : {false, true}) {
      const double h = footer ? sec.footer : sec.header;
      auto& map = footer ? footers_ : headers_;
      auto it = map.find(s);
      if (h <= 0) {
        if (it != map.end()) it->second->removeFromSuperview();
        continue;
      }
      if (it == map.end()) {
        const auto title = ds ? (footer ? ds->titleForFooterInSection(*this, s) : ds->titleForHeaderInSection(*this, s))
                              : std::nullopt;
        if (!title || title->empty()) continue;
        it = map.emplace(s, std::make_shared<TableSectionHeaderView>(*title, style_ == TableViewStyle::Grouped)).first;
      }
      double y = footer ? sec.top + sec.height() - sec.footer : sec.top;
      if (!footer && style_ == TableViewStyle::Plain) {
        // A plain table's header stays at the top while its section passes.
        y = std::max(y, std::min(pinTop, sec.top + sec.height() - h));
      }
      const Rect f{0, y, visibleRect.width(), h};
      auto& v = it->second;
      v->setFrame(f);
      if (!f.intersects(visibleRect)) {
        v->removeFromSuperview();
        continue;
      }
      if (v->superviewPtr() != this) addSubview(v);
      else bringSubviewToFront(v.get());
    }
  }
}

// ---------------------------------------------------------------- selection

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
  if (selected_.empty()) return std::nullopt;
  // selected_ is ordered, so the smallest selected path is returned.
  return *selected_.begin();
}

// Unlike a tap, this sends no select or deselect calls to the delegate. A null path only clears
// the selection, and rows out of view get their state when layoutCells makes their cells.
void TableView::selectRowAtIndexPath(std::optional<IndexPath> ip, bool animated, TableViewScrollPosition position) {
  for (const auto& old : selected_) {
    if (auto cell = shown_.at(old)) cell->setSelected(false, animated);
  }
  selected_.clear();
  if (!ip) return;
  selected_.insert(*ip);
  if (auto cell = shown_.at(*ip)) cell->setSelected(true, animated);
  if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*ip, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath ip, bool animated) {
  selected_.erase(ip);
  if (auto cell = shown_.at(ip)) cell->setSelected(false, animated);
}

void TableView::scrollToRowAtIndexPath(IndexPath ip, TableViewScrollPosition position, bool animated) {
  ensureData();
  const Rect r = rowRect(ip);
  if (r.isNull()) {
    sys::Log::error("ui", "table: no row " + ip.description() + " to scroll to");
    return;
  }
  const Rect b = bounds();
  // In a plain table the pinned header would cover the row, so its height is allowed for at the
  // top.
  const double header = style_ == TableViewStyle::Plain ? sections_[static_cast<size_t>(ip.section)].header : 0;
  Point target = b.origin;
  switch (position) {
    case TableViewScrollPosition::Top: target.y = r.minY() - header - contentInset().top; break;
    // A row with midY 500 in a 400-point view gives an offset of 300.
    case TableViewScrollPosition::Middle: target.y = r.midY() - b.height() / 2; break;
    case TableViewScrollPosition::Bottom: target.y = r.maxY() - b.height() + contentInset().bottom; break;
    case TableViewScrollPosition::None:
      // None scrolls only when the row is partly hidden, by the smallest amount that shows it.
      if (r.minY() - header < b.minY() + contentInset().top) {
        target.y = r.minY() - header - contentInset().top;
      } else if (r.maxY() > b.maxY() - contentInset().bottom) {
        target.y = r.maxY() - b.height() + contentInset().bottom;
      }
      break;
  }
  const Point min = minimumContentOffset();
  const Point max = maximumContentOffset();
  // Clamping keeps the target inside the scrollable range, so rows near the ends stop at the edge.
  target.y = std::clamp(target.y, min.y, max.y);
  if (target != b.origin) setContentOffset(target, animated);
}

void TableView::cellTouchBegan(TableViewCell& cell) {
  const auto ip = indexPathForCell(cell);
  // Nothing highlights while a delete button is open or while selection is off for the current
  // mode.
  if (!ip || swiped_ || !allowsSelection || (editing_ && !allowsSelectionDuringEditing)) return;
  auto d = delegate_.lock();
  if (d && !d->shouldHighlightRowAtIndexPath(*this, *ip)) return;
  cell.setHighlighted(true, false);
}

void TableView::cellTouchCancelled(TableViewCell& cell) { cell.setHighlighted(false, false); }

void TableView::cellTouchEnded(TableViewCell& cell) {
  // Holds the table until return in case a delegate callback drops the last other reference to it.
  auto keep = weak_from_this().lock();
  cell.setHighlighted(false, false);
  if (swiped_) {
    // A tap while a delete button shows only puts the button away.
    endSwipeToDelete();
    return;
  }
  const auto ip = indexPathForCell(cell);
  if (!ip || !allowsSelection || (editing_ && !allowsSelectionDuringEditing)) return;
  auto d = delegate_.lock();
  // The set is copied because it is erased during the loop; deselect calls come before the select
  // call. Tapping the selected row again sends only didSelect.
  const auto previous = selected_;
  for (const auto& old : previous) {
    if (old == *ip) continue;
    selected_.erase(old);
    if (auto shownCell = shown_.at(old)) shownCell->setSelected(false, false);
    if (d) d->didDeselectRowAtIndexPath(*this, old);
  }
  selected_.insert(*ip);
  cell.setSelected(true, false);
  if (d) d->didSelectRowAtIndexPath(*this, *ip);
}

// ---------------------------------------------------------------- editing

void TableView::setEditing(bool editing, bool animated) {
  // Any open delete button closes first; cells made later take the mode from layoutCells.
  if (swiped_) endSwipeToDelete();
  editing_ = editing;
  for (const auto& [ip, cell] : shown_.map()) cell->setEditing(editing, animated);
}

bool TableView::beginSwipeToDelete(IndexPath ip) {
  auto ds = dataSource.lock();
  // Swiping is offered only when the data source sets commitEditingStyle and the table is not in
  // editing mode.
  if (!ds || !ds->commitEditingStyle || editing_) return false;
  if (!ds->canEditRowAtIndexPath(*this, ip)) return false;
  auto d = delegate_.lock();
  if (d && d->editingStyleForRowAtIndexPath(*this, ip) != TableViewCellEditingStyle::Delete) return false;
  // This forces layout, so a row out of view has no cell and cannot be swiped.
  auto cell = cellForRowAtIndexPath(ip);
  if (!cell) return false;
  // Only one row may be open, so any other row closes before this one opens.
  if (swiped_) endSwipeToDelete();
  swiped_ = ip;
  if (d) d->willBeginEditingRowAtIndexPath(*this, ip);
  // In the device's language.
  std::string title = "删除";
  if (d) {
    // A title from the delegate replaces the default.
    if (auto t = d->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, ip)) title = *t;
  }
  cell->showDeleteConfirmation(title);
  return true;
}

void TableView::endSwipeToDelete() {
  if (!swiped_) return;
  const IndexPath ip = *swiped_;
  // swiped_ is cleared before the callbacks, so calls made from them see no open row.
  swiped_.reset();
  if (auto cell = shown_.at(ip)) cell->hideDeleteConfirmation();
  if (auto d = delegate_.lock()) d->didEndEditingRowAtIndexPath(*this, ip);
}

void TableView::commitDelete(TableViewCell& cell) {
  auto keep = weak_from_this().lock();
  // The path is read before committing, because the commit usually deletes the row and changes the
  // mapping.
  const auto ip = indexPathForCell(cell);
  auto ds = dataSource.lock();
  if (!ip || !ds || !ds->commitEditingStyle) return;
  // A copy keeps the function alive if the data source replaces commitEditingStyle during the
  // call.
  auto commit = ds->commitEditingStyle;
  commit(*this, TableViewCellEditingStyle::Delete, *ip);
  // If the commit already deleted rows, deleteRowsAtIndexPaths has closed the swipe and this
  // returns at once.
  endSwipeToDelete();
}

void TableView::handleSwipe(PanGestureRecognizer& pan) {
  if (pan.state() != GestureState::Ended) return;
  const Point t = pan.translationInView(this);
  // The pan must end at least 30 points to the left and move more sideways than up or down.
  if (t.x > -kSwipeDistance || std::fabs(t.x) < std::fabs(t.y)) return;
  const Point end = pan.locationInView(this);
  // The row is found at the pan's start. Ending at (100, 210) after moving (-40, 5) checks (140,
  // 205).
  if (auto ip = indexPathForRowAtPoint({end.x - t.x, end.y - t.y})) beginSwipeToDelete(*ip);
}

bool TableView::gestureRecognizerShouldBegin(GestureRecognizer& gr) {
  if (&gr != swipe_.get()) return ScrollView::gestureRecognizerShouldBegin(gr);
  const Point m = swipe_->initialMovement();
  auto ds = dataSource.lock();
  // Only an initial leftward, mostly horizontal move starts the swipe, so vertical drags stay with
  // scrolling.
  return m.x < 0 && std::fabs(m.x) > std::fabs(m.y) && ds && ds->commitEditingStyle && !editing_;
}

void TableView::touchesEnded(const TouchSet& touches, const Event* event) {
  // A touch ending on the table while a row is open only closes it and is not passed on to
  // scrolling.
  if (swiped_) {
    endSwipeToDelete();
    return;
  }
  ScrollView::touchesEnded(touches, event);
}

void TableView::describeState(std::vector<std::string>& out) const {
  ScrollView::describeState(out);
  if (style_ == TableViewStyle::Grouped) out.push_back("grouped");
  size_t rows = 0;
  // Counts come from the last measurement; describeState is const and does not measure again.
  for (const auto& s : sections_) rows += s.rows.size();
  out.push_back("sections=" + std::to_string(sections_.size()) + " rows=" + std::to_string(rows));
  if (editing_) out.push_back("editing");
}

}  // namespace mirevo::ui
