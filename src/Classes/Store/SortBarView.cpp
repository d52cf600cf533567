/*
 * Builds and repaints the store's three-button sort bar. make constructs the view, build lays out
 * the buttons, two dividers and the one-point selection bar, and show then paints the default
 * SortBarState. press turns a tapped button's tag into an index, asks clickSortButton for the next
 * state, repaints with show and slides the selection bar. The view keeps no state of its own, so
 * the owner must keep the returned state and pass it back on the next press.
 */
#include "Classes/Store/SortBarView.h"

#include "Common/UIButtonOrder.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace mirevo {
namespace {

ui::Color selectedTitleColor() { return ui::Color::rgb255(138, 58, 82); }
ui::Color plainTitleColor() { return ui::Color::rgb255(136, 136, 136); }

// Normal and highlighted get the same colour, so the title keeps its colour while the button is
// held down.
void setTitleColor(ui::Button& button, const ui::Color& color) {
  button.setTitleColor(color, ui::kControlStateNormal);
  button.setTitleColor(color, ui::kControlStateHighlighted);
}

}  // namespace

// build has to come before show, because show reads every entry of buttons_ and build is what
// fills them.
std::shared_ptr<SortBarView> SortBarView::make(double top, double width) {
  auto bar = std::make_shared<SortBarView>(ui::Rect{0, top, width, kHeight});
  bar->build();
  bar->show(SortBarState{});
  return bar;
}

SortBarView::SortBarView(const ui::Rect& frame) : ui::ImageView(ui::Image::named("com_tabbar_bg")) {
  setFrame(frame);
  // Turned on so the buttons laid inside this image view can receive taps.
  userInteractionEnabled = true;
}

// Tag 101 gives index 1; tags 99 and 103 fall outside 0..2 and give -1.
int SortBarView::indexOfTag(int tag) {
  const int index = tag - kSortButtonTag;
  return index >= 0 && index < 3 ? index : -1;
}

void SortBarView::build() {
  // With a width of 320, each button is about 106.67 wide, placed at x 0, 106.67 and 213.33.
  const double third = width() / 3;
  const double screenWidth = ui::Screen::main().bounds().width();
  const char* titles[] = {"默认", "按价格", "按销量"};
  for (int i = 0; i < 3; ++i) {
    auto button = std::make_shared<ui::Button>(ui::Rect{third * i, 0, third, kHeight});
    button->setTitle(titles[i]);
    button->titleLabel()->setFont(ui::Font::systemFont(12));
    button->tag = kSortButtonTag + i;
    if (i == 1) {
      // The arrow stands to the right of the title.
      button->setImageEdgeInsets({12, screenWidth * 70 / 320, 12, screenWidth * 25 / 320});
      button->setTitleEdgeInsets({14, 8, 14, 40});
    }
    addSubview(button);
    // Slot i holds the button tagged kSortButtonTag + i; indexOfTag and show both rely on that
    // match.
    buttons_[static_cast<size_t>(i)] = button;
  }
  for (int i = 1; i < 3; ++i) {
    auto divide = std::make_shared<ui::ImageView>(ui::Image::named("com_tabbar_divide"));
    // Dividers sit at one and two thirds of the width and are vertically centred: y = (40 - 18) /
    // 2 = 11.
    divide->setFrame({third * i, (kHeight - 18) / 2, 0.5, 18});
    addSubview(divide);
  }
  selection_ = std::make_shared<ui::ImageView>(ui::Image::named("com_tabbar_sort_selecter.png").stretchable(1, 1));
  // A one-point line along the bottom edge, one third wide, starting under button 0.
  selection_->setFrame({0, kHeight - 1, third, 1});
  addSubview(selection_);
}

void SortBarView::show(const SortBarState& state) {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    UIButtonOrder::setButtonOrderType(*buttons_[i], state.orderTypes[i]);
    // A selected index of -1 or outside 0..2 leaves all three titles in the plain colour.
    setTitleColor(*buttons_[i], static_cast<int>(i) == state.selected ? selectedTitleColor() : plainTitleColor());
  }
  const auto priceImage = ui::Image::named(state.priceImage);
  // Only the middle button shows the price arrow, set for both states so it does not flicker when
  // pressed.
  buttons_[1]->setImage(priceImage, ui::kControlStateNormal);
  buttons_[1]->setImage(priceImage, ui::kControlStateHighlighted);
}

void SortBarView::moveSelectionTo(int index) {
  const double third = width() / 3;
  auto selection = selection_;
  // Only x changes, to one third times the index. The block holds its own copy of the pointer, so
  // the bar stays alive until the animation ends.
  ui::View::animate(0.15, [selection, third, index] {
    const ui::Rect f = selection->frame();
    selection->setFrame({third * index, f.minY(), f.width(), f.height()});
  });
}

}  // namespace mirevo

namespace mirevo {

std::optional<SortBarState> SortBarView::press(const SortBarState& state, const ui::Button& sender) {
  const int tapped = indexOfTag(sender.tag);
  // An unknown tag returns before anything is repainted, so the bar stays as it was.
  if (tapped < 0) return std::nullopt;
  const SortBarState next = clickSortButton(state, tapped);
  show(next);
  moveSelectionTo(tapped);
  return next;
}

}  // namespace mirevo
