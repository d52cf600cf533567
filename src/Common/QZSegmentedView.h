#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace mirevo {

// Nothing is sent to it; kept for the strip's owner.
class QZSegmentedViewDelegate {
 public:
  virtual ~QZSegmentedViewDelegate() = default;
};

// A strip of buttons side by side of which one is selected: the selected
// one shows its highlighted background at rest and no shadow, the others a
// light shadow. Nothing in the application makes one.
class QZSegmentedView : public ui::View {
 public:
  static constexpr double kDefaultButtonWidth = 64;
  static constexpr double kDefaultButtonHeight = 40;

  // initUI: a zero frame, clear background, subviews not clipped.
  static std::shared_ptr<QZSegmentedView> initUI();
  explicit QZSegmentedView(const ui::Rect& frame = {});
  ~QZSegmentedView() override;

  const std::vector<std::shared_ptr<ui::Button>>& items() const { return items_; }
  int64_t selectIndex() const { return selectIndex_; }
  bool isNeedTapAgain = false;
  bool isExitShadow = true;
  std::weak_ptr<QZSegmentedViewDelegate> delegate;

  // Appends a button (anything else is ignored) after the last one; the
  // strip grows to hold it.
  void addButton(const std::shared_ptr<ui::View>& view);
  void removeAllButtons();
  // Selects button `index`; an index outside the strip changes nothing.
  void setSelectIndex(int64_t index);
  void selectAction(ui::Button& button);

 private:
  static void swapBackgrounds(ui::Button& button);

  std::vector<std::shared_ptr<ui::Button>> items_;
  int64_t selectIndex_ = -1;
};

}  // namespace mirevo
