/*
 * Creates navigation bar items in the application's look: a white text item or a custom image
 * button, depending on system version and title. It also retitles an item's custom button.
 */
#include "Classes/App/UIBarButtonItemQZCategory.h"

#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/Label.h"

namespace mirevo {

std::shared_ptr<ui::BarButtonItem> UIBarButtonItemQZCategory::barButtonItemWithImage(
    const std::optional<ui::Image>& image, const std::optional<ui::Image>& downimg, ui::Size size,
    const std::string& title) {
  if (!image) return nullptr;
  // The version is compared times ten, so 7.0 is 70; this text item never uses the images or the
  // size.
  if (commonUtilityTable.systemVersionTimesTen() >= 70 && !title.empty()) {
    auto item = ui::BarButtonItem::withTitle(title, ui::BarButtonItemStyle::Plain);
    item->tintColor = ui::Color::whiteColor();
    ui::TextAttributes attributes;
    attributes.foregroundColor = ui::Color::whiteColor();
    attributes.font = ui::Font::systemFont(17);
    item->setTitleTextAttributes(attributes, ui::kControlStateNormal);
    return item;
  }
  // Reached below 7.0, or when the title is empty.
  auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
  button->contentVerticalAlignment = ui::ContentVerticalAlignment::Center;
  button->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Center;
  button->titleLabel()->setFont(ui::Font::boldSystemFont(14));
  // Fixed title shadow colour, offset one point upwards.
  button->setTitleShadowColor(UIColorQZCategory::colorWithHex("#a50d12"));
  button->titleLabel()->setShadowOffset({0, -1});
  button->setBackgroundImage(image);
  // The pressed image is passed as given, even when absent.
  button->setBackgroundImage(downimg, ui::kControlStateHighlighted);
  button->exclusiveTouch = true;
  // With an empty title the button shows only its images.
  button->setTitle(title);
  button->setFrame({0, 0, size.width, size.height});
  return ui::BarButtonItem::withCustomView(button);
}

void UIBarButtonItemQZCategory::setCustomViewTitle(ui::BarButtonItem& item,
                                                   const std::string& title) {
  // Only items whose custom view is a Button are changed; any other item is left as it is.
  if (auto button = std::dynamic_pointer_cast<ui::Button>(item.customView()))
    button->setTitle(title);
}

}  // namespace mirevo
