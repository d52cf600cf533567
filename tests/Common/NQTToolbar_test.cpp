/*
 * Checks NQTToolbar, the accessory bar that becomes the delegate of each text field or text view
 * it serves, passes delegate calls on to the input's former delegate, and uses the platform's
 * answer when that delegate gives none. Tests drive real inputs in a UiTest root view through the
 * driver and read back both the texts and the RecordingDelegate's call log. Later tests cover the
 * return and done keys, resizing a main scroll view around the keyboard, ownership between bar and
 * fields, and KeybordManager's cancel bar.
 */
#include "Common/NQTToolbar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/KeybordManager.h"
#include "platform/ui/Keyboard.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::testing {
namespace {

// A form's own delegate: it records the calls it gets and answers with the
// values a test sets (none: it does not answer).
class RecordingDelegate : public ui::TextFieldDelegate, public ui::TextViewDelegate {
 public:
  std::vector<std::string> calls;
  std::optional<bool> answer;

  std::optional<bool> textFieldShouldBeginEditing(ui::TextField&) override {
    return note("shouldBegin");
  }
  void textFieldDidBeginEditing(ui::TextField&) override { note("didBegin"); }
  std::optional<bool> textFieldShouldEndEditing(ui::TextField&) override {
    return note("shouldEnd");
  }
  void textFieldDidEndEditing(ui::TextField&) override { note("didEnd"); }
  std::optional<bool> shouldChangeCharactersInRange(ui::TextField&, ui::Range,
                                                    const std::string& text) override {
    return note("change " + text);
  }
  std::optional<bool> textFieldShouldClear(ui::TextField&) override { return note("clear"); }
  std::optional<bool> textFieldShouldReturn(ui::TextField&) override { return note("return"); }
  std::optional<bool> shouldChangeTextInRange(ui::TextView&, ui::Range,
                                              const std::string& text) override {
    return note("view change " + text);
  }
  void textViewDidChange(ui::TextView&) override { note("view changed"); }

 private:
  // Every callback goes through here, so the log keeps call order and every callback returns the
  // same answer.
  std::optional<bool> note(std::string call) {
    calls.push_back(std::move(call));
    return answer;
  }
};

class ToolbarTest : public ui::testing::UiTest {
 protected:
  std::shared_ptr<ui::TextField> field(double y) {
    // Fields go into the root view so the driver's taps and typing can reach them.
    auto f = std::make_shared<ui::TextField>(ui::Rect{10, y, 300, 40});
    rootView()->addSubview(f);
    return f;
  }
};

TEST_F(ToolbarTest, TheBarShowsOnlyItsDoneButton) {
  auto bar = NQTToolbar::defaultToolbar();
  EXPECT_EQ(bar->frame(), (ui::Rect{0, 0, 320, 44}));
  ASSERT_EQ(bar->items().size(), 4u);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(bar->items()[i]->isFlexibleSpace()) << i;
  EXPECT_EQ(bar->items()[3]->title(), "完成");
  bar->setNavigationButtonsTintColor(ui::Color::grayColor());
  EXPECT_EQ(bar->barButtonItemDone->tintColor, ui::Color::grayColor());

  bar->shouldHideNavigationButtons = true;
  // With navigation buttons hidden, after setShouldReturnActivated the bar carries only the space
  // and the done item.
  bar->setShouldReturnActivated(true);
  ASSERT_EQ(bar->items().size(), 2u);
  EXPECT_EQ(bar->items()[0], bar->barButtonItemSpace);
  EXPECT_EQ(bar->items()[1], bar->barButtonItemDone);
}

TEST_F(ToolbarTest, CallsReachTheFieldsFormerDelegate) {
  auto own = std::make_shared<RecordingDelegate>();
  auto withDelegate = field(100);
  withDelegate->delegate = own;
  auto without = field(150);
  auto bar = NQTToolbar::defaultToolbar();
  // Serving a field replaces its delegate with the bar and makes the bar its accessory view, while
  // the field's old delegate is kept for forwarding.
  bar->setInputFields({withDelegate, without});
  EXPECT_EQ(withDelegate->delegate.lock().get(), static_cast<ui::TextFieldDelegate*>(bar.get()));
  EXPECT_EQ(withDelegate->inputAccessoryView(), bar);

  // With no answer from the form the bar lets "a" through; once the form answers false, "b" is
  // refused.
  ASSERT_TRUE(driver.type(withDelegate, "a"));
  own->answer = false;
  ASSERT_TRUE(driver.type(withDelegate, "b"));
  EXPECT_EQ(withDelegate->text(), "a") << "the form's refusal holds through the bar";
  EXPECT_EQ(bar->textFieldShouldClear(*withDelegate), false);
  own->answer.reset();
  EXPECT_EQ(bar->textFieldShouldClear(*withDelegate), true) << "no answer: the platform's";
  // The first typing begins editing, so shouldBegin and didBegin come before the two change calls;
  // the field is still editing, so no end calls appear yet.
  EXPECT_EQ(own->calls, (std::vector<std::string>{"shouldBegin", "didBegin", "change a", "change b",
                                                  "clear", "clear"}));

  own->calls.clear();
  // Typing into the second field ends editing in the first, and only that first field's end calls
  // reach the form.
  ASSERT_TRUE(driver.type(without, "xyz"));
  EXPECT_EQ(without->text(), "xyz") << "a field without a delegate takes every change";
  EXPECT_EQ(own->calls, (std::vector<std::string>{"shouldEnd", "didEnd"}))
      << "only the field it belongs to";
}

TEST_F(ToolbarTest, TextViewsAreServedToo) {
  auto own = std::make_shared<RecordingDelegate>();
  auto view = std::make_shared<ui::TextView>(ui::Rect{10, 100, 300, 80});
  rootView()->addSubview(view);
  view->setDelegate(own);
  auto bar = NQTToolbar::defaultToolbar();
  bar->setInputFields({view});
  // A text view's change and did-change calls travel the same way, and the character is accepted
  // because the form gives no answer.
  ASSERT_TRUE(driver.type(view, "好"));
  EXPECT_EQ(view->text(), "好");
  EXPECT_EQ(own->calls, (std::vector<std::string>{"view change 好", "view changed"}));
}

TEST_F(ToolbarTest, DoneAndAnUnansweredReturnCloseTheKeyboardWithoutLoopingBack) {
  auto first = field(100);
  auto second = field(150);
  auto bar = NQTToolbar::defaultToolbar();
  bar->setInputFields({first, second});
  ASSERT_TRUE(driver.tap(second));
  EXPECT_TRUE(ui::Keyboard::shared().isVisible());
  // Done resigns the field being edited, which closes the keyboard.
  ASSERT_TRUE(driver.tapText("完成"));
  EXPECT_FALSE(second->isFirstResponder());

  // The return key of a field whose delegate does not answer it: resigning
  // asks the bar whether editing may end, which closes every field, which
  // asks again for the same field.
  ASSERT_TRUE(driver.tap(first));
  EXPECT_EQ(bar->textFieldShouldReturn(*first), false);
  EXPECT_FALSE(first->isFirstResponder());
  EXPECT_FALSE(bar->shouldReturnActivated());
  EXPECT_FALSE(ui::Responder::current());
}

TEST_F(ToolbarTest, AnAnsweredReturnKeepsTheFormsAnswer) {
  auto own = std::make_shared<RecordingDelegate>();
  own->answer = true;
  auto f = field(100);
  f->delegate = own;
  auto bar = NQTToolbar::defaultToolbar();
  bar->setInputFields({f});
  ASSERT_TRUE(driver.tap(f));
  EXPECT_EQ(bar->textFieldShouldReturn(*f), true);
  EXPECT_TRUE(bar->shouldReturnActivated());
  EXPECT_TRUE(f->isFirstResponder()) << "the form decides whether its field closes";
}

TEST_F(ToolbarTest, WithoutAScrollViewKeyboardChangesMoveNothing) {
  auto f = field(400);
  auto bar = NQTToolbar::defaultToolbar();
  bar->setMainScrollView(nullptr);
  bar->setInputFields({f});
  const ui::Rect before = f->frame();
  ASSERT_TRUE(driver.tap(f));
  driver.advance(1);
  // With no scroll view there is nothing to move, so this call must simply return.
  bar->scrollRectToVisible({0, 0, 10, 10}, true);
  EXPECT_EQ(f->frame(), before);
  EXPECT_TRUE(f->isFirstResponder());
}

TEST_F(ToolbarTest, TheScrollViewEndsAtTheKeyboardAndShowsTheEditedField) {
  auto scroll = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 320, 568});
  scroll->setContentSize({320, 1000});
  rootView()->addSubview(scroll);
  auto low = std::make_shared<ui::TextField>(ui::Rect{10, 500, 300, 40});
  scroll->addSubview(low);
  auto bar = NQTToolbar::defaultToolbar();
  bar->setMainScrollView(scroll);
  bar->setInputFields({low});
  ASSERT_TRUE(driver.tap(low));
  driver.advance(1);
  // The keyboard's top counts the 44-point bar above the keyboard itself: 568 minus kHeight minus
  // 44.
  const double keyboardTop = 568 - ui::Keyboard::kHeight - 44;
  EXPECT_DOUBLE_EQ(bar->keyboardFrame.minY(), keyboardTop);
  // The scroll view is cut to end where the keyboard starts and scrolled so the field at y 500
  // clears it.
  EXPECT_DOUBLE_EQ(scroll->frame().height(), keyboardTop);
  const ui::Rect shown = scroll->convertRectTo(low->frame(), rootView().get());
  EXPECT_LE(shown.maxY(), keyboardTop) << "the field is above the keyboard";

  ASSERT_TRUE(driver.dismissKeyboard());
  driver.advance(1);
  EXPECT_DOUBLE_EQ(scroll->frame().height(), 568) << "back to its superview's height";
}

TEST_F(ToolbarTest, TheBarAndItsFieldsDoNotKeepEachOtherAlive) {
  std::weak_ptr<NQTToolbar> weakBar;
  std::weak_ptr<RecordingDelegate> weakDelegate;
  {
    auto own = std::make_shared<RecordingDelegate>();
    weakDelegate = own;
    auto f = std::make_shared<ui::TextField>();
    f->delegate = own;
    auto bar = NQTToolbar::defaultToolbar();
    weakBar = bar;
    bar->setInputFields({f});
    // Dropping the test's own pointer leaves the field, through its accessory view, as the bar's
    // only owner.
    bar.reset();
    EXPECT_FALSE(weakBar.expired()) << "the field keeps its accessory view";
    EXPECT_EQ(weakBar.lock()->inputFields().size(), 1u);
  }
  // Once the field dies at the end of the block the bar goes too, so the bar cannot be holding its
  // fields strongly.
  EXPECT_TRUE(weakBar.expired());
  EXPECT_TRUE(weakDelegate.expired()) << "the former delegate is not kept by the bar";
}

TEST_F(ToolbarTest, KeyboardManagerShowsItsBarOnlyForAServedField) {
  struct Root : KeybordManagerRoot {
    int cancels = 0;
    int confirms = 0;
    void keybordCancel() override { ++cancels; }
    void keybordConfim() override { ++confirms; }
  };
  auto& manager = KeybordManager::sharedKeybordManager();
  // The shared manager starts observing keyboard notifications here and is stopped at the end of
  // the test.
  manager.startNotification();
  auto f = field(100);
  ASSERT_TRUE(driver.tap(f));
  EXPECT_TRUE(manager.bar()->isHidden()) << "no field is served";
  ASSERT_TRUE(driver.dismissKeyboard());
  driver.advance(1);

  auto root = std::make_shared<Root>();
  manager.setServedTextField(f);
  // The will-show notification is posted by hand with the root as its object; that is how the
  // manager learns whom to call when its cancel button is tapped.
  sys::NotificationCenter::defaultCenter().post(KeybordManager::kKeyboardWillShowNotification,
                                                std::shared_ptr<KeybordManagerRoot>(root));
  ASSERT_TRUE(driver.tap(f));
  driver.advance(1);
  EXPECT_FALSE(manager.bar()->isHidden());
  // The manager's bar sits directly on the keyboard: 568 minus the keyboard height minus the bar's
  // own height.
  EXPECT_DOUBLE_EQ(manager.bar()->frame().minY(),
                   568 - ui::Keyboard::kHeight - KeybordManager::kBarHeight);
  ASSERT_TRUE(driver.tapText("取消"));
  // Cancel calls keybordCancel on the root once and resigns the field, and the bar hides once the
  // keyboard's hide has run.
  EXPECT_EQ(root->cancels, 1);
  EXPECT_FALSE(f->isFirstResponder());
  driver.advance(1);
  EXPECT_TRUE(manager.bar()->isHidden());
  manager.stopNotification();
}

}  // namespace
}  // namespace mirevo::testing
