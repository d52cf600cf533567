#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/View.h"

namespace mirevo {

class KJActionSheet;

// Hears which item of a sheet was chosen.
class KJAcitionSheetDelegate {
 public:
  virtual ~KJAcitionSheetDelegate() = default;
  virtual void actionSheet(KJActionSheet& sheet, long clickedButtonAtIndex) {
    (void)sheet;
    (void)clickedButtonAtIndex;
  }
};

// A bottom sheet of full-width buttons over the dimmed screen, with an
// optional cancel button and room for views of the caller's; a chosen item
// hides the sheet and reports its index. Nothing in the application shows
// one.
class KJActionSheet : public ui::View {
 public:
  static constexpr double kBaseHeight = 60;
  static constexpr double kItemPitch = 38;
  static constexpr double kItemTop = 25;
  static constexpr double kItemHeight = 30;
  static constexpr double kSideMargin = 20;
  static constexpr double kCancelGap = 15;
  static constexpr double kCustomGap = 8;
  static constexpr double kSlideDuration = 0.25;

  // The sheet just below the screen: a button per item title, then the
  // cancel button.
  static std::shared_ptr<KJActionSheet> initWithDelegate(
      std::weak_ptr<KJAcitionSheetDelegate> delegate, const std::optional<std::string>& cancelButtonTitle,
      const std::optional<std::vector<std::string>>& itemsButtonTitles);
  // This form gives no sheet.
  static std::shared_ptr<KJActionSheet> initWithTitle(
      const std::optional<std::string>& title, std::weak_ptr<KJAcitionSheetDelegate> delegate,
      const std::optional<std::string>& rightButtonTitle, const std::optional<std::string>& leftButtonTitle,
      const std::optional<std::string>& cancelButtonTitle,
      const std::optional<std::vector<std::string>>& itemButtonTitles);

  KJActionSheet();

  void show();
  void hide();
  void itemAction(ui::Control& button);
  void cancelAction(ui::Control& button);

  // Puts `view` in the cancel place (replacing a cancel item), or below the
  // last item when there is none.
  void setCustomCancelItemView(const std::shared_ptr<ui::View>& view);
  // Inserts `view` among the items; the items from `index` on move down.
  void addCustomItemView(const std::shared_ptr<ui::View>& view, long index);
  void setCustomItemsViews(const std::vector<std::shared_ptr<ui::View>>& views);
  // Never set: always none.
  std::shared_ptr<ui::View> customCancelItemView() const { return nullptr; }
  std::vector<std::shared_ptr<ui::View>> customItemsViews() const { return {}; }

  double sheetHeight() const { return height_; }
  long itemsCount() const { return itemsCount_; }
  const std::vector<std::shared_ptr<ui::View>>& itemArray() const { return itemArray_; }
  const std::shared_ptr<ui::View>& cancelItem() const { return cancelItem_; }
  const std::shared_ptr<ui::View>& maskView() const { return maskView_; }

  std::weak_ptr<KJAcitionSheetDelegate> delegate;

 private:
  void build(const std::optional<std::string>& cancelTitle,
             const std::optional<std::vector<std::string>>& itemTitles);
  void setSheetHeight();
  void setItemTag(ui::View& item, long tag);
  // Makes `view` report to `action`: a control directly, any other view
  // through a clear control over it.
  void attachAction(const std::shared_ptr<ui::View>& view, void (KJActionSheet::*action)(ui::Control&));

  double height_ = kBaseHeight;
  long itemsCount_ = 0;
  std::vector<std::shared_ptr<ui::View>> itemArray_;
  std::shared_ptr<ui::View> cancelItem_;
  std::weak_ptr<ui::View> currentWindow_;
  std::shared_ptr<ui::View> maskView_;
  // The clear controls over custom views, by view.
  std::map<const ui::View*, std::shared_ptr<ui::Control>> overlays_;
};

}  // namespace mirevo
