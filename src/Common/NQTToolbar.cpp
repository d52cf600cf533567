/*
 * A keyboard accessory bar for forms that takes each listed field's delegate slot and passes every
 * delegate call on to the delegate the field had, adding its own steps around them. Fields, former
 * delegates and the scroll view are held weakly; the former delegates sit in a second vector at
 * the same index as their field. A keyboard frame-change observer set up in setUp records the
 * keyboard frame, shrinks the scroll view to end at the keyboard's top, then scrolls the edited
 * field into view. Starting to edit a field also scrolls it into view. The return key and
 * end-of-editing calls share shouldReturnActivated_ to close all fields at once. make runs setUp
 * after construction, so bars come from make or defaultToolbar.
 */
#include "Common/NQTToolbar.h"

#include <algorithm>

#include "platform/ui/Keyboard.h"

namespace mirevo {
namespace {

// A keyboard rectangle (screen coordinates) in a view's coordinates.
ui::Rect rectFromScreen(const ui::Rect& rect, const ui::View& view) {
  // Opposite corners are converted separately and rebuilt with min and abs, so the result keeps a
  // positive size even if the conversion flips an axis.
  const ui::Point a = view.convertPointFromScreen({rect.minX(), rect.minY()});
  const ui::Point d = view.convertPointFromScreen({rect.maxX(), rect.maxY()});
  return {std::min(a.x, d.x), std::min(a.y, d.y), std::abs(d.x - a.x), std::abs(d.y - a.y)};
}

}  // namespace

std::shared_ptr<NQTToolbar> NQTToolbar::defaultToolbar() {
  auto toolbar = make({0, 0, kDefaultWidth, ui::Toolbar::kHeight});
  toolbar->barStyle = ui::BarStyle::Default;
  return toolbar;
}

std::shared_ptr<NQTToolbar> NQTToolbar::make(const ui::Rect& frame) {
  auto toolbar = std::make_shared<NQTToolbar>(PrivateTag{}, frame);
  toolbar->setUp();
  return toolbar;
}

NQTToolbar::NQTToolbar(PrivateTag, const ui::Rect& frame) : ui::Toolbar(frame) {}

NQTToolbar::~NQTToolbar() = default;

void NQTToolbar::setUp() {
  // Previous and next are spaces with no action: the bar shows "完成" alone.
  const auto flexible = [] {
    // Each call makes a new item, so the three spaces are separate objects.
    return ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::FlexibleSpace);
  };
  barButtonItemPrevious = flexible();
  barButtonItemNext = flexible();
  barButtonItemSpace = flexible();
  barButtonItemDone = ui::BarButtonItem::withTitle(kDoneTitle, ui::BarButtonItemStyle::Done);
  barButtonItemDone->setTarget(self<NQTToolbar>(), &NQTToolbar::barButtonItemDoneTouchUpInside);
  setItems({barButtonItemPrevious, barButtonItemNext, barButtonItemSpace, barButtonItemDone});
  // The observer captures the bar weakly, so the notification center does not keep it alive.
  std::weak_ptr<NQTToolbar> weak = self<NQTToolbar>();
  auto& center = sys::NotificationCenter::defaultCenter();
  keyboardObserver_ =
      sys::ScopedObserver(center, center.addObserver(ui::kKeyboardWillChangeFrameNotification,
                                                     [weak](const sys::Notification& n) {
                                                       if (auto toolbar = weak.lock())
                                                         toolbar->keyboardWillChangeFrame(n);
                                                     }));
}

std::vector<std::shared_ptr<ui::View>> NQTToolbar::inputFields() const {
  std::vector<std::shared_ptr<ui::View>> fields;
  for (const auto& weak : inputFields_) {
    if (auto field = weak.lock()) fields.push_back(field);
  }
  return fields;
}

void NQTToolbar::setInputFields(const std::vector<std::shared_ptr<ui::View>>& fields) {
  // Both lists restart, so each call replaces the earlier set of fields entirely.
  inputFields_.clear();
  inputFieldsDelegates_.clear();
  const auto self = this->self<NQTToolbar>();
  for (const auto& view : fields) {
    FormerDelegate former;
    if (auto* field = dynamic_cast<ui::TextField*>(view.get())) {
      // The bar itself is never recorded as a former delegate; otherwise listing the same field
      // twice would forward each call back into the bar.
      if (auto old = field->delegate.lock();
          old && old.get() != static_cast<ui::TextFieldDelegate*>(this)) {
        former.field = old;
      }
      field->delegate = std::static_pointer_cast<ui::TextFieldDelegate>(self);
      field->setInputAccessoryView(self);
    } else if (auto* textView = dynamic_cast<ui::TextView*>(view.get())) {
      if (auto old = textView->delegate();
          old && old.get() != static_cast<ui::TextViewDelegate*>(this)) {
        former.view = old;
      }
      textView->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(self));
      textView->setInputAccessoryView(self);
    }
    // Views that are neither text fields nor text views still get an entry with an empty former
    // delegate, keeping both vectors aligned by index.
    inputFields_.push_back(view);
    inputFieldsDelegates_.push_back(former);
  }
}

void NQTToolbar::setNavigationButtonsTintColor(std::optional<ui::Color> color) {
  tint_ = color;
  // The space item is the only one left without the tint.
  for (const auto& item : {barButtonItemPrevious, barButtonItemNext, barButtonItemDone})
    item->tintColor = color;
}

void NQTToolbar::setShouldReturnActivated(bool activated) {
  shouldReturnActivated_ = activated;
  rebuildItems();
}

void NQTToolbar::rebuildItems() {
  // Hiding navigation drops the previous and next items, leaving the space and the done button.
  if (shouldHideNavigationButtons) {
    setItems({barButtonItemSpace, barButtonItemDone});
  } else {
    setItems({barButtonItemPrevious, barButtonItemNext, barButtonItemSpace, barButtonItemDone});
  }
}

std::optional<size_t> NQTToolbar::indexOf(const ui::View& field) const {
  for (size_t i = 0; i < inputFields_.size(); ++i) {
    // Expired entries lock to null and so never match.
    if (inputFields_[i].lock().get() == &field) return i;
  }
  return std::nullopt;
}

std::shared_ptr<ui::TextFieldDelegate> NQTToolbar::formerDelegate(
    const ui::TextField& field) const {
  const auto index = indexOf(field);
  // A field that is not listed, or a former delegate that is gone, gives null, and callers then
  // use their default answer.
  return index ? inputFieldsDelegates_[*index].field.lock() : nullptr;
}

std::shared_ptr<ui::TextViewDelegate> NQTToolbar::formerDelegate(const ui::TextView& view) const {
  const auto index = indexOf(view);
  return index ? inputFieldsDelegates_[*index].view.lock() : nullptr;
}

std::optional<size_t> NQTToolbar::editedIndex() const {
  for (size_t i = 0; i < inputFields_.size(); ++i) {
    // The first listed field that is first responder wins; expired fields are skipped.
    if (auto field = inputFields_[i].lock(); field && field->isFirstResponder()) return i;
  }
  return std::nullopt;
}

void NQTToolbar::resignAllFields() {
  for (const auto& field : inputFields()) field->resignFirstResponder();
}

void NQTToolbar::barButtonItemDoneTouchUpInside() {
  // keep holds the bar alive until the method returns, whatever the delegate calls run by
  // resigning release.
  const auto keep = self<NQTToolbar>();
  resignAllFields();
}

void NQTToolbar::barButtonItemPreviousTouchUpInside() {
  const auto index = editedIndex();
  // With fields 0, 1 and 2, editing field 0 does nothing; editing field 2 moves to field 1.
  if (!index || *index == 0) return;
  if (auto field = inputFields_[*index - 1].lock()) field->becomeFirstResponder();
}

void NQTToolbar::barButtonItemNextTouchUpInside() {
  const auto index = editedIndex();
  // With three fields, editing field 2 gives 3 >= 3, so nothing happens.
  if (!index || *index + 1 >= inputFields_.size()) return;
  if (auto field = inputFields_[*index + 1].lock()) field->becomeFirstResponder();
}

void NQTToolbar::scrollRectToVisible(ui::Rect rect, bool animated) {
  // A form without a scroll view (the address form) has nothing to scroll.
  const auto scrollView = mainScrollView();
  if (!scrollView) return;
  // A keyboard top at 300 cuts a rectangle 400 high down to 300; one 200 high is unchanged.
  if (keyboardFrame.minY() < rect.height()) rect.size.height = keyboardFrame.minY();
  scrollView->scrollRectToVisible(rect, animated);
}

void NQTToolbar::scrollFieldIntoView(const ui::View& field) {
  const auto scrollView = mainScrollView();
  const auto superview = field.superview();
  if (!scrollView || !superview) return;
  // The field's frame is in its superview's coordinates, so it is converted into the scroll view's
  // coordinates before scrolling.
  scrollRectToVisible(superview->convertRectTo(field.frame(), scrollView.get()), true);
}

// ---------------------------------------------------------------- text fields

std::optional<bool> NQTToolbar::textFieldShouldBeginEditing(ui::TextField& field) {
  // A former delegate's answer wins; a missing delegate or an empty answer gives true, and the
  // other should-calls keep this rule.
  if (auto d = formerDelegate(field)) {
    if (auto answer = d->textFieldShouldBeginEditing(field)) return answer;
  }
  return true;
}

void NQTToolbar::textFieldDidBeginEditing(ui::TextField& field) {
  // The bar scrolls first and then lets the former delegate react.
  scrollFieldIntoView(field);
  if (auto d = formerDelegate(field)) d->textFieldDidBeginEditing(field);
}

std::optional<bool> NQTToolbar::textFieldShouldEndEditing(ui::TextField& field) {
  const auto keep = self<NQTToolbar>();
  bool answer = true;
  // An empty answer from the former delegate counts as true.
  if (auto d = formerDelegate(field)) answer = d->textFieldShouldEndEditing(field).value_or(true);
  // The form closes only when return was pressed and editing may end.
  const bool closing = shouldReturnActivated_ && answer;
  // Cleared before the fields resign: resigning the field being ended asks
  // this again, which must not close the form a second time.
  setShouldReturnActivated(false);
  if (closing) resignAllFields();
  return answer;
}

void NQTToolbar::textFieldDidEndEditing(ui::TextField& field) {
  if (auto d = formerDelegate(field)) d->textFieldDidEndEditing(field);
}

std::optional<bool> NQTToolbar::shouldChangeCharactersInRange(ui::TextField& field, ui::Range range,
                                                              const std::string& replacement) {
  if (auto d = formerDelegate(field)) {
    if (auto answer = d->shouldChangeCharactersInRange(field, range, replacement)) return answer;
  }
  return true;
}

std::optional<bool> NQTToolbar::textFieldShouldClear(ui::TextField& field) {
  if (auto d = formerDelegate(field)) {
    if (auto answer = d->textFieldShouldClear(field)) return answer;
  }
  return true;
}

std::optional<bool> NQTToolbar::textFieldShouldReturn(ui::TextField& field) {
  const auto keep = self<NQTToolbar>();
  std::optional<bool> answer;
  // With an answer from the former delegate, that answer becomes the flag and the field is left to
  // it. With no answer, the flag is set and the field resigns, which leads into
  // textFieldShouldEndEditing.
  if (auto d = formerDelegate(field)) answer = d->textFieldShouldReturn(field);
  if (answer) {
    setShouldReturnActivated(*answer);
  } else {
    setShouldReturnActivated(true);
    field.resignFirstResponder();
  }
  // Returns the flag as it stands after resigning, so if resigning ran textFieldShouldEndEditing,
  // that call has already cleared it to false.
  return shouldReturnActivated_;
}

// ---------------------------------------------------------------- text views

std::optional<bool> NQTToolbar::textViewShouldBeginEditing(ui::TextView& view) {
  // Same rule as for text fields: a former delegate's answer wins, otherwise true.
  if (auto d = formerDelegate(view)) {
    if (auto answer = d->textViewShouldBeginEditing(view)) return answer;
  }
  return true;
}

void NQTToolbar::textViewDidBeginEditing(ui::TextView& view) {
  scrollFieldIntoView(view);
  if (auto d = formerDelegate(view)) d->textViewDidBeginEditing(view);
}

std::optional<bool> NQTToolbar::textViewShouldEndEditing(ui::TextView& view) {
  // Unlike text fields, ending a text view ignores the return flag and closes nothing else.
  if (auto d = formerDelegate(view)) {
    if (auto answer = d->textViewShouldEndEditing(view)) return answer;
  }
  return true;
}

void NQTToolbar::textViewDidEndEditing(ui::TextView& view) {
  if (auto d = formerDelegate(view)) d->textViewDidEndEditing(view);
}

std::optional<bool> NQTToolbar::shouldChangeTextInRange(ui::TextView& view, ui::Range range,
                                                        const std::string& replacement) {
  if (auto d = formerDelegate(view)) {
    if (auto answer = d->shouldChangeTextInRange(view, range, replacement)) return answer;
  }
  return true;
}

void NQTToolbar::textViewDidChange(ui::TextView& view) {
  if (auto d = formerDelegate(view)) d->textViewDidChange(view);
}

void NQTToolbar::textViewDidChangeSelection(ui::TextView& view) {
  if (auto d = formerDelegate(view)) d->textViewDidChangeSelection(view);
}

// ---------------------------------------------------------------- keyboard

void NQTToolbar::keyboardWillChangeFrame(const sys::Notification& notification) {
  // Without a scroll view there is nothing to shrink or scroll.
  const auto scrollView = mainScrollView();
  // The keyboard frame is converted into the scroll view's superview, so without one nothing is
  // recorded.
  const auto superview = scrollView ? scrollView->superview() : nullptr;
  if (!superview) return;
  const Json& info = notification.userInfo;
  // A non-object userInfo returns here and leaves keyboardFrame as it was.
  if (!info.is_object()) return;
  keyboardFrame = rectFromScreen(
      ui::Keyboard::rectFromJson(info.value(ui::kKeyboardFrameEndUserInfoKey, Json())), *superview);
  const double duration = info.value(ui::kKeyboardAnimationDurationUserInfoKey, 0.0);
  // A missing curve gives 0; the curve is shifted 16 bits up into the options word beside
  // begin-from-current-state.
  const unsigned curve = info.value(ui::kKeyboardAnimationCurveUserInfoKey, 0u);
  std::weak_ptr<NQTToolbar> weak = self<NQTToolbar>();
  std::weak_ptr<ui::ScrollView> weakScroll = scrollView;
  // The top is copied now, so the animation block does not read keyboardFrame later.
  const double top = keyboardFrame.minY();
  ui::View::animate(
      duration, 0, (curve << 16) | ui::kAnimationBeginFromCurrentState,
      [weakScroll, top] {
        if (auto scroll = weakScroll.lock()) {
          const ui::Rect frame = scroll->frame();
          // Keeps the origin and width and sets the height to the keyboard's top: a keyboard top
          // at 264 gives a height of 264.
          scroll->setFrame({frame.minX(), frame.minY(), frame.width(), top});
        }
      },
      [weak](bool) {
        // Once the resize ends, the field being edited is scrolled into view against the new
        // height; if the bar is gone, nothing happens.
        auto toolbar = weak.lock();
        if (!toolbar) return;
        if (auto index = toolbar->editedIndex()) {
          if (auto field = toolbar->inputFields_[*index].lock())
            toolbar->scrollFieldIntoView(*field);
        }
      });
}

}  // namespace mirevo
