#pragma once

#include <memory>

#include "Classes/Store/SearchTextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"

namespace mirevo {

// The in-store search of a store home's navigation bar, alike on every
// store home: a button with the search picture that, once tapped, puts the
// search box in the title's place and reads "取消".
namespace StoreHomeSearchBox {

inline constexpr const char* kSearchImage = "search";

// The bar button showing the search picture and no title.
void showSearchPicture(ui::Button& button);

// Shows `box` as the title (animated over 0.3 s), turns `button` into
// "取消" and gives the box the keyboard.
void open(const std::shared_ptr<ui::NavigationItem>& item, const std::shared_ptr<SearchTextField>& box,
          const std::shared_ptr<ui::Button>& button);

}  // namespace StoreHomeSearchBox
}  // namespace mirevo
