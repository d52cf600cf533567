#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/NotificationCenter.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace mirevo {

// The length limit of an input row, counted in UTF-16 units as the
// platform counts text; 0 means no limit.
namespace FlowerInputLimit {
// Whether replacing `range` (in characters) of `current` by `replacement`
// may go in: a deletion always may; anything else only when the result
// stays within the limit.
bool changeAllowed(std::string_view current, ui::Range range, std::string_view replacement, size_t limit);
// The text cut to the limit on a character boundary after a change that
// got past the check (a paste, a committed composition); none when it fits.
std::optional<std::string> cutAfterChange(std::string_view text, size_t limit);
}  // namespace FlowerInputLimit

// A titled text input row of the flower checkout (remark, phone, nickname).
class FlowerSettleInputCell : public ui::TableViewCell, public ui::TextFieldDelegate {
 public:
  static constexpr const char* kReuseIdentifier = "identifierInput";
  static constexpr double kHeight = 38;

  static std::shared_ptr<FlowerSettleInputCell> make(const std::string& reuseIdentifier = kReuseIdentifier);

  std::shared_ptr<ui::Label> titleLabel;
  std::shared_ptr<ui::TextField> inputTextField;
  size_t limitNum = 0;
  // Told the field's text after each of the user's edits (and its cut).
  std::function<void(const std::string&)> onTextChange;

  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& placeholder);
  void setKeyboardType(ui::KeyboardType type);
  std::string inputText() const { return inputTextField->text(); }
  void setInputText(const std::string& text) { inputTextField->setText(text); }

  std::optional<bool> shouldChangeCharactersInRange(ui::TextField& field, ui::Range range,
                                                    const std::string& replacement) override;
  std::optional<bool> textFieldShouldReturn(ui::TextField& field) override;
  void textFieldDidChange();

  explicit FlowerSettleInputCell(const std::string& reuseIdentifier);

 private:
  std::string title_, placeholder_;
  sys::ScopedObserver changeObserver_;
};

}  // namespace mirevo
