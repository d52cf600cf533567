/*
 * Switches a store home's navigation bar from the search picture button to an open search box.
 * open swaps the title view and restyles the button inside one 0.3 s animation, then gives the box
 * the keyboard.
 */
#include "Classes/Store/StoreHomeSearchBox.h"

#include "platform/ui/Label.h"

namespace mirevo::StoreHomeSearchBox {

void showSearchPicture(ui::Button& button) {
  button.setTitle("");
  button.setImage(ui::Image::named(kSearchImage), ui::kControlStateNormal);
}

void open(const std::shared_ptr<ui::NavigationItem>& item, const std::shared_ptr<SearchTextField>& box,
          const std::shared_ptr<ui::Button>& button) {
  ui::View::animate(0.3, [box, item, button] {
    item->setTitleView(box);
    // The picture is removed so the button shows only the "取消" text, aligned right.
    button->setImage(std::nullopt, ui::kControlStateNormal);
    button->setTitle("取消");
    button->titleLabel()->setFont(ui::Font::systemFont(13));
    button->setTitleColor(ui::Color::blackColor());
    button->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Right;
    button->setBackgroundColor(ui::Color::clearColor());
  });
  box->searchTextField->becomeFirstResponder();
}

}  // namespace mirevo::StoreHomeSearchBox
