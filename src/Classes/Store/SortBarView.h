#pragma once

#include <array>
#include <memory>
#include <optional>

#include "Classes/Store/GoodsListRules.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace mirevo {

// The sort bar of the goods lists: 默认, 按价格 and 按销量 across its
// width (tags 100, 101, 102), dividers between them and a selection bar
// under the selected one. It shows a `SortBarState`; its owner listens to
// the buttons and works out the next state.
class SortBarView : public ui::ImageView {
 public:
  static constexpr int kSortButtonTag = 100;
  static constexpr double kHeight = 40;

  static std::shared_ptr<SortBarView> make(double top, double width);
  explicit SortBarView(const ui::Rect& frame);

  // The button's index for a tag, or -1.
  static int indexOfTag(int tag);

  // Titles coloured, order types and the price arrow as `state` has them.
  void show(const SortBarState& state);
  // Slides the selection bar under button `index` in 0.15 s.
  void moveSelectionTo(int index);
  // A press of `sender`: the state after it, shown, with the selection bar
  // sliding under it; none for a button that is not the bar's.
  std::optional<SortBarState> press(const SortBarState& state, const ui::Button& sender);

  const std::array<std::shared_ptr<ui::Button>, 3>& buttons() const { return buttons_; }
  const std::shared_ptr<ui::ImageView>& selectionBar() const { return selection_; }

 private:
  void build();

  std::array<std::shared_ptr<ui::Button>, 3> buttons_;
  std::shared_ptr<ui::ImageView> selection_;
};

}  // namespace mirevo
