/*
 * Implements a table row view that creates its standard labels and image view on first request,
 * inside a content view that fills the cell less the space kept on the right. Layout runs from the
 * right edge leftward: the delete button first, then the accessory, then the content view's width,
 * and last the labels and image inside the content view according to the style. Selection and
 * highlight go through syncBackgrounds, which shows the selected background and highlights
 * whichever subviews exist. While the cell has a table (table_ set), touches and the delete button
 * report to that table rather than to View's default handling.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mirevo::ui {
namespace {

// Used as the content's left inset, the inset from the right edge, the gap after an image and half
// of the delete button's extra width.
constexpr double kMargin = 15;
// Width taken from the content view by a built-in mark. It is set apart from the mark's own
// 8-point frame.
constexpr double kBuiltInAccessoryWidth = 33;

// The view the cell's content lives in.
class TableViewCellContentView : public View {
 public:
  using View::View;
};

// Used only by describeState. The trailing return covers a value outside the listed cases.
std::string accessoryName(TableViewCellAccessoryType t) {
  switch (t) {
    case TableViewCellAccessoryType::None: return "none";
    case TableViewCellAccessoryType::DisclosureIndicator: return "disclosure";
    case TableViewCellAccessoryType::DetailDisclosureButton: return "detail-disclosure";
    case TableViewCellAccessoryType::Checkmark: return "checkmark";
    case TableViewCellAccessoryType::DetailButton: return "detail";
  }
  return "none";
}

}  // namespace

// Starts at 320 by 44 with a content view the size of those bounds, so the content has a frame
// before the first layout pass.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
  setBackgroundColor(Color::whiteColor());
  contentView_ = std::make_shared<TableViewCellContentView>(bounds());
  addSubview(contentView_);
}

// Made the first time it is asked for, in every style. setNeedsLayout lets the next pass give it a
// frame.
std::shared_ptr<Label> TableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<Label>();
    textLabel_->setFont(Font::systemFont(18));
    contentView_->addSubview(textLabel_);
    setNeedsLayout();
  }
  return textLabel_;
}

// Default style gets null on every call and no label is made. Subtitle gets a 12-point label.
// Value1 and Value2 get a 17-point grey label.
std::shared_ptr<Label> TableViewCell::detailTextLabel() {
  if (style_ == TableViewCellStyle::Default) return nullptr;
  if (!detailTextLabel_) {
    detailTextLabel_ = std::make_shared<Label>();
    if (style_ == TableViewCellStyle::Subtitle) {
      detailTextLabel_->setFont(Font::systemFont(12));
    } else {
      detailTextLabel_->setFont(Font::systemFont(17));
      detailTextLabel_->setTextColor(Color::rgb255(142, 142, 147));
    }
    contentView_->addSubview(detailTextLabel_);
    setNeedsLayout();
  }
  return detailTextLabel_;
}

// Made on first request. Layout gives it a frame only while it holds a non-empty image.
std::shared_ptr<ImageView> TableViewCell::imageView() {
  if (!imageView_) {
    imageView_ = std::make_shared<ImageView>();
    contentView_->addSubview(imageView_);
    setNeedsLayout();
  }
  return imageView_;
}

// Always drops the old mark. A fresh 8 by 13 mark is made only for a type other than None when no
// custom accessory view is set. With a custom view set, the type is only stored, and
// setAccessoryView brings the mark back once that view is cleared.
void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
  accessoryType_ = type;
  if (accessoryMark_) accessoryMark_->removeFromSuperview();
  accessoryMark_.reset();
  if (type != TableViewCellAccessoryType::None && !accessoryView_) {
    accessoryMark_ = std::make_shared<View>(Rect{0, 0, 8, 13});
    addInternalSubview(accessoryMark_);
  }
  setNeedsLayout();
}

// A custom view removes the built-in mark. Passing null reruns setAccessoryType with the stored
// type, so the mark for that type comes back.
void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = std::move(view);
  if (accessoryView_) {
    addSubview(accessoryView_);
    if (accessoryMark_) accessoryMark_->removeFromSuperview();
    accessoryMark_.reset();
  } else {
    setAccessoryType(accessoryType_);
  }
  setNeedsLayout();
}

// Index 0 puts the background behind the content view and every other subview.
void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  if (backgroundView_) insertSubview(backgroundView_, 0);
  syncBackgrounds();
  setNeedsLayout();
}

// Goes at index 1 when a background view exists, so it stays above the background but below the
// content. If the background is set later, that background goes in at 0, and the same order still
// holds.
void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = std::move(view);
  if (selectedBackgroundView_) {
    insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
  }
  syncBackgrounds();
  setNeedsLayout();
}

// on needs selected or highlighted and a selection style other than None. For example, a selected
// cell with style None keeps its selected background hidden. Only subviews that already exist are
// touched, so a label made later is not highlighted until the next sync. selectionStyle is read
// only here, so a change to it shows at the next selection or highlight call.
void TableViewCell::syncBackgrounds() {
  const bool on = (selected_ || highlighted_) && selectionStyle != TableViewCellSelectionStyle::None;
  if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!on);
  if (textLabel_) textLabel_->setHighlighted(on);
  if (detailTextLabel_) detailTextLabel_->setHighlighted(on);
  if (imageView_) imageView_->setHighlighted(on);
}

// The animated flag is ignored; the change is immediate.
void TableViewCell::setSelected(bool selected, bool) {
  selected_ = selected;
  syncBackgrounds();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
  highlighted_ = highlighted;
  syncBackgrounds();
}

// Layout hides the accessory while editing and gives its space back to the content.
void TableViewCell::setEditing(bool editing, bool) {
  editing_ = editing;
  setNeedsLayout();
}

// Also removes any delete button. Labels, image and accessory keep what they held.
void TableViewCell::prepareForReuse() {
  selected_ = false;
  highlighted_ = false;
  editing_ = false;
  hideDeleteConfirmation();
  syncBackgrounds();
}

// Makes the button once. Later calls only update its title and font. The action holds the cell
// weakly, so the cell owning the button holding the action does not form a cycle. shared_from_this
// requires the cell to be owned by a shared_ptr. table_ is checked when the tap happens, not when
// the button is made.
void TableViewCell::showDeleteConfirmation(const std::string& title) {
  if (!deleteButton_) {
    deleteButton_ = std::make_shared<Button>(ButtonType::Custom);
    deleteButton_->setBackgroundColor(Color::redColor());
    std::weak_ptr<TableViewCell> weak = std::static_pointer_cast<TableViewCell>(shared_from_this());
    deleteButton_->addAction(
        [weak](Control&) {
          auto cell = weak.lock();
          if (cell && cell->table_) cell->table_->commitDelete(*cell);
        },
        kControlEventTouchUpInside);
    addSubview(deleteButton_);
  }
  deleteButton_->setTitle(title);
  deleteButton_->titleLabel()->setFont(Font::systemFont(17));
  setNeedsLayout();
}

// Does nothing when no confirmation is showing.
void TableViewCell::hideDeleteConfirmation() {
  if (!deleteButton_) return;
  deleteButton_->removeFromSuperview();
  deleteButton_.reset();
  setNeedsLayout();
}

// Example: width 320, a delete button that fits 60 wide, and a built-in mark. The button becomes
// 90 wide at x 230. The mark goes at x 207 (230 − 15 − 8), and right drops to 197. With a 30-point
// image the text starts at x 60 and is 122 wide (197 − 60 − 15).
void TableViewCell::layoutSubviews() {
  const Rect b = bounds();
  double right = b.width();
  if (deleteButton_) {
    const Size s = deleteButton_->sizeThatFits({});
    const double w = s.width + 2 * kMargin;
    deleteButton_->setFrame({b.width() - w, 0, w, b.height()});
    right -= w;
  }
  if (accessoryView_) {
    const Rect f = accessoryView_->frame();
    accessoryView_->setFrame({right - kMargin - f.width(), (b.height() - f.height()) / 2, f.width(), f.height()});
    // While editing, the view keeps its frame but is hidden, and right is not reduced.
    accessoryView_->setHidden(editing_);
    if (!editing_) right -= f.width() + kMargin;
  } else if (accessoryMark_) {
    accessoryMark_->setFrame({right - kMargin - 8, (b.height() - 13) / 2, 8, 13});
    accessoryMark_->setHidden(editing_);
    if (!editing_) right -= kBuiltInAccessoryWidth;
  }
  // The clamp keeps the width at zero or above when the delete button and accessory together
  // exceed the cell's width.
  contentView_->setFrame({0, 0, std::max(0.0, right), b.height()});
  if (backgroundView_) backgroundView_->setFrame(b);
  if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);

  const Rect c = contentView_->bounds();
  double x = kMargin;
  // Without a non-empty image the image view's frame is left alone and text starts at the margin.
  if (imageView_ && imageView_->image() && !imageView_->image()->isEmpty()) {
    const Size s = imageView_->image()->size();
    imageView_->setFrame({kMargin, (c.height() - s.height) / 2, s.width, s.height});
    x = kMargin + s.width + kMargin;
  }
  const double w = std::max(0.0, c.width() - x - kMargin);
  switch (style_) {
    case TableViewCellStyle::Default:
      if (textLabel_) textLabel_->setFrame({x, 0, w, c.height()});
      break;
    case TableViewCellStyle::Value1:
    // In the example's 122-point width, a detail that fits 50 goes at x 132, right-aligned, and
    // the text label gets the remaining 72. The detail is capped at w so it cannot push past the
    // left inset.
    case TableViewCellStyle::Value2: {
      double dw = 0;
      if (detailTextLabel_) {
        dw = std::min(w, detailTextLabel_->sizeThatFits({}).width);
        detailTextLabel_->setFrame({c.width() - kMargin - dw, 0, dw, c.height()});
      }
      if (textLabel_) textLabel_->setFrame({x, 0, std::max(0.0, w - dw), c.height()});
      break;
    }
    // The two lines are stacked and centred as a pair. With a 44-point height and line heights of
    // 21 and 14, top is 4.5 and the detail starts at 25.5. A missing label adds no height.
    case TableViewCellStyle::Subtitle: {
      const double th = textLabel_ ? textLabel_->font().lineHeight() : 0;
      const double dh = detailTextLabel_ ? detailTextLabel_->font().lineHeight() : 0;
      const double top = (c.height() - th - dh) / 2;
      if (textLabel_) textLabel_->setFrame({x, top, w, th});
      if (detailTextLabel_) detailTextLabel_->setFrame({x, top + th, w, dh});
      break;
    }
  }
}

// Inside a table the tracker starts, the table is told, and View's handling is skipped.
void TableViewCell::touchesBegan(const TouchSet& touches, const Event* event) {
  if (table_) {
    tap_.began(touches);
    table_->cellTouchBegan(*this);
    return;
  }
  View::touchesBegan(touches, event);
}

// Inside a table a move is never forwarded to View, whether or not it cancels.
void TableViewCell::touchesMoved(const TouchSet& touches, const Event* event) {
  if (table_) {
    // A finger that wanders off is no tap on the cell.
    if (tap_.wanderedOff(touches)) table_->cellTouchCancelled(*this);
    return;
  }
  View::touchesMoved(touches, event);
}

// When the tracker does not report a tap, the table hears nothing from this method.
void TableViewCell::touchesEnded(const TouchSet& touches, const Event* event) {
  if (table_) {
    if (tap_.endedAsTap()) table_->cellTouchEnded(*this);
    return;
  }
  View::touchesEnded(touches, event);
}

void TableViewCell::touchesCancelled(const TouchSet& touches, const Event* event) {
  if (table_) {
    table_->cellTouchCancelled(*this);
    return;
  }
  View::touchesCancelled(touches, event);
}

// An accessory is listed only for a built-in mark; a custom accessory view is not named.
void TableViewCell::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  if (!reuseIdentifier_.empty()) out.push_back("reuse=" + reuseIdentifier_);
  if (selected_) out.push_back("selected");
  if (highlighted_) out.push_back("highlighted");
  if (editing_) out.push_back("editing");
  if (accessoryType_ != TableViewCellAccessoryType::None && !accessoryView_) {
    out.push_back("accessory=" + accessoryName(accessoryType_));
  }
  if (deleteButton_) out.push_back("delete-confirmation");
}

}  // namespace mirevo::ui
