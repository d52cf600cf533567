/*
 * Builds the server panel as four rows of label, text field and separator line, each field filled
 * from user defaults or its fallback host, with an OK button under the last row. A row table in
 * setupSubViews ties each field member to its defaults key and fallback, and save writes the same
 * pairs back. make creates the view in a shared pointer before setupSubViews runs, which hands
 * self<CustomServerView>() to the button as target and to each field as delegate. The URL getters
 * read the fields' current text, not the saved values.
 */
#include "Common/CustomServerView.h"

#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"
#include "platform/sys/Bundle.h"
#include "platform/sys/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace mirevo {

// Each setting pairs a name with a default host; the constructor copies their values into
// defaultGW, defaultMsg and defaultColor.
const sys::Setting kCustomServerGatewayHost{"CUSTOM_SERVER_GW_HOST", "gw.mirevo.com"};
const sys::Setting kCustomServerMessageHost{"CUSTOM_SERVER_MSG_HOST", "msg.mirevo.com"};
const sys::Setting kCustomServerColorHost{"CUSTOM_SERVER_COLOR_HOST", "color.mirevo.com"};

namespace {

std::optional<std::string> addressOf(const ui::TextField& field, const char* format) {
  if (field.text().empty()) return std::nullopt;
  return "http://" + field.text() + format;
}

// A stored empty text counts as absent, so the field gets the fallback rather than staying blank.
std::string storedOr(const char* key, const std::string& fallback) {
  const auto stored = sys::UserDefaults::standardUserDefaults().stringForKey(key);
  return stored && !stored->empty() ? *stored : fallback;
}

}  // namespace

std::shared_ptr<CustomServerView> CustomServerView::make(const ui::Rect& frame, Confirm onConfirm) {
  auto panel = std::make_shared<CustomServerView>(frame, std::move(onConfirm));
  panel->setupSubViews();
  return panel;
}

// defaultM is not set here and stays empty, so the M field falls back to, and saves as, the empty
// text.
CustomServerView::CustomServerView(const ui::Rect& frame, Confirm onConfirm)
    : ui::View(frame),
      defaultGW(kCustomServerGatewayHost.value()),
      defaultMsg(kCustomServerMessageHost.value()),
      defaultColor(kCustomServerColorHost.value()),
      onConfirm_(std::move(onConfirm)) {}

CustomServerView::~CustomServerView() = default;

void CustomServerView::setupSubViews() {
  const double width = bounds().size.width;
  const auto& bundle = sys::Bundle::mainBundle();
  struct Row {
    const char* label;
    std::string placeholder;
    std::shared_ptr<ui::TextField>* field;
    const char* key;
    const std::string* fallback;
  };
  // Only the COLOR and M placeholders go through the bundle's localization; the other two are used
  // as written.
  const Row rows[] = {
      {"GW:", "服务器", &serverField, kCustomServerGWKey, &defaultGW},
      {"MSG:", "消息", &messageField, kCustomServerMSGKey, &defaultMsg},
      {"COLOR:", bundle.localizedString("颜色"), &colorField, kCustomServerCOLORKey, &defaultColor},
      {"M:", bundle.localizedString("M服务器"), &mServerField, kCustomServerMKey, &defaultM},
  };
  double y = 0;
  double fieldBottom = 0;
  for (const auto& row : rows) {
    auto label = std::make_shared<ui::Label>(ui::Rect{10, y, 50, 30});
    label->setText(row.label);
    label->setTextColor(ui::Color::blackColor());
    label->setFont(ui::Font::systemFont(12));
    label->setTextAlignment(ui::TextAlignment::Right);
    addSubview(label);
    auto field = createTextFieldWithPlaceholder(row.placeholder);
    // x = 60 + 10 = 70 and width = width - 60 - 10, so the field ends exactly at the panel's right
    // edge.
    field->setFrame({label->right() + 10, y, width - label->right() - label->left(), 30});
    field->setText(storedOr(row.key, *row.fallback));
    addSubview(field);
    *row.field = field;
    fieldBottom = field->bottom();
    auto line = createLineImageView();
    line->setFrame({0, fieldBottom + 2, width, 1});
    addSubview(line);
    y = line->bottom() + 2;
  }
  auto ok = ui::Button::buttonWithType(ui::ButtonType::Custom);
  // Placed from the last field's bottom, so with four rows it sits at 140, just under the last
  // separator line at 137, inset 40 on each side.
  ok->setFrame({40, fieldBottom + 5, width - 80, 40});
  ok->setTitle("OK");
  ok->setBackgroundColor(UIColorQZCategory::colorWithHex("#e55959"));
  ok->layer().cornerRadius = 4;
  ok->addTarget(self<CustomServerView>(), &CustomServerView::clicked,
                ui::kControlEventTouchUpInside);
  addSubview(ok);
}

std::shared_ptr<ui::TextField> CustomServerView::createTextFieldWithPlaceholder(
    const std::string& placeholder) {
  auto field = std::make_shared<ui::TextField>(ui::Rect{});
  field->setBorderStyle(ui::TextBorderStyle::None);
  field->setTextColor(ui::Color::blackColor());
  field->setBackgroundColor(ui::Color::clearColor());
  field->setFont(ui::Font::systemFont(15));
  field->setPlaceholder(placeholder);
  field->tag = 0;
  // Every field gets tag 0 and the same delegate, so fields are told apart by their members, not
  // by tag.
  field->delegate = std::static_pointer_cast<ui::TextFieldDelegate>(self<CustomServerView>());
  return field;
}

std::shared_ptr<ui::ImageView> CustomServerView::createLineImageView() {
  auto line = std::make_shared<ui::ImageView>(ui::Rect{0, 0, bounds().size.width, 1});
  line->setImage(ui::Image::named("MyAddressManager_line.png"));
  return line;
}

std::optional<std::string> CustomServerView::setupServerUrl() const {
  return addressOf(*serverField, "/client.action?functionId=");
}

std::optional<std::string> CustomServerView::setupMessageUrl() const {
  return addressOf(*messageField, "/client.action?functionId=");
}

std::optional<std::string> CustomServerView::setupColorBuyUrl() const {
  return addressOf(*colorField, "/client.action?");
}

// Unlike the other three getters this always returns a text: for an empty field it is that field's
// empty text.
std::string CustomServerView::setupMServerUrl() const {
  return addressOf(*mServerField, "/union/index.action").value_or(mServerField->text());
}

// Order matters: the keyboard goes away, values are stored and synchronized, and only then is the
// owner told, so the owner sees the saved values.
void CustomServerView::clicked() {
  hideKeyBoard();
  save();
  if (onConfirm_) onConfirm_();
}

void CustomServerView::save() {
  auto& defaults = sys::UserDefaults::standardUserDefaults();
  // An empty field saves its fallback, not the empty text; together with storedOr, a cleared field
  // shows its default the next time the panel is built.
  const auto textOr = [](const ui::TextField& field, const std::string& fallback) {
    return field.text().empty() ? fallback : field.text();
  };
  defaults.setString(kCustomServerGWKey, textOr(*serverField, defaultGW));
  defaults.setString(kCustomServerMSGKey, textOr(*messageField, defaultMsg));
  defaults.setString(kCustomServerCOLORKey, textOr(*colorField, defaultColor));
  defaults.setString(kCustomServerMKey, textOr(*mServerField, defaultM));
  defaults.synchronize();
}

void CustomServerView::hideKeyBoard() {
  // Dereferences all four fields, so setupSubViews must have run first, which make guarantees.
  for (const auto& field : {serverField, messageField, colorField, mServerField})
    field->resignFirstResponder();
}

}  // namespace mirevo
