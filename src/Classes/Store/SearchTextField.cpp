/*
 * Builds a search box from a background image, an optional magnifier and a text field, and reports
 * the field's events to a weakly held listener. initWithFrame builds the box once it is owned by a
 * shared pointer, because build hands the box itself to the field as its delegate. Every text
 * change schedules its own delayed report of the text.
 */
#include "Classes/Store/SearchTextField.h"

#include "platform/sys/RunLoop.h"

namespace mirevo {

std::shared_ptr<SearchTextField> SearchTextField::initWithFrame(const ui::Rect& frame, int64_t type) {
  auto box = std::make_shared<SearchTextField>(frame, type);
  // Construction alone leaves the box without its subviews; only initWithFrame calls build.
  box->build();
  return box;
}

SearchTextField::SearchTextField(const ui::Rect& frame, int64_t type) : ui::View(frame), type_(type) {}

void SearchTextField::build() {
  const double width = frame().width();
  background_ = std::make_shared<ui::ImageView>(ui::Rect{0, 0, width, kHeight});
  background_->setImage(ui::Image::named("store_search_area"));
  background_->userInteractionEnabled = true;
  searchTextField = std::make_shared<ui::TextField>();
  searchTextField->setBackgroundColor(ui::Color::clearColor());
  searchTextField->setBorderStyle(ui::TextBorderStyle::None);
  searchTextField->setFont(ui::Font::systemFont(12));
  searchTextField->contentVerticalAlignment = ui::ContentVerticalAlignment::Center;
  searchTextField->traits.returnKeyType = ui::ReturnKeyType::Search;
  searchTextField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
  searchTextField->delegate = std::static_pointer_cast<SearchTextField>(shared_from_this());
  background_->addSubview(searchTextField);
  icon_ = std::make_shared<ui::ImageView>(ui::Image::named("store_search_search"));
  background_->addSubview(icon_);
  // Any nonzero type is the in-store look: a 25-point magnifier, with the text starting at 30.
  // Type 0 hides the icon, swaps the background and starts the text at 10.
  if (type_ != 0) {
    icon_->setFrame({0, 0, kHeight, kHeight});
    searchTextField->setFrame({30, 0, width - 30, kHeight});
    searchTextField->setPlaceholder(kInStorePlaceholder);
  } else {
    icon_->setHidden(true);
    background_->setImage(ui::Image::named("index_search_inputfield_default.png"));
    searchTextField->setTextColor(ui::Color::rgb255(34, 34, 34));
    searchTextField->setFrame({10, 0, width - 10, kHeight});
    searchTextField->setPlaceholder(kPlainPlaceholder);
  }
  addSubview(background_);
}

std::optional<bool> SearchTextField::textFieldShouldReturn(ui::TextField& field) {
  // The keyboard is dismissed before the listener hears the return. Returning true lets the field
  // handle the key as usual.
  field.resignFirstResponder();
  if (auto listener = delegate.lock()) listener->searchTextFieldClickedReturn();
  return true;
}

std::optional<bool> SearchTextField::textFieldShouldClear(ui::TextField& field) {
  // Clearing likewise ends editing, then tells the listener. True lets the field empty itself.
  field.resignFirstResponder();
  if (auto listener = delegate.lock()) listener->searchTextFieldClickedClear();
  return true;
}

void SearchTextField::textFieldDidBeginEditing(ui::TextField&) {
  if (auto listener = delegate.lock()) listener->searchTextFieldBeginEdit();
}

void SearchTextField::textFieldDidEndEditing(ui::TextField&) {
  if (auto listener = delegate.lock()) listener->searchTextFieldEndEdit();
}

std::optional<bool> SearchTextField::shouldChangeCharactersInRange(ui::TextField&, ui::Range, const std::string&) {
  // Each change reports the text as it stands half a second later; none
  // replaces an earlier one.
  auto weak = std::weak_ptr<SearchTextField>(std::static_pointer_cast<SearchTextField>(shared_from_this()));
  // Each keystroke gets a non-repeating timer of its own. Three keys typed within 0.3 seconds give
  // three reports, each of the text as it stands when its timer fires. The weak capture drops
  // reports for a box that is gone.
  sys::RunLoop::main().scheduleTimer(sys::Seconds(kTextChangeDelay), false, [weak](sys::Timer&) {
    auto box = weak.lock();
    if (!box) return;
    if (auto listener = box->delegate.lock()) listener->searchTextFieldTextChange(box->getSearchText());
  });
  // True lets every change through; the report does not decide it.
  return true;
}

}  // namespace mirevo
