#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/VisibleCells.h"

namespace mirevo::ui {

class PanGestureRecognizer;
class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };

// Supplies a table's sections and rows. Operations are named after the
// platform's with the leading table keyword dropped.
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSectionsInTableView(TableView&) { return 1; }
  virtual int numberOfRowsInSection(TableView&, int section) = 0;
  virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath indexPath) = 0;
  virtual std::optional<std::string> titleForHeaderInSection(TableView&, int) { return std::nullopt; }
  virtual std::optional<std::string> titleForFooterInSection(TableView&, int) { return std::nullopt; }
  virtual bool canEditRowAtIndexPath(TableView&, IndexPath) { return true; }
  // Set it to offer swipe-to-delete: the platform offers the swipe only to a
  // data source that answers this operation.
  std::function<void(TableView&, TableViewCellEditingStyle, IndexPath)> commitEditingStyle;
};

// A table's delegate; operations whose absence matters return nothing when
// not answered (a height then comes from the table's defaults).
class TableViewDelegate : public virtual ScrollViewDelegate {
 public:
  virtual std::optional<double> heightForRowAtIndexPath(TableView&, IndexPath) { return std::nullopt; }
  virtual std::optional<double> heightForHeaderInSection(TableView&, int) { return std::nullopt; }
  virtual std::optional<double> heightForFooterInSection(TableView&, int) { return std::nullopt; }
  virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int) { return nullptr; }
  virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int) { return nullptr; }
  virtual void willDisplayCell(TableView&, TableViewCell&, IndexPath) {}
  virtual void didEndDisplayingCell(TableView&, TableViewCell&, IndexPath) {}
  virtual bool shouldHighlightRowAtIndexPath(TableView&, IndexPath) { return true; }
  virtual void didSelectRowAtIndexPath(TableView&, IndexPath) {}
  virtual void didDeselectRowAtIndexPath(TableView&, IndexPath) {}
  virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, IndexPath) {
    return TableViewCellEditingStyle::Delete;
  }
  virtual std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, IndexPath) {
    return std::nullopt;
  }
  virtual void willBeginEditingRowAtIndexPath(TableView&, IndexPath) {}
  virtual void didEndEditingRowAtIndexPath(TableView&, IndexPath) {}
};

// A scrolling list of rows in sections, with section headers and footers and
// a table header and footer view.
//
// When cells are made: counts and heights are read again at the first need
// after reloadData (or any reload), and cells for the rows in view are asked
// of the data source in the table's layout pass (the next turn of the run
// loop, or at once when visible cells, a visible cell or the visible rows
// are asked for). Rows leaving the view go to the reuse queue of their
// identifier; `dequeueReusableCellWithIdentifier` hands them out again with
// their old content (prepareForReuse only clears selection and editing).
//
// Heights: a row is `rowHeight` (44) unless the delegate answers. A section
// header is the delegate's height, else, in the plain style, 22 when the
// section has a title or a header view and 0 otherwise, and in the grouped
// style 10; the same for footers. Plain-style headers stay at the top while
// their section scrolls under them.
class TableView : public ScrollView {
 public:
  static constexpr double kDefaultRowHeight = 44;
  static constexpr double kPlainHeaderHeight = 22;
  static constexpr double kGroupedHeaderHeight = 10;
  static constexpr double kSwipeDistance = 30;

  explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
  ~TableView() override;

  TableViewStyle style() const { return style_; }
  std::weak_ptr<TableViewDataSource> dataSource;
  void setDelegate(std::weak_ptr<TableViewDelegate> d);
  std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }

  double rowHeight = kDefaultRowHeight;
  double sectionHeaderHeight = -1;  // -1: the style's default
  double sectionFooterHeight = -1;
  TableViewCellSeparatorStyle separatorStyle = TableViewCellSeparatorStyle::SingleLine;
  std::optional<Color> separatorColor;
  EdgeInsets separatorInset{0, TableViewCell::kSeparatorInsetLeft, 0, 0};
  bool allowsSelection = true;
  bool allowsSelectionDuringEditing = false;
  const std::shared_ptr<View>& tableHeaderView() const { return headerView_; }
  void setTableHeaderView(std::shared_ptr<View> view);
  const std::shared_ptr<View>& tableFooterView() const { return footerView_; }
  void setTableFooterView(std::shared_ptr<View> view);
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> view);

  // --- cells
  void registerCellClass(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> make);
  // A queued cell of that identifier, or a new one of a registered class,
  // else none.
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier, IndexPath indexPath);
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath indexPath);
  std::vector<std::shared_ptr<TableViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleRows();
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
  std::optional<IndexPath> indexPathForRowAtPoint(Point p);
  std::shared_ptr<View> headerViewForSection(int section);

  // --- data
  void reloadData();
  void reloadRowsAtIndexPaths(const std::vector<IndexPath>& rows, TableViewRowAnimation animation);
  void reloadSections(const std::set<int>& sections, TableViewRowAnimation animation);
  void insertRowsAtIndexPaths(const std::vector<IndexPath>& rows, TableViewRowAnimation animation);
  void deleteRowsAtIndexPaths(const std::vector<IndexPath>& rows, TableViewRowAnimation animation);
  void insertSections(const std::set<int>& sections, TableViewRowAnimation animation);
  void deleteSections(const std::set<int>& sections, TableViewRowAnimation animation);
  void beginUpdates();
  void endUpdates();
  int numberOfSections();
  int numberOfRowsInSection(int section);
  Rect rectForRowAtIndexPath(IndexPath indexPath);
  Rect rectForSection(int section);
  Rect rectForHeaderInSection(int section);
  Rect rectForFooterInSection(int section);

  // --- selection and scrolling
  std::optional<IndexPath> indexPathForSelectedRow() const;
  void selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position);
  void deselectRowAtIndexPath(IndexPath indexPath, bool animated);
  void scrollToRowAtIndexPath(IndexPath indexPath, TableViewScrollPosition position, bool animated);

  // --- editing
  bool isEditing() const { return editing_; }
  void setEditing(bool editing, bool animated = false);
  // The row showing its swipe delete button, if any.
  std::optional<IndexPath> swipedRow() const { return swiped_; }
  // Opens the delete button of a row, as a swipe to the left does; false
  // when the row cannot be deleted.
  bool beginSwipeToDelete(IndexPath indexPath);
  void endSwipeToDelete();

  void layoutSubviews() override;
  void describeState(std::vector<std::string>& out) const override;
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  // A touch closes a row swiped open.
  bool actsOnTouchAt(Point) const override { return swiped_.has_value(); }

 private:
  friend class TableViewCell;
  struct Section {
    double top = 0;
    double header = 0;
    double footer = 0;
    std::vector<double> rows;
    double height() const;
  };
  void ensureData();
  void recalculate();
  void layoutCells();
  void layoutHeaders();
  void enqueue(const std::shared_ptr<TableViewCell>& cell);
  void endDisplaying(IndexPath ip, const std::shared_ptr<TableViewCell>& cell);
  void dropVisibleCells(const std::function<bool(IndexPath)>& which);
  double defaultHeaderHeight(int section, bool footer);
  std::vector<int> rowCounts();
  // Row insertions and deletions, per section: inserted minus deleted.
  void changeRows(const std::map<int, int>& delta);
  void applyRowChanges(const std::vector<int>& before, const std::map<int, int>& delta);
  void changeSections();
  void cellTouchBegan(TableViewCell& cell);
  void cellTouchEnded(TableViewCell& cell);
  void cellTouchCancelled(TableViewCell& cell);
  void commitDelete(TableViewCell& cell);
  void handleSwipe(PanGestureRecognizer& pan);
  Rect rowRect(IndexPath ip) const;

  TableViewStyle style_;
  std::weak_ptr<TableViewDelegate> delegate_;
  std::vector<Section> sections_;
  bool dataDirty_ = true;
  // Inside beginUpdates/endUpdates the row changes are checked together at
  // the end, against the counts at the beginning: a block may delete one
  // row and insert another.
  struct PendingUpdate {
    std::vector<int> rowsBefore;
    std::map<int, int> rowDelta;
    bool sectionsChanged = false;
  };
  int updates_ = 0;
  std::optional<PendingUpdate> pending_;
  VisibleCells<TableViewCell> shown_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reuse_;
  std::map<std::string, std::function<std::shared_ptr<TableViewCell>()>> registered_;
  std::map<int, std::shared_ptr<View>> headers_;
  std::map<int, std::shared_ptr<View>> footers_;
  std::shared_ptr<View> headerView_;
  std::shared_ptr<View> footerView_;
  std::shared_ptr<View> backgroundView_;
  std::set<IndexPath> selected_;
  std::optional<IndexPath> swiped_;
  std::shared_ptr<PanGestureRecognizer> swipe_;
  bool editing_ = false;
  bool layingOut_ = false;
};

}  // namespace mirevo::ui
