/*
 * Declares the table row view, the enums for its style, selection, accessory and editing, and its
 * private state. That state includes the table pointer, tap tracker and delete confirmation, which
 * only TableView, as a friend, drives.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"

namespace mirevo::ui {

class Button;
class ImageView;
class Label;
class TableView;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellEditingStyle { None, Delete, Insert };

// A row of a table. Content goes into `contentView`; the standard labels and
// image view are made on first use. A cell taken from the reuse queue keeps
// what it showed (prepareForReuse resets only selection, highlight and
// editing), as on the platform.
class TableViewCell : public View {
 public:
  // Equal to the 15-point margin the cell's layout uses for its content.
  static constexpr double kSeparatorInsetLeft = 15;

  // explicit stops a bare style from converting to a cell. The reuse identifier defaults to empty,
  // which describeState leaves out.
  explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});

  TableViewCellStyle style() const { return style_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  const std::shared_ptr<View>& contentView() const { return contentView_; }
  std::shared_ptr<Label> textLabel();
  // None for the default style, as on the platform.
  std::shared_ptr<Label> detailTextLabel();
  std::shared_ptr<ImageView> imageView();

  TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(TableViewCellAccessoryType type);
  const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
  void setAccessoryView(std::shared_ptr<View> view);
  // A public field with no setter. syncBackgrounds reads it only when selection or highlight
  // changes.
  TableViewCellSelectionStyle selectionStyle = TableViewCellSelectionStyle::Blue;
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> view);
  const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(std::shared_ptr<View> view);

  bool isSelected() const { return selected_; }
  // A subclass that overrides only the two-argument form hides this overload under C++ name lookup
  // unless it brings it back with a using-declaration.
  void setSelected(bool selected) { setSelected(selected, false); }
  virtual void setSelected(bool selected, bool animated);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated);
  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated);
  // An override that skips the base leaves selection, highlight, editing and any delete button as
  // they were.
  virtual void prepareForReuse();

  // The swipe's delete button.
  bool showingDeleteConfirmation() const { return deleteButton_ != nullptr; }
  const std::shared_ptr<Button>& deleteConfirmationButton() const { return deleteButton_; }

  // Non-owning, set by TableView. While it is null, touches go to View's default handling.
  TableView* tableView() const { return table_; }
  void layoutSubviews() override;
  void touchesBegan(const TouchSet& touches, const Event* event) override;
  void touchesMoved(const TouchSet& touches, const Event* event) override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  void touchesCancelled(const TouchSet& touches, const Event* event) override;
  // The cell claims a touch at any point given to it.
  bool actsOnTouchAt(Point) const override { return true; }
  void describeState(std::vector<std::string>& out) const override;

 private:
  // TableView sets table_ and shows or hides the delete confirmation through these private
  // members.
  friend class TableView;
  void showDeleteConfirmation(const std::string& title);
  void hideDeleteConfirmation();
  void syncBackgrounds();

  TableViewCellStyle style_;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> detailTextLabel_;
  std::shared_ptr<ImageView> imageView_;
  TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
  std::shared_ptr<View> accessoryView_;
  // Non-null only when the type is not None and no custom accessory view is set.
  std::shared_ptr<View> accessoryMark_;
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<View> selectedBackgroundView_;
  std::shared_ptr<Button> deleteButton_;
  bool selected_ = false;
  bool highlighted_ = false;
  bool editing_ = false;
  // Raw and non-owning. The delete action and touch methods check it for null before each use.
  TableView* table_ = nullptr;
  // Tracks one touch from began to ended so that only a tap that stays on the cell reaches the
  // table.
  TapTracker tap_;
};

}  // namespace mirevo::ui
