// The rows of the flower checkout: address, section title, title-and-value,
// input and the price block. They only show what the checkout hands them.
#include <cstdio>
#include <cstdlib>

#include "Classes/Flower/FlowerAddressCell.h"
#include "Classes/Flower/FlowerSectionInfoCell.h"
#include "Classes/Flower/FlowerSettleInfoCell.h"
#include "Classes/Flower/FlowerSettleInputCell.h"
#include "Classes/Flower/FlowerSettlePriceView.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/ScreenMetrics.h"
#include "Common/codec/Utf8.h"

namespace mirevo {
namespace {

// A system-font label at the given frame; left-aligned unless told otherwise.
std::shared_ptr<ui::Label> plainLabel(const ui::Rect& frame, double size,
                                      ui::TextAlignment alignment = ui::TextAlignment::Left) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setFont(ui::Font::systemFont(size));
  label->setTextAlignment(alignment);
  return label;
}

// An image view showing the named image.
std::shared_ptr<ui::ImageView> picture(const ui::Rect& frame, const std::string& name) {
  auto view = std::make_shared<ui::ImageView>(frame);
  view->setImage(ui::Image::named(name));
  return view;
}

// Formats one double into a fixed 400-byte buffer; snprintf truncates anything longer and always
// ends the text with a null.
std::string format(const char* pattern, double value) {
  char text[400];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

}  // namespace

// ---------------------------------------------------------------- address

FlowerAddressCell::FlowerAddressCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  // Sizes scale with the screen width while most vertical offsets stay fixed.
  const double s = widthScale();
  const double w = screenWidth();
  setBackgroundView(picture({0, 0, w, kHeight}, "address frame"));
  contentView()->addSubview(picture({10, 10, 10 * s, 12 * s}, "location.png"));
  auto title = SettlementLooks::label({25 * s, 10, 250 * s, 15 * s}, 12, "#463417");
  title->setText("收花地址信息");
  contentView()->addSubview(title);
  address = plainLabel({15 * s, 30, 260 * s, 18 * s}, 14);
  contentView()->addSubview(address);
  nameAndTel = plainLabel({15 * s, 50, 260 * s, 18 * s}, 14);
  contentView()->addSubview(nameAndTel);
  // The reminder block is 150·s wide, centred horizontally, and its 44·s height is centred on y =
  // 44.
  addAddressRemind = std::make_shared<ui::View>(ui::Rect{w / 2 - 75 * s, 44 - 22 * s, 150 * s, 44 * s});
  auto icon = picture({0, 10, 22 * s, 22 * s}, "add_newaddress");
  // The plus icon is added but kept hidden, so only the reminder text shows.
  icon->setHidden(true);
  addAddressRemind->addSubview(icon);
  auto remind = plainLabel({22 * s + 5, 0, 106 * s, 44 * s}, 14);
  remind->setText(kRemindText);
  addAddressRemind->addSubview(remind);
  // Hidden by default; the checkout shows it only when the settled address is too far and no
  // address has been picked.
  addAddressRemind->setHidden(true);
  contentView()->addSubview(addAddressRemind);
}

// ---------------------------------------------------------------- section title

FlowerSectionInfoCell::FlowerSectionInfoCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  setBackgroundColor(ui::Color::whiteColor());
  const double w = screenWidth();
  icon_ = std::make_shared<ui::ImageView>(ui::Rect{15, 8, 10, 15});
  contentView()->addSubview(icon_);
  // The title starts 5 points right of the icon, at x = 30, and stops 155 points short of the
  // screen edge.
  titleLabel_ = SettlementLooks::label({icon_->frame().maxX() + 5, 5, w - 155, 20}, 14, "#463417");
  contentView()->addSubview(titleLabel_);
}

void FlowerSectionInfoCell::setIconStr(const std::string& name) {
  iconStr_ = name;
  icon_->setImage(ui::Image::named(name));
}

void FlowerSectionInfoCell::setSectionTitle(const std::string& title) {
  sectionTitle_ = title;
  titleLabel_->setText(title);
}

// ---------------------------------------------------------------- title and value

FlowerSettleInfoCell::FlowerSettleInfoCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  setBackgroundColor(ui::Color::whiteColor());
  const double s = widthScale();
  titleLabel = plainLabel({15 * s, 8, 150 * s, 20 * s}, 14);
  subTitleLabel = plainLabel({130 * s, 8, 165 * s, 20 * s}, 14, ui::TextAlignment::Right);
  // The count label sits in the same row as the value label and starts hidden; setNumber shows it
  // and layoutSubviews then moves both.
  numberLabel = plainLabel({140 * s, 8, 165 * s, 20 * s}, 14, ui::TextAlignment::Right);
  numberLabel->setHidden(true);
  arrowIcon = std::make_shared<ui::ImageView>();
  arrowIcon->setImage(ui::Image::named("arrow"));
  arrowIcon->setHidden(true);
  // The four views go into the content view in this order, so later ones draw above earlier ones
  // where they overlap.
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{titleLabel, subTitleLabel, numberLabel,
                                                                          arrowIcon}) {
    contentView()->addSubview(view);
  }
}

std::string FlowerSettleInfoCell::priceText(const std::string& price) {
  // strtod reads a leading number and gives 0 when there is none: "12.5" becomes "￥12.50", "abc"
  // becomes "￥0.00".
  return format("￥%.2f", std::strtod(price.c_str(), nullptr));
}

void FlowerSettleInfoCell::setTitle(const std::string& title) {
  title_ = title;
  titleLabel->setText(title);
}

void FlowerSettleInfoCell::setSubTitle(const std::string& subTitle) {
  subTitle_ = subTitle;
  subTitleLabel->setText(subTitle);
}

void FlowerSettleInfoCell::setPrice(const std::string& price) {
  price_ = price;
  // The price shares the value label with the subtitle, so whichever of setPrice and setSubTitle
  // runs last decides what shows.
  subTitleLabel->setText(priceText(price));
}

void FlowerSettleInfoCell::setNumber(const std::string& number) {
  number_ = number;
  // Text that isn't a number parses as 0.
  const long count = std::strtol(number.c_str(), nullptr, 10);
  // A count below 1 returns before the label is touched, so it keeps the hidden state and text it
  // already had; the checkout hides it itself on the delivery-time row.
  if (count < 1) return;
  numberLabel->setHidden(false);
  numberLabel->setText("x " + std::to_string(count));
}

void FlowerSettleInfoCell::setArrowShow(bool show) {
  arrowShow_ = show;
  // Turning the arrow off only records the flag; it neither hides the arrow nor moves the value
  // label back.
  if (!show) return;
  const double s = widthScale();
  ui::Rect frame = subTitleLabel->frame();
  // Right-aligns the value label so it ends at 280·s, leaving room for the arrow: with s = 1 and a
  // width of 165 the label starts at x = 115.
  frame.origin.x = 280 * s - frame.width();
  subTitleLabel->setFrame(frame);
  arrowIcon->setFrame({295 * s, 8 * s, 10 * s, 15 * s});
  // Keeps the arrow's x and centres it vertically in the 38-point row, at y = 19.
  arrowIcon->setCenter({arrowIcon->center().x, kHeight / 2});
  arrowIcon->setHidden(false);
}

void FlowerSettleInfoCell::setViewWithModel(const SettlementWareInfoModel& line) {
  setTitle(line.skuName);
  // The price is formatted to two decimals here and parsed again by priceText, so 8.5 shows as
  // "￥8.50".
  setPrice(format("%0.2f", line.marketPrice));
  setNumber(std::to_string(line.buyNum));
  // setNumber may have shown the count label, which layoutSubviews uses to choose the goods-line
  // layout.
  setNeedsLayout();
}

void FlowerSettleInfoCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  // Only a goods line, whose count label is visible, gets its own layout; other rows keep the
  // frames set up earlier.
  if (numberLabel->isHidden()) return;
  const double s = widthScale();
  arrowIcon->setHidden(true);
  // With s = 1 the count takes x 195 to 245 and the price starts right after it, 60 wide, ending
  // at 305; the arrow is hidden because a goods line never has one.
  numberLabel->setFrame({195 * s, numberLabel->frame().origin.y, 50 * s, numberLabel->frame().height()});
  subTitleLabel->setFrame({numberLabel->frame().maxX(), subTitleLabel->frame().origin.y, 60 * s,
                           subTitleLabel->frame().height()});
}

// ---------------------------------------------------------------- input

namespace FlowerInputLimit {

bool changeAllowed(std::string_view current, ui::Range range, std::string_view replacement, size_t limit) {
  // An empty replacement is a deletion and always passes; a limit of 0 means no limit.
  if (replacement.empty() || limit == 0) return true;
  // The replaced characters, found by walking code points.
  size_t byte = 0, index = 0, from = current.size(), to = current.size();
  // Walks one code point at a time, turning the character positions of the range into byte
  // offsets; a position never reached keeps the end of the text.
  while (byte < current.size()) {
    if (index == range.location) from = byte;
    if (index == range.end()) to = byte;
    byte += codec::characterLengthAt(current, byte);
    ++index;
  }
  // Positions equal to the character count, such as typing at the end, are only matched after the
  // last step.
  if (index == range.location) from = byte;
  if (index == range.end()) to = byte;
  // A range whose end falls before its start, or beyond the text, then covers no bytes.
  to = std::max(from, to);
  const size_t currentUnits = codec::utf16Units(current).size();
  const size_t replacedUnits = codec::utf16Units(current.substr(from, to - from)).size();
  // All counts are UTF-16 units. With limit 2, text "ab" and "c" inserted at position 2: 2 − 0 + 1
  // = 3 > 2, so the change is refused.
  return currentUnits - replacedUnits + codec::utf16Units(replacement).size() <= limit;
}

std::optional<std::string> cutAfterChange(std::string_view text, size_t limit) {
  // Nothing to cut when there is no limit or the text fits.
  if (limit == 0 || codec::utf16Units(text).size() <= limit) return std::nullopt;
  return codec::prefixOfUtf16Units(text, limit);
}

}  // namespace FlowerInputLimit

std::shared_ptr<FlowerSettleInputCell> FlowerSettleInputCell::make(const std::string& reuseIdentifier) {
  auto cell = std::make_shared<FlowerSettleInputCell>(reuseIdentifier);
  // The delegate is set after construction because shared_from_this needs an owning shared_ptr,
  // which the constructor doesn't have yet.
  cell->inputTextField->delegate = std::static_pointer_cast<FlowerSettleInputCell>(cell->shared_from_this());
  auto& center = sys::NotificationCenter::defaultCenter();
  // The observer captures a weak pointer, so the notification handler doesn't keep the cell alive.
  std::weak_ptr<FlowerSettleInputCell> weak = cell->weakSelf<FlowerSettleInputCell>();
  cell->changeObserver_ = sys::ScopedObserver(
      center, center.addObserver(ui::kTextFieldTextDidChangeNotification, [weak](const sys::Notification& n) {
        auto row = weak.lock();
        const auto* sender = std::any_cast<std::shared_ptr<ui::View>>(&n.object);
        // Every text field posts this same notification, so only those sent by this cell's own
        // field are handled.
        if (row && sender && *sender == row->inputTextField) row->textFieldDidChange();
      }));
  return cell;
}

FlowerSettleInputCell::FlowerSettleInputCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  setBackgroundColor(ui::Color::whiteColor());
  const double s = widthScale();
  titleLabel = plainLabel({15 * s, 10 * s, 110 * s, 20 * s}, 14);
  contentView()->addSubview(titleLabel);
  inputTextField = std::make_shared<ui::TextField>(ui::Rect{45 * s, 2 * s, 165 * s, 30 * s});
  inputTextField->setFont(ui::Font::systemFont(14));
  inputTextField->setTextAlignment(ui::TextAlignment::Left);
  inputTextField->traits.returnKeyType = ui::ReturnKeyType::Done;
  contentView()->addSubview(inputTextField);
}

void FlowerSettleInputCell::setTitle(const std::string& title) {
  title_ = title;
  titleLabel->setText(title);
  titleLabel->sizeToFit();
  // The title label is sized to its text first, so the field can start 10 points after it and end
  // 10 points before the screen edge: a title ending at 60 on a 320 screen gives a field at x =
  // 70, 240 wide.
  const double right = titleLabel->frame().maxX();
  ui::Rect field = inputTextField->frame();
  field.origin.x = right + 10;
  field.size.width = screenWidth() - right - 20;
  inputTextField->setFrame(field);
  inputTextField->accessibilityLabel = title;
}

void FlowerSettleInputCell::setPlaceholder(const std::string& placeholder) {
  placeholder_ = placeholder;
  inputTextField->setPlaceholder(placeholder);
}

void FlowerSettleInputCell::setKeyboardType(ui::KeyboardType type) { inputTextField->traits.keyboardType = type; }

std::optional<bool> FlowerSettleInputCell::shouldChangeCharactersInRange(ui::TextField& field, ui::Range range,
                                                                         const std::string& replacement) {
  // Edits to any other field go through unchecked.
  if (&field != inputTextField.get()) return true;
  return FlowerInputLimit::changeAllowed(field.text(), range, replacement, limitNum);
}

std::optional<bool> FlowerSettleInputCell::textFieldShouldReturn(ui::TextField& field) {
  // Return closes the keyboard.
  field.resignFirstResponder();
  return true;
}

void FlowerSettleInputCell::textFieldDidChange() {
  // A composition still being typed is cut once it is committed.
  if (inputTextField->markedTextRange()) return;
  // The cut runs before the callback, so onTextChange always gets the text the field ends up with.
  if (auto cut = FlowerInputLimit::cutAfterChange(inputTextField->text(), limitNum)) inputTextField->setText(*cut);
  if (onTextChange) onTextChange(inputTextField->text());
}

// ---------------------------------------------------------------- price block

FlowerSettlePriceView::FlowerSettlePriceView(const ui::Rect& frame) : SettlementPriceView(frame) {
  // At construction type is still 0, so the base text stays; the checkout sets the type and calls
  // setViewWithModel again.
  setViewWithModel(SettlementInfoModel());
}

void FlowerSettlePriceView::setViewWithModel(const SettlementInfoModel& model) {
  SettlementPriceView::setViewWithModel(model);
  // The type check comes after the base fill, so the online-payment text replaces whatever payment
  // text the base view wrote.
  if (type == kFlowerType) payTypeLabel()->setText(kOnlinePayment);
}

}  // namespace mirevo
