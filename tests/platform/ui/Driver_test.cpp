#include "platform/ui/Driver.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

// Lets neither a field nor a text view start editing.
class RefusesEditing : public TextFieldDelegate, public TextViewDelegate {
 public:
  std::optional<bool> textFieldShouldBeginEditing(TextField&) override { return false; }
  std::optional<bool> textViewShouldBeginEditing(TextView&) override { return false; }
};

class DriverTest : public testing::UiTest {};

TEST_F(DriverTest, TypingComposingAndDeletingFailInAnInputThatWouldNotStartEditing) {
  auto refuses = std::make_shared<RefusesEditing>();
  auto field = std::make_shared<TextField>(Rect{20, 100, 220, 29});
  field->setText("ab");
  field->delegate = refuses;
  auto view = std::make_shared<TextView>(Rect{20, 150, 220, 80});
  view->setText("ab");
  view->setDelegate(std::static_pointer_cast<TextViewDelegate>(refuses));
  rootView()->addSubview(field);
  rootView()->addSubview(view);

  struct Action {
    const char* name;
    std::function<bool(Driver&, const std::shared_ptr<View>&)> run;
  };
  const Action actions[] = {
      {"type", [](Driver& d, const std::shared_ptr<View>& v) { return d.type(v, "x"); }},
      {"compose", [](Driver& d, const std::shared_ptr<View>& v) { return d.compose(v, "ni"); }},
      {"delete", [](Driver& d, const std::shared_ptr<View>& v) { return d.deleteBackward(v); }},
  };
  for (const std::shared_ptr<View>& input : {std::shared_ptr<View>(field), std::shared_ptr<View>(view)}) {
    for (const auto& action : actions) {
      EXPECT_FALSE(action.run(driver, input)) << action.name << " in " << input->className();
      EXPECT_EQ(driver.lastError(), std::string(action.name) + ": " + input->className() + " did not start editing");
    }
  }
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(view->text(), "ab");
}

}  // namespace
}  // namespace mirevo::ui
