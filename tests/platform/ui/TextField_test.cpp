/*
 * Exercises TextField editing through the test driver, with a delegate that logs its calls and
 * caps the text at 11 characters. Typing, deleting and return go through the driver. They reach
 * the delegate, the field's control events and the default notification center, while setText goes
 * around all three. The keyboard tests watch notifications from the shared keyboard. They advance
 * the driver's clock by 0.25 seconds to get the did-show and did-hide notices. Each test removes
 * or scopes the observers it adds to the default center.
 */
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include "platform/sys/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Utf8.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

// Keeps the text to 11 characters, like a phone number field.
class LimitDelegate : public TextFieldDelegate {
 public:
  // Delegate calls as text, in the order they arrive.
  std::vector<std::string> log;
  // Answer for textFieldShouldReturn; left empty, it gives no answer.
  std::optional<bool> shouldReturn;
  std::optional<bool> shouldChangeCharactersInRange(TextField& f, Range r, const std::string& s) override {
    log.push_back("change " + std::to_string(r.location) + "," + std::to_string(r.length) + " '" + s + "'");
    // Counts characters, not bytes: current length minus the replaced span plus the new text must
    // stay at most 11; 11 - 0 + 1 = 12 is refused, while 11 - 1 + 0 = 10 is allowed.
    return utf8::length(f.text()) - r.length + utf8::length(s) <= 11;
  }
  void textFieldDidBeginEditing(TextField&) override { log.push_back("begin"); }
  void textFieldDidEndEditing(TextField&) override { log.push_back("end"); }
  std::optional<bool> textFieldShouldReturn(TextField&) override {
    log.push_back("return");
    return shouldReturn;
  }
};

class TextFieldTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    field = std::make_shared<TextField>(Rect{20, 100, 220, 29});
    field->setPlaceholder("输入手机号");
    // Counts editing-changed events; typing raises them and assignment does not.
    field->addAction([this](Control&) { ++changed; }, kControlEventEditingChanged);
    rootView()->addSubview(field);
    delegate = std::make_shared<LimitDelegate>();
    field->delegate = delegate;
  }
  std::shared_ptr<TextField> field;
  std::shared_ptr<LimitDelegate> delegate;
  int changed = 0;
};

TEST_F(TextFieldTest, TypingFiresEditingEventsButAssignmentDoesNot) {
  int notified = 0;
  auto token = sys::NotificationCenter::defaultCenter().addObserver(kTextFieldTextDidChangeNotification,
                                                                    [&](const sys::Notification&) { ++notified; });
  ASSERT_TRUE(driver.type(field, "138"));
  EXPECT_EQ(field->text(), "138");
  // One event and one notification per typed character.
  EXPECT_EQ(changed, 3);
  EXPECT_EQ(notified, 3);
  // Each typed character is offered to the delegate as a zero-length insertion at the end of the
  // text.
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"begin", "change 0,0 '1'", "change 1,0 '3'", "change 2,0 '8'"}));
  // setText goes around the delegate and both counters.
  field->setText("13800001111");
  EXPECT_EQ(changed, 3);
  EXPECT_EQ(notified, 3);
  sys::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(TextFieldTest, DelegateRefusingAChangeKeepsTheText) {
  field->setText("13800001111");
  // The field already holds 11 characters, so the delegate refuses a twelfth and no change event
  // fires.
  ASSERT_TRUE(driver.type(field, "2"));
  EXPECT_EQ(field->text(), "13800001111");
  EXPECT_EQ(changed, 0);
  // Deleting passes length 1 with empty text, giving 10 characters, which the limit allows.
  ASSERT_TRUE(driver.deleteBackward(field));
  EXPECT_EQ(field->text(), "1380000111");
  EXPECT_EQ(changed, 1);
}

TEST_F(TextFieldTest, ReturnAsksTheDelegateAndEndOnExitClosesTheField) {
  int exits = 0;
  field->addAction([&](Control&) { ++exits; }, kControlEventEditingDidEndOnExit);
  ASSERT_TRUE(driver.type(field, "1"));
  // An explicit false keeps the field editing and sends no end-on-exit event.
  delegate->shouldReturn = false;
  ASSERT_TRUE(driver.pressReturn());
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(field->isEditing());
  delegate->shouldReturn = std::nullopt;  // not answered: as without a delegate
  ASSERT_TRUE(driver.pressReturn());
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(field->isEditing());
  // Ending the editing reaches the delegate last.
  EXPECT_EQ(delegate->log.back(), "end");
}

TEST_F(TextFieldTest, CompositionShowsMarkedTextUntilItIsChosen) {
  // Sets the shared keyboard's language, which the field then reports as its input mode.
  Keyboard::shared().inputLanguage = "zh-Hans";
  ASSERT_TRUE(driver.compose(field, "ni"));
  EXPECT_EQ(field->text(), "ni");
  // Marked text covers both composed characters until a candidate replaces it.
  EXPECT_EQ(field->markedTextRange(), (Range{0, 2}));
  // Typing the chosen character replaces the marked range as a whole.
  ASSERT_TRUE(driver.type(field, "你"));
  EXPECT_EQ(field->text(), "你");
  EXPECT_FALSE(field->markedTextRange());
  EXPECT_EQ(field->textInputModePrimaryLanguage(), "zh-Hans");
}

TEST_F(TextFieldTest, KeyboardComesUpWithFramesAndGoesDownWhenEditingEnds) {
  std::vector<std::string> seen;
  Rect endFrame;
  auto& center = sys::NotificationCenter::defaultCenter();
  std::vector<sys::ObserverToken> tokens;
  for (const char* name : {kKeyboardWillShowNotification, kKeyboardDidShowNotification, kKeyboardWillHideNotification,
                           kKeyboardWillChangeFrameNotification}) {
    tokens.push_back(center.addObserver(name, [&, name](const sys::Notification& n) {
      seen.push_back(name);
      // Keeps the end frame from the last notification seen, whichever name it had.
      endFrame = Keyboard::rectFromJson(n.userInfo[kKeyboardFrameEndUserInfoKey]);
    }));
  }
  auto bar = std::make_shared<Toolbar>(Rect{0, 0, 320, 44});
  field->setInputAccessoryView(bar);
  ASSERT_TRUE(driver.tap(field));
  // The frame-change notice comes before will-show.
  EXPECT_EQ(seen, (std::vector<std::string>{kKeyboardWillChangeFrameNotification, kKeyboardWillShowNotification}));
  // A 260-high keyboard at the bottom of a 568-high screen starts at 308.
  EXPECT_EQ(endFrame, (Rect{0, 568 - 260, 320, 260}));
  // Did-show follows only once 0.25 seconds have passed.
  driver.advance(0.25);
  EXPECT_EQ(seen.back(), kKeyboardDidShowNotification);
  // The keyboard covers what lies beneath it.
  auto low = std::make_shared<TextField>(Rect{0, 400, 320, 40});
  rootView()->addSubview(low);
  // The low field at 400 lies below the keyboard's top at 308, so the tap is refused.
  EXPECT_FALSE(driver.tap(low));
  seen.clear();
  field->resignFirstResponder();
  EXPECT_EQ(seen, (std::vector<std::string>{kKeyboardWillChangeFrameNotification, kKeyboardWillHideNotification}));
  // On hiding, the end frame starts at the screen's bottom, 568.
  EXPECT_EQ(endFrame.minY(), 568);
  for (auto t : tokens) center.removeObserver(t);
}

TEST_F(TextFieldTest, MovingToAnotherFieldKeepsTheKeyboardUp) {
  auto second = std::make_shared<TextField>(Rect{20, 140, 220, 29});
  rootView()->addSubview(second);
  int hides = 0;
  auto token = sys::NotificationCenter::defaultCenter().addObserver(kKeyboardWillHideNotification,
                                                                    [&](const sys::Notification&) { ++hides; });
  ASSERT_TRUE(driver.tap(field));
  // Focus passes straight to the second field with no hide in between.
  ASSERT_TRUE(driver.tap(second));
  EXPECT_TRUE(second->isEditing());
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(hides, 0);
  EXPECT_TRUE(Keyboard::shared().isVisible());
  // Ending editing for the whole tree is what finally hides the keyboard.
  rootView()->endEditing(true);
  EXPECT_EQ(hides, 1);
  sys::NotificationCenter::defaultCenter().removeObserver(token);
}

// A field disabled while it is edited ends its editing, whatever its
// delegate would say, and the keyboard goes down with its notifications; one
// disabled while another is edited leaves that one alone.
TEST_F(TextFieldTest, DisablingTheFieldBeingEditedEndsItsEditingAndHidesTheKeyboard) {
  struct Refusing : LimitDelegate {
    // Refuses to end editing, to show that disabling the field overrides the delegate.
    std::optional<bool> textFieldShouldEndEditing(TextField&) override { return false; }
  };
  auto refusing = std::make_shared<Refusing>();
  field->delegate = refusing;
  int ended = 0;
  field->addAction([&](Control&) { ++ended; }, kControlEventEditingDidEnd);
  std::vector<std::string> seen;
  auto& center = sys::NotificationCenter::defaultCenter();
  // Scoped, so that a failed assertion leaves no observer writing to `seen` once it has gone.
  std::vector<sys::ScopedObserver> observers;
  for (const char* name : {kKeyboardWillHideNotification, kKeyboardDidHideNotification,
                           kTextFieldTextDidEndEditingNotification}) {
    observers.emplace_back(center,
                           center.addObserver(name, [&, name](const sys::Notification&) { seen.push_back(name); }));
  }
  auto other = std::make_shared<TextField>(Rect{20, 140, 220, 29});
  rootView()->addSubview(other);

  ASSERT_TRUE(driver.type(field, "MRV10"));
  driver.advance(0.25);
  ASSERT_TRUE(Keyboard::shared().isVisible());
  // Disabling a field that is not editing sends nothing.
  other->setEnabled(false);
  EXPECT_TRUE(field->isFirstResponder()) << "another field's state is not this one's";
  EXPECT_TRUE(seen.empty());

  field->setEnabled(false);
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(refusing->log.back(), "end");
  // The field's end-editing notice comes before the keyboard's will-hide.
  EXPECT_EQ(seen, (std::vector<std::string>{kTextFieldTextDidEndEditingNotification, kKeyboardWillHideNotification}));
  // Did-hide comes only after the animation time.
  driver.advance(0.25);
  ASSERT_FALSE(seen.empty()) << "the keyboard never went down";
  EXPECT_EQ(seen.back(), kKeyboardDidHideNotification);
  EXPECT_FALSE(Keyboard::shared().isVisible());
  EXPECT_EQ(field->text(), "MRV10") << "the text stays";
  EXPECT_FALSE(driver.type(field, "1")) << "a disabled field takes no typing";
  EXPECT_EQ(field->text(), "MRV10");

  field->setEnabled(true);
  EXPECT_FALSE(field->isEditing()) << "enabling again does not bring the keyboard back";
}

TEST_F(TextFieldTest, SecureTextNeverShowsInTheDump) {
  field->traits.secureTextEntry = true;
  // Set directly, so the secret sits in the field's text.
  field->setText("secret-pw");
  const std::string dump = driver.dump();
  // The dump must not hold the secret as plain text.
  EXPECT_EQ(dump.find("secret-pw"), std::string::npos);
  EXPECT_NE(dump.find("\xE2\x80\xA2\xE2\x80\xA2"), std::string::npos);
  EXPECT_FALSE(driver.findByText("secret-pw"));
}

}  // namespace
}  // namespace mirevo::ui
