#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// A table cell with a title, a name and an editable-frame label, four
// slots for the caller's views (left, right, centre, bottom) and an arrow.
// On systems from 7.0 on its frame is inset by 10 points on each side.
// Nothing in the application makes one.
class QZTableViewCell : public ui::TableViewCell {
 public:
  static constexpr double kArrowSide = 16;

  QZTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  std::shared_ptr<ui::Label> titleLabel;
  std::shared_ptr<ui::Label> titleEditalbeFrameLabel;
  std::shared_ptr<ui::Label> nameLabel;
  // The cell's arrow ("ico_into.png"), hidden at first; it stands in for
  // the platform's accessory view.
  std::shared_ptr<ui::ImageView> accessoryView;
  double titleMargin = 10;

  const std::shared_ptr<ui::View>& leftView() const { return leftView_; }
  const std::shared_ptr<ui::View>& rightView() const { return rightView_; }
  const std::shared_ptr<ui::View>& centerView() const { return centerView_; }
  const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
  void setLeftView(std::shared_ptr<ui::View> view);
  void setRightView(std::shared_ptr<ui::View> view);
  void setCenterView(std::shared_ptr<ui::View> view);
  void setBottomView(std::shared_ptr<ui::View> view);

  void setFrame(const ui::Rect& frame) override;
  void layoutSubviews() override;
  void prepareForReuse() override;
  void setEditing(bool editing, bool animated) override;

 private:
  // Puts `view` in `slot`, in place of the view there before.
  void replaceSlot(std::shared_ptr<ui::View>& slot, std::shared_ptr<ui::View> view);

  std::shared_ptr<ui::View> leftView_;
  std::shared_ptr<ui::View> rightView_;
  std::shared_ptr<ui::View> centerView_;
  std::shared_ptr<ui::View> bottomView_;
};

}  // namespace mirevo
