/*
 * Runs the form for entering or editing a delivery address: five text fields, a region row that
 * opens a two-column city and district panel, and a place list under the street field that keyword
 * search fills. viewDidLoad builds the views, the panel and the keyboard observers, and
 * initAddressViewData fills the fields by currentType, or from the device position when isFromGps
 * is set. Typing in the street field forgets a picked place and starts a search; a reply counts
 * only while its generation still equals searchGeneration_. The panel writes a region only when
 * the loaded districts belong to the selected city. saveAddress checks the entries, then adds,
 * updates or opens the map picker as NewAddressRules::saveAction decides, and isBlock_ keeps one
 * request in flight.
 */
#include "Classes/Address/NewAddressVC.h"

#include <any>

#include "Classes/Address/AddressLooks.h"
#include "Classes/Address/AddressManager.h"
#include "Classes/Address/AddressMapVC.h"
#include "Classes/Address/AddressNotifications.h"
#include "Classes/Address/StoreListCell.h"
#include "Classes/Login/AccountManager.h"
#include "Common/CommonUtilityTable.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"
#include "Common/WaitDialog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace mirevo {
namespace {

constexpr const char* kFormTextColor = "#463417";
constexpr double kFieldInset = 10;
constexpr double kPanelHeaderHeight = 40;
constexpr double kPickerTop = 35;
constexpr double kPickerHeight = 216;
constexpr double kSearchListTop = 120;
// Removed from the street keyword by withoutSeparators before it is sent to the place search.
constexpr const char* kMarkedTextSeparator = "\u2006";
constexpr const char* kChineseKeyboard = "zh-Hans";
constexpr const char* kEmojiKeyboard = "emoji";
// Row index of the street field; streetRowBottom and the place list's top are measured from it.
constexpr size_t kStreetRow = 3;

// After each erase the search restarts at the same position, so runs of separators all go: "a" +
// two separators + "b" becomes "ab".
std::string withoutSeparators(std::string text) {
  const std::string separator = kMarkedTextSeparator;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, at)) {
    text.erase(at, separator.size());
  }
  return text;
}

// The typing limit of a field by its tag; none for the street.
std::optional<size_t> limitOf(int tag) {
  switch (tag) {
    case NewAddressVC::kNameTag:
      return NewAddressRules::kNameLimit;
    case NewAddressVC::kPhoneTag:
      return NewAddressRules::kPhoneLimit;
    case NewAddressVC::kHouseNumberTag:
      return NewAddressRules::kHouseNumberLimit;
    case NewAddressVC::kGroupTag:
      return NewAddressRules::kTagLimit;
    // Every tag not listed, the street's included, has no limit, so textFiledEditChanged returns
    // before measuring.
    default:
      return std::nullopt;
  }
}

// "city-district" split at the first "-": an area name without one has no district.
std::pair<std::string, std::string> splitAreaName(const std::string& areaName) {
  const size_t dash = areaName.find('-');
  if (dash == std::string::npos) return {areaName, ""};
  // The district ends at a second dash if there is one. "A-B-C" gives {"A","B"}, "A-B" gives
  // {"A","B"} (length npos takes the rest), and "A-" gives {"A",""}.
  const size_t end = areaName.find('-', dash + 1);
  return {areaName.substr(0, dash),
          areaName.substr(dash + 1, end == std::string::npos ? end : end - dash - 1)};
}

}  // namespace

// The form fills from the device position only when a caller sets isFromGps after construction.
NewAddressVC::NewAddressVC() { isFromGps = false; }

NewAddressVC::~NewAddressVC() = default;

double NewAddressVC::screenHeight() const {
  // Zero before the view is loaded, so layouts computed then are based on a zero height.
  return loadedView() ? loadedView()->bounds().height() : 0;
}

// Bottom edge of the street row, (3 + 1) * kRowHeight; the place list starts one point below it.
double NewAddressVC::streetRowBottom() const { return (kStreetRow + 1) * kRowHeight; }

// ---------------------------------------------------------------- building

void NewAddressVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // No save request is in flight yet; sendAdd and sendUpdate return early while this is true.
  isBlock_ = false;
  isChangeCounty_ = false;
  view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
  // distanceKeyBoard_ is subtracted from the place list's height in fetchStoreData.
  distanceKeyBoard_ = kInitialKeyboardDistance;

  const double width = view()->bounds().width();
  // Sized in proportion to the view width: on a 320-wide view this gives 50 by 14.
  auto save = std::make_shared<ui::Button>(ui::Rect{0, 0, width * 50 / 320, width * 14 / 320});
  save->setTitle("保存");
  save->setTitleColor(hexColor("#7f735a"));
  save->titleLabel()->setFont(ui::Font::systemFont(14));
  save->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Right;
  save->addTarget(self<NewAddressVC>(), &NewAddressVC::saveAddress, ui::kControlEventTouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(save), false);

  // A clear button covering the whole view, added first so that it lies behind every later
  // subview; a tap outside the fields reaches it and hides the keyboard and place list.
  auto background = std::make_shared<ui::Button>(view()->bounds());
  background->setBackgroundColor(ui::Color::clearColor());
  background->addTarget(self<NewAddressVC>(), &NewAddressVC::hideKeyboard,
                        ui::kControlEventTouchUpInside);
  view()->addSubview(background);

  addInputAddressView();
  initPickerView();
  provinceArray_.clear();
  cityArray_.clear();
  modelArray_.clear();
  // Needs the fields and labels that addInputAddressView created above.
  initAddressViewData();

  auto& center = sys::NotificationCenter::defaultCenter();
  // The observers hold the form weakly and invoke the member handler only while it still exists;
  // each token is kept in observers_ together with its center.
  std::weak_ptr<NewAddressVC> weak = self<NewAddressVC>();
  const auto observe = [&](const char* name,
                           void (NewAddressVC::*handler)(const sys::Notification&)) {
    observers_.emplace_back(center,
                            center.addObserver(name, [weak, handler](const sys::Notification& n) {
                              if (auto form = weak.lock()) ((*form).*handler)(n);
                            }));
  };
  observe(ui::kKeyboardDidShowNotification, &NewAddressVC::keyboardDidShow);
  observe(ui::kKeyboardWillHideNotification, &NewAddressVC::keyboardWillHide);
}

// The field spans the view width minus kFieldInset on both sides at row * kRowHeight. Its caption
// is a left view labelWidth wide, and the form acts as its delegate.
std::shared_ptr<ui::TextField> NewAddressVC::makeField(int row, int tag, const char* label,
                                                       double labelWidth, const char* placeholder,
                                                       ui::ReturnKeyType returnKey) {
  const double width = view()->bounds().width();
  auto field = std::make_shared<ui::TextField>(
      ui::Rect{kFieldInset, row * kRowHeight, width - 2 * kFieldInset, kRowHeight});
  field->tag = tag;
  field->setBorderStyle(ui::TextBorderStyle::None);
  field->setFont(ui::Font::systemFont(12));
  field->setTextColor(hexColor(kFormTextColor));
  field->setPlaceholder(placeholder);
  field->traits.returnKeyType = returnKey;
  auto title = AddressLooks::label({0, 0, labelWidth, kRowHeight}, 12, hexColor(kFormTextColor));
  title->setText(label);
  field->setLeftView(title);
  field->leftViewMode = ui::TextFieldViewMode::Always;
  field->delegate = std::static_pointer_cast<ui::TextFieldDelegate>(self<NewAddressVC>());
  return field;
}

void NewAddressVC::addInputAddressView() {
  const ui::Rect bounds = view()->bounds();
  // The scroll view starts below kTopOffset and has a fixed content height, kContentHeight. The
  // keyboard handlers resize its frame and the street field resizes its content.
  scrollBackground_ = std::make_shared<ui::ScrollView>(
      ui::Rect{0, kTopOffset, bounds.width(), bounds.height() - kTopOffset});
  scrollBackground_->setBackgroundColor(ui::Color::clearColor());
  scrollBackground_->scrollEnabled = true;
  scrollBackground_->setContentSize({bounds.width(), kContentHeight});
  view()->addSubview(scrollBackground_);

  // Six rows tall, with hairlines drawn at rows 1 to 5. The rows are name 0, phone 1, region 2
  // (not a text field), street 3, house number 4 and group 5.
  auto panel = std::make_shared<ui::View>(ui::Rect{0, 0, bounds.width(), 6 * kRowHeight});
  panel->setBackgroundColor(ui::Color::whiteColor());
  scrollBackground_->addSubview(panel);
  for (int row = 1; row < 6; ++row) {
    panel->addSubview(
        AddressLooks::line({kFieldInset, row * kRowHeight, bounds.width() - kFieldInset, 0.5},
                           ui::Color::rgb255(239, 239, 239)));
  }

  nameTextField_ = makeField(0, kNameTag, "收货人：", 55, "为确保收货请输入真名 限6个字",
                             ui::ReturnKeyType::Next);
  phoneTextField_ = makeField(1, kPhoneTag, "手机号码：", 65, "11位数字", ui::ReturnKeyType::Done);
  phoneTextField_->traits.keyboardType = ui::KeyboardType::NumberPad;
  countTextField_ =
      makeField(3, kStreetTag, "地址：", 45, "写字楼、小区、学校、街道", ui::ReturnKeyType::Done);
  addressTextField_ =
      makeField(4, kHouseNumberTag, "门牌号：", 55, "楼层、门牌号", ui::ReturnKeyType::Done);
  groupTextField_ = makeField(5, kGroupTag, "标签：", 45, "如“家庭地址 ”工作地址”限5个字",
                              ui::ReturnKeyType::Done);
  // fields() lists the five text fields in row order; the region row is made of separate views
  // below.
  for (const auto& field : fields()) panel->addSubview(field);

  // The region row: its label, the chosen text, an arrow and, over it, the
  // button that opens the panel.
  const double regionTop = 2 * kRowHeight;
  auto regionTitle =
      AddressLooks::label({kFieldInset, regionTop, 65, kRowHeight}, 12, hexColor(kFormTextColor));
  regionTitle->setText("所在城区：");
  panel->addSubview(regionTitle);
  provinceLabel_ = AddressLooks::label(
      {kFieldInset + 65, regionTop, bounds.width() - 2 * kFieldInset - 65 - 20, kRowHeight}, 12,
      hexColor(kFormTextColor));
  panel->addSubview(provinceLabel_);
  auto arrow = std::make_shared<ui::ImageView>(
      ui::Rect{bounds.width() - kFieldInset - 16, regionTop + (kRowHeight - 10) / 2, 16, 10});
  arrow->setImage(ui::Image::named("xialajiantou.png"));
  panel->addSubview(arrow);
  // Covers the region label and arrow. Its grey prompt is cleared wherever a region gets set: in
  // the edit fill, the device-position fill and panel confirm.
  regionButton_ = std::make_shared<ui::Button>(
      ui::Rect{kFieldInset + 65, regionTop, bounds.width() - 2 * kFieldInset - 65, kRowHeight});
  regionButton_->tag = kRegionButtonTag;
  regionButton_->setTitle(kRegionPrompt);
  regionButton_->setTitleColor(ui::Color::rgb255(212, 212, 216));
  regionButton_->titleLabel()->setFont(ui::Font::systemFont(12));
  regionButton_->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Left;
  regionButton_->setBackgroundColor(ui::Color::clearColor());
  regionButton_->addTarget(self<NewAddressVC>(), &NewAddressVC::clickedProvince,
                           ui::kControlEventTouchUpInside);
  panel->addSubview(regionButton_);

  toolbar_ = NQTToolbar::defaultToolbar();
  toolbar_->setNavigationButtonsTintColor(ui::Color::grayColor());
  toolbar_->setMainScrollView(nullptr);
  // The toolbar's input fields are limited to the phone field.
  toolbar_->setInputFields({phoneTextField_});

  // The place list, under the street row.
  tableView_ = std::make_shared<ui::TableView>(
      ui::Rect{kFieldInset, streetRowBottom() + 1, bounds.width() - 2 * kFieldInset, 0});
  tableView_->setBackgroundColor(ui::Color::clearColor());
  tableView_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  tableView_->layer().borderWidth = 0.5;
  tableView_->layer().borderColor = hexColor("#e5ded2");
  tableView_->layer().cornerRadius = 5;
  tableView_->autoresizingMask = ui::kFlexibleHeight | ui::kFlexibleBottomMargin;
  tableView_->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(self<NewAddressVC>());
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self<NewAddressVC>()));
  tableView_->setHidden(true);
  scrollBackground_->addSubview(tableView_);

  std::weak_ptr<NewAddressVC> weak = self<NewAddressVC>();
  auto& center = sys::NotificationCenter::defaultCenter();
  observers_.emplace_back(
      center, center.addObserver(
                  ui::kTextFieldTextDidChangeNotification, [weak](const sys::Notification& n) {
                    auto form = weak.lock();
                    // any_cast on a pointer yields null when the object is not a shared_ptr<View>.
                    // Such notifications, and those from text fields outside this form, are
                    // ignored.
                    const auto* sender = std::any_cast<std::shared_ptr<ui::View>>(&n.object);
                    if (!form || !sender) return;
                    for (const auto& field : form->fields()) {
                      if (field == *sender) return form->textFiledEditChanged(*field);
                    }
                  }));
}

// Holds null entries before addInputAddressView has run; fieldWithTag skips them.
std::vector<std::shared_ptr<ui::TextField>> NewAddressVC::fields() const {
  return {nameTextField_, phoneTextField_, countTextField_, addressTextField_, groupTextField_};
}

std::shared_ptr<ui::TextField> NewAddressVC::fieldWithTag(int tag) const {
  for (const auto& field : fields()) {
    if (field && field->tag == tag) return field;
  }
  return nullptr;
}

void NewAddressVC::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Refills the fields each time the form appears, not only after the first load.
  initAddressViewData();
}

void NewAddressVC::initAddressViewData() {
  // The fields exist only after viewDidLoad, so an earlier call does nothing.
  if (!isViewLoaded()) return;
  switch (currentType) {
    // New address: clears name, region and house number, and prefills the account's phone number.
    // The street and group fields keep their text.
    case 0:
      nameTextField_->setText("");
      provinceLabel_->setText("");
      addressTextField_->setText("");
      phoneTextField_->setText(AccountManager::shareInstance().tel());
      break;
    case 1:
    // Types 1 and 2 clear name, phone and region, and put curAddressStr into the house-number
    // field.
    case 2:
      nameTextField_->setText("");
      phoneTextField_->setText("");
      provinceLabel_->setText("");
      addressTextField_->setText(curAddressStr.value_or(""));
      break;
    case 3:
      if (currentModel) {
        const AddressModel& model = *currentModel;
        // The model's city and county fill the form's province and city slots, which saveAddress
        // passes on as its region.
        currentProvinceID = model.cityId;
        currentProvinceName_ = model.cityName;
        currentCityID_ = model.countyId;
        currentCityName_ = model.countyName;
        nameTextField_->setText(model.name.value_or(""));
        phoneTextField_->setText(model.mobile.value_or(""));
        provinceLabel_->setText(model.cityName.value_or("") + "-" + model.countyName.value_or(""));
        countTextField_->setText(model.poi.value_or(""));
        addressTextField_->setText(model.addressDetail.value_or(""));
        groupTextField_->setText(model.groupName.value_or(""));
        regionButton_->setTitle("");
      }
      break;
    default:
      break;
  }
  // Runs after the type's fill, so the device position overrides region and street.
  if (isFromGps) fillFromDevicePosition();
}

void NewAddressVC::fillFromDevicePosition() {
  auto& manager = AddressManager::sharedAddressManager();
  provinceLabel_->setText(manager.gpsAreaName);
  // An area name "X-Y" gives city X and district Y; the district's name is then looked up for its
  // id.
  const auto [city, district] = splitAreaName(manager.gpsAreaName);
  currentProvinceName_ = city;
  currentCityName_ = district;
  currentProvinceID = "1";
  regionButton_->setTitle("");
  countTextField_->setText(manager.gpsAddress);
  // An area name without a district has nothing to look up.
  if (district.empty()) {
    currentCityID_ = "";
    WaitDialog::sharedWaitDialog().showFailDialogWithMsg(kNoServiceMessage);
    return;
  }
  std::weak_ptr<NewAddressVC> weak = self<NewAddressVC>();
  manager.getCityIdWithCityName(district, [weak](const Json& reply) {
    auto form = weak.lock();
    // A reply without "result" leaves currentCityID_ as it was, and shows no message.
    if (!form || !reply.contains("result")) return;
    const Json& result = reply["result"];
    if (result.is_object() && result.contains("areaCode")) {
      form->currentCityID_ = textOfValue(result["areaCode"]);
    } else {
      form->currentCityID_ = "";
      WaitDialog::sharedWaitDialog().showFailDialogWithMsg(kNoServiceMessage);
    }
  });
}

// ---------------------------------------------------------------- typing

void NewAddressVC::textFiledEditChanged(ui::TextField& field) {
  if (field.tag == kStreetTag) {
    // Every edit of the street forgets a place picked before.
    street_.picked = false;
    // Clearing the coordinates makes a typed street differ from a picked place when saving.
    street_.lng = "";
    street_.lat = "";
    if (field.text().empty()) {
      // The place list is emptied and hidden, and no search is sent for empty text.
      closePlaceList();
      tableView_->setHidden(true);
      return;
    }
    return fetchStoreData(field.text());
  }
  const auto limit = limitOf(field.tag);
  if (!limit) return;
  // Set on any house-number edit, before the length check; NewAddressRules::saveAction receives
  // it.
  if (field.tag == kHouseNumberTag) isChangeCounty_ = true;
  if (NewAddressRules::getStringLength(field.text()) <= *limit) return;
  // The pinyin keyboard cuts once the composed text is committed.
  if (field.textInputModePrimaryLanguage() == kChineseKeyboard && field.markedTextRange()) return;
  // Text over the limit is cut back to exactly the limit as measured by NewAddressRules.
  field.setText(NewAddressRules::subString(field.text(), *limit));
}

std::optional<bool> NewAddressVC::shouldChangeCharactersInRange(ui::TextField& field, ui::Range,
                                                                const std::string& replacement) {
  // While the emoji keyboard is active, every change to every field is refused with a message.
  if (field.textInputModePrimaryLanguage() == kEmojiKeyboard) {
    showFailMessage(kEmojiMessage);
    return false;
  }
  // A replacement with non-digits replaces the whole field text with its digits, discarding what
  // was typed before. A deletion's empty replacement passes unchanged.
  if (field.tag == kPhoneTag && NewAddressRules::digitsOf(replacement) != replacement) {
    // Pasted "139-1234-5678" leaves its digits alone in the field.
    field.setText(NewAddressRules::digitsOf(replacement));
    return false;
  }
  return true;
}

std::optional<bool> NewAddressVC::textFieldShouldReturn(ui::TextField& field) {
  // Keeps the form alive while first-responder changes run delegate callbacks.
  const auto keep = self<NewAddressVC>();
  switch (field.tag) {
    case kNameTag:
      phoneTextField_->becomeFirstResponder();
      break;
    case kStreetTag:
      // With places listed, Return only empties the list and the keyboard stays; otherwise the
      // street field resigns.
      if (!modelArray_.empty()) {
        closePlaceList();
      } else {
        field.resignFirstResponder();
      }
      break;
    default:
      field.resignFirstResponder();
      break;
  }
  // Whatever the field, Return hides the list and lets the form scroll again.
  tableView_->setHidden(true);
  scrollBackground_->scrollEnabled = true;
  return true;
}

void NewAddressVC::textFieldDidBeginEditing(ui::TextField& field) {
  // Editing any field drops the region panel back below the screen and restores the normal content
  // height.
  hidePicker();
  scrollBackground_->setContentSize({scrollBackground_->contentSize().width, kContentHeight});
  if (field.tag != kStreetTag) return;
  // For the street the content grows to the visible height and scrolls up by kSearchListTop (120),
  // leaving room for the list under the street row.
  scrollBackground_->setContentSize(
      {scrollBackground_->contentSize().width, screenHeight() - kTopOffset});
  scrollBackground_->setContentOffset({0, kSearchListTop}, true);
  scrollBackground_->scrollEnabled = true;
}

void NewAddressVC::textFieldDidEndEditing(ui::TextField& field) {
  // Leaving the street field drops any listed places, which also ends any search in flight.
  if (field.tag == kStreetTag && !modelArray_.empty()) closePlaceList();
}

std::optional<bool> NewAddressVC::textFieldShouldClear(ui::TextField& field) {
  // The clear button also ends editing, so the keyboard goes away with the text.
  field.resignFirstResponder();
  return true;
}

void NewAddressVC::hideKeyboard() {
  const auto keep = self<NewAddressVC>();
  // Only the responding field resigns; the list is hidden but its rows stay until closed.
  for (const auto& field : fields()) {
    if (field->isFirstResponder()) field->resignFirstResponder();
  }
  scrollBackground_->scrollEnabled = true;
  tableView_->setHidden(true);
}

void NewAddressVC::keyboardDidShow(const sys::Notification& notification) {
  if (!isViewLoaded()) return;
  // Only the keyboard's height is used. If the view is 667 tall, kTopOffset is 64 and the keyboard
  // 258, the scroll view becomes 667 - 64 - 258 = 345 tall.
  const double keyboard = ui::Keyboard::rectFromJson(
                              valueForKey(notification.userInfo, ui::kKeyboardFrameEndUserInfoKey))
                              .height();
  const double width = view()->bounds().width();
  scrollBackground_->setFrame({0, kTopOffset, width, screenHeight() - kTopOffset - keyboard});
  // Remembered so that a list shown later ends above the keyboard.
  distanceKeyBoard_ = keyboard;
}

void NewAddressVC::keyboardWillHide(const sys::Notification&) {
  if (!isViewLoaded()) return;
  const double width = view()->bounds().width();
  // Restores the full height and normal content size; a zero distance lets the list reach the
  // bottom.
  scrollBackground_->setFrame({0, kTopOffset, width, screenHeight() - kTopOffset});
  scrollBackground_->setContentSize({width, kContentHeight});
  distanceKeyBoard_ = 0;
}

// ---------------------------------------------------------------- place search

void NewAddressVC::fetchStoreData(const std::string& keyword) {
  // Each search gets a new generation; closePlaceList also bumps it, so a reply still in flight
  // after closing is dropped.
  const uint64_t generation = ++searchGeneration_;
  Json params = Json::object();
  params["key"] = withoutSeparators(keyword);
  // The region sent is fixed, whatever region the form has chosen.
  params["region"] = "北京";
  std::weak_ptr<NewAddressVC> weak = self<NewAddressVC>();
  AddressManager::sharedAddressManager().getPoiAddressByKeyword(
      params, nullptr, "POST",
      [weak, generation](bool success, const std::string& msg, const std::optional<Json>& result) {
        auto form = weak.lock();
        // Only the latest search decides the list.
        if (!form || generation != form->searchGeneration_) return;
        // On failure the message is shown and the rows of the earlier search stay as they were.
        if (!success) return form->showFailMessage(msg);
        form->modelArray_ = StoreListModel::placesOfResult(result);
        // Reloaded also when empty, so that no row of an earlier search stays pickable.
        form->tableView_->reloadData();
        if (form->modelArray_.empty()) {
          form->scrollBackground_->scrollEnabled = true;
          return;
        }
        const double width = form->view()->bounds().width();
        // The list height is the screen height minus 120 and the keyboard: 667 - 120 - 258 = 289
        // with the numbers above.
        form->tableView_->setFrame(
            {kFieldInset, form->streetRowBottom() + 1, width - 2 * kFieldInset,
             form->screenHeight() - kSearchListTop - form->distanceKeyBoard_});
        form->scrollBackground_->setContentOffset({0, kSearchListTop}, true);
        // Form scrolling is off while the list is shown, so drags go to the list.
        form->scrollBackground_->scrollEnabled = false;
        form->tableView_->setHidden(false);
      });
}

// Unlike closePlaceList, this keeps the generation and the list's frame, so a pending reply can
// still fill it.
void NewAddressVC::resetStoreData() {
  modelArray_.clear();
  tableView_->reloadData();
}

void NewAddressVC::closePlaceList() {
  ++searchGeneration_;
  modelArray_.clear();
  tableView_->reloadData();
  const ui::Rect frame = tableView_->frame();
  // Keeps the origin and collapses the height to zero; fetchStoreData restores it.
  tableView_->setFrame({frame.minX(), frame.minY(), frame.width(), 0});
}

std::shared_ptr<ui::TableViewCell> NewAddressVC::cellForRowAtIndexPath(ui::TableView& table,
                                                                       ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<StoreListCell>(
      table.dequeueReusableCellWithIdentifier(StoreListCell::kReuseIdentifier));
  // A new cell is made when none can be reused or the reused one is not a StoreListCell.
  if (!cell) cell = std::make_shared<StoreListCell>();
  // Rows beyond modelArray_ are shown blank instead of indexing past the list.
  if (static_cast<size_t>(indexPath.row) < modelArray_.size())
    cell->setStoreNameLabel(*modelArray_[indexPath.row]);
  return cell;
}

std::shared_ptr<ui::View> NewAddressVC::viewForHeaderInSection(ui::TableView& table, int) {
  const double width = table.bounds().width();
  // A 25-tall header with its hairline on the bottom edge, inset 6 on both sides.
  auto header = std::make_shared<ui::View>(ui::Rect{0, 0, width, 25});
  header->setBackgroundColor(ui::Color::rgb255(249, 247, 241));
  auto title = AddressLooks::label({0, 6, width, 12}, 12, hexColor(kFormTextColor),
                                   ui::TextAlignment::Center);
  title->setText("请选择收货地址");
  header->addSubview(title);
  header->addSubview(
      AddressLooks::line({6, 25 - AddressLooks::hairline(), width - 12, AddressLooks::hairline()},
                         hexColor("#e5ded2")));
  return header;
}

void NewAddressVC::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  const auto keep = self<NewAddressVC>();
  if (static_cast<size_t>(indexPath.row) < modelArray_.size()) {
    const auto place = modelArray_[indexPath.row];
    // Written in code: no text change, so the place stays picked.
    countTextField_->setText(place->title);
    street_.lat = place->lat;
    street_.lng = place->lng;
  }
  // Marks the street as picked, which the save rules read together with the coordinates set above.
  street_.picked = true;
  // Resigning the street field ends its editing, which runs textFieldDidEndEditing before the
  // explicit close below.
  hideKeyboard();
  scrollBackground_->setContentOffset({0, 0}, true);
  scrollBackground_->scrollEnabled = true;
  closePlaceList();
  tableView_->layer().borderWidth = 0.5;
  table.deselectRowAtIndexPath(indexPath, true);
}

// ---------------------------------------------------------------- region panel

void NewAddressVC::initPickerView() {
  const ui::Rect bounds = view()->bounds();
  // Placed at y = view height, just below the screen; showPickerView slides it up by kPanelHeight.
  pickerBgView_ =
      std::make_shared<ui::ImageView>(ui::Rect{0, bounds.height(), bounds.width(), kPanelHeight});
  pickerBgView_->setBackgroundColor(ui::Color::whiteColor());
  pickerBgView_->userInteractionEnabled = true;
  auto header = std::make_shared<ui::View>(ui::Rect{0, 0, bounds.width(), kPanelHeaderHeight});
  header->setBackgroundColor(ui::Color::rgb255(249, 247, 241));
  // Both header buttons call btnPressed and are told apart by their tags.
  const auto button = [&](const char* title, int tag, double x) {
    auto b = std::make_shared<ui::Button>(ui::Rect{x, 0, 60, kPanelHeaderHeight});
    b->setTitle(title);
    b->setTitleColor(ui::Color::blueColor());
    b->setBackgroundColor(ui::Color::clearColor());
    b->tag = tag;
    b->addTarget(self<NewAddressVC>(), &NewAddressVC::btnPressed, ui::kControlEventTouchUpInside);
    header->addSubview(b);
  };
  button("取消", kPanelCancelTag, 0);
  auto title =
      std::make_shared<ui::Label>(ui::Rect{60, 0, bounds.width() - 120, kPanelHeaderHeight});
  title->setBackgroundColor(ui::Color::clearColor());
  title->setTextAlignment(ui::TextAlignment::Center);
  title->setText(kRegionPrompt);
  header->addSubview(title);
  button("确定", kPanelConfirmTag, bounds.width() - 60);
  pickerBgView_->addSubview(header);
  pickerView_ =
      std::make_shared<ui::PickerView>(ui::Rect{0, kPickerTop, bounds.width(), kPickerHeight});
  pickerView_->dataSource =
      std::static_pointer_cast<ui::PickerViewDataSource>(self<NewAddressVC>());
  pickerView_->delegate = std::static_pointer_cast<ui::PickerViewDelegate>(self<NewAddressVC>());
  pickerBgView_->addSubview(pickerView_);
  view()->addSubview(pickerBgView_);
}

void NewAddressVC::hidePicker() {
  if (!pickerBgView_) return;
  std::weak_ptr<ui::ImageView> panel = pickerBgView_;
  const double bottom = screenHeight();
  // The animation holds the panel weakly, so a panel gone by then is left alone.
  ui::View::animate(kPanelAnimation, [panel, bottom] {
    if (auto p = panel.lock()) p->setFrame({0, bottom, p->width(), p->height()});
  });
}

void NewAddressVC::clickedProvince() {
  hideKeyboard();
  std::weak_ptr<NewAddressVC> weak = self<NewAddressVC>();
  AddressManager::sharedAddressManager().getProvincesListCompletion(
      [weak](const AddressManager::ProvinceList& cities) {
        auto form = weak.lock();
        // An empty or late reply leaves the panel hidden and the earlier cities in place.
        if (!form || cities.empty()) return;
        form->provinceArray_ = cities;
        form->showPickerView();
      });
}

void NewAddressVC::showPickerView() {
  std::weak_ptr<ui::ImageView> panel = pickerBgView_;
  const double top = screenHeight() - kPanelHeight;
  ui::View::animate(kPanelAnimation, [panel, top] {
    if (auto p = panel.lock()) p->setFrame({0, top, p->width(), p->height()});
  });
  pickerView_->reloadAllComponents();
  // Starts on the first city, and asks for that city's districts through workingCityId_.
  pickerView_->selectRow(0, 0, false);
  workingCityId_ = provinceArray_.empty() ? "" : provinceArray_.front()->areaCode;
  clickedCity();
  // Column 1 may still show an earlier city's districts until clickedCity's reply arrives; confirm
  // checks cityArrayCityId_ for this reason.
  pickerView_->reloadAllComponents();
}

void NewAddressVC::clickedCity() {
  const std::string cityId = workingCityId_;
  std::weak_ptr<NewAddressVC> weak = self<NewAddressVC>();
  AddressManager::sharedAddressManager().getCityListWithProvincesId(
      cityId, [weak, cityId](const AddressManager::CityList& districts) {
        auto form = weak.lock();
        // A list for a city no longer selected is dropped.
        if (!form || districts.empty() || cityId != form->workingCityId_) return;
        form->cityArray_ = districts;
        // Records which city these districts belong to, for the match made on confirm.
        form->cityArrayCityId_ = cityId;
        form->reloadPickerView();
      });
}

void NewAddressVC::reloadPickerView() { pickerView_->reloadComponent(1); }

int NewAddressVC::numberOfRowsInComponent(ui::PickerView&, int component) {
  // Column 0 lists the cities and column 1 the districts of cityArrayCityId_.
  return static_cast<int>(component == 0 ? provinceArray_.size() : cityArray_.size());
}

std::optional<std::string> NewAddressVC::titleForRow(ui::PickerView&, int row, int component) {
  const auto index = static_cast<size_t>(row);
  // Rows outside the arrays get an empty title.
  if (component == 0) return index < provinceArray_.size() ? provinceArray_[index]->areaName : "";
  return index < cityArray_.size() ? cityArray_[index]->areaName : "";
}

void NewAddressVC::didSelectRow(ui::PickerView& picker, int row, int component) {
  // Only a city change matters here; district choices are read on confirm.
  if (component != 0 || static_cast<size_t>(row) >= provinceArray_.size()) return;
  workingCityId_ = provinceArray_[row]->areaCode;
  clickedCity();
  // The district column goes back to its first row for the new city.
  picker.selectRow(0, 1, true);
}

void NewAddressVC::btnPressed(ui::Button& button) {
  if (button.tag == kPanelConfirmTag) {
    const int cityRow = pickerView_->selectedRowInComponent(0);
    const int districtRow = pickerView_->selectedRowInComponent(1);
    // Both columns need a row inside the loaded arrays. selectedRowInComponent may give a negative
    // row, and the casts come only after that is ruled out.
    const bool chosen = cityRow >= 0 && districtRow >= 0 &&
                        static_cast<size_t>(cityRow) < provinceArray_.size() &&
                        static_cast<size_t>(districtRow) < cityArray_.size();
    // Only districts of the selected city are written.
    if (chosen && cityArrayCityId_ == provinceArray_[cityRow]->areaCode) {
      const auto& city = *provinceArray_[cityRow];
      const auto& district = *cityArray_[districtRow];
      provinceLabel_->setText(city.areaName + "-" + district.areaName);
      currentProvinceName_ = city.areaName;
      currentCityName_ = district.areaName;
      currentProvinceID = city.areaCode;
      currentCityID_ = district.areaCode;
      // Marks the county as changed; saveAction reads this when choosing what to do.
      isChangeCounty_ = true;
      regionButton_->setTitle("");
    }
  }
  // Cancel, and a confirm with no match, only hide the panel and write nothing.
  hidePicker();
}

void NewAddressVC::clickedCounty() {
  std::weak_ptr<NewAddressVC> weak = self<NewAddressVC>();
  AddressManager::sharedAddressManager().getCountyListWithCityId(
      currentCityID_.value_or(""), [weak](const AddressManager::CountyList& counties) {
        auto form = weak.lock();
        if (!form || counties.empty()) return;
        form->countyArray_ = counties;
        long selected = 0;
        std::vector<std::string> names;
        for (size_t i = 0; i < counties.size(); ++i) {
          names.push_back(counties[i]->name);
          // When editing, the list opens on the model's current county; otherwise it opens on row
          // 0.
          if (form->currentType == 3 && form->currentModel &&
              form->currentModel->countyId == counties[i]->countyId) {
            selected = static_cast<long>(i);
          }
        }
        SelectAddressManager::sharedSelectAddressManager().showSelectAddressWithArray(
            names, 2, selected, std::static_pointer_cast<SelectAddressManagerDelegate>(form));
      });
}

void NewAddressVC::selectAddressWithType(int type, long index) {
  // A negative index, an unknown type or a row past its array changes nothing.
  if (index < 0) return;
  const auto row = static_cast<size_t>(index);
  if (type == 0 && row < provinceArray_.size()) {
    // Uses the city's provinceAreaId here, while panel confirm uses areaCode.
    currentProvinceID = provinceArray_[row]->provinceAreaId;
    provinceLabel_->setText(provinceArray_[row]->areaName);
  } else if (type == 1 && row < cityArray_.size()) {
    currentCityID_ = cityArray_[row]->areaCode;
  } else if (type == 2 && row < countyArray_.size()) {
    currentCountyID_ = countyArray_[row]->countyId;
  }
}

// ---------------------------------------------------------------- saving

NewAddressRules::Entries NewAddressVC::entries() const {
  // Order is name, phone, region label text, street, house number and group; NewAddressRules reads
  // them in this order.
  return {nameTextField_->text(),  phoneTextField_->text(),   provinceLabel_->text(),
          countTextField_->text(), addressTextField_->text(), groupTextField_->text()};
}

void NewAddressVC::showAlert(const std::string& title, const std::string& message) {
  ui::AlertView::make(title, message, {}, std::string("确定"))->show();
}

void NewAddressVC::recordClick(const char* eventId, const char* nextPage,
                               const char* nextPageParam) {
  ClickArguments click;
  click.eventId = eventId;
  // The event function repeats the event id; a next-page parameter is set only when one is given.
  click.eventFunc = eventId;
  click.nextPageName = nextPage;
  if (nextPageParam) click.nextPageParam = nextPageParam;
  uploadClick(click);
}

void NewAddressVC::saveAddress() {
  const auto keep = self<NewAddressVC>();
  const auto failed = NewAddressRules::firstFailedCheck(entries());
  tableView_->setHidden(true);
  scrollBackground_->scrollEnabled = true;
  // The first failed check is shown as an alert and nothing is sent.
  if (failed) return showAlert("", *failed);
  // A user who is not logged in only gets a click record naming the login page; no request is
  // sent.
  if (!AccountManager::shareInstance().isLogin) return recordClick("saveAddress", "LoginVC");

  const NewAddressRules::Region region{currentProvinceID, currentProvinceName_, currentCityID_,
                                       currentCityName_};
  auto address = NewAddressRules::buildAddress(entries(), region, street_, currentModel.get());
  using Action = NewAddressRules::SaveAction;
  const Action action = NewAddressRules::saveAction(currentType, street_, isChangeCounty_);
  if (currentType == 3) {
    // The edited address keeps the id of the one it replaces, and becomes currentModel for
    // sendAdd's root branch.
    address->addressId = currentModel ? currentModel->addressId : std::nullopt;
    currentModel = address;
  }
  switch (action) {
    case Action::Add:
      return sendAdd(address, false);
    case Action::AddToRoot:
      return sendAdd(address, true);
    case Action::Update:
      return sendUpdate(address);
    case Action::MapPicker301:
      return openMapPicker(AddressMapVC::kAddToRoot, address);
    case Action::MapPicker302:
      return openMapPicker(AddressMapVC::kAdd, address);
    case Action::MapPicker304:
      return openMapPicker(AddressMapVC::kUpdate, address);
    case Action::Nothing:
      return;
  }
}

void NewAddressVC::openMapPicker(int mode, const std::shared_ptr<AddressModel>& address) {
  // The map picker gets the built address and its full text, and the mode says what it should do
  // with it.
  auto picker = std::make_shared<AddressMapVC>();
  picker->mapType = mode;
  picker->currentModel = address;
  picker->curAddressStr = address->fullAddress;
  picker->hidesBottomBarWhenPushed = true;
  if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
  // Recorded even when no navigation controller exists to push onto.
  recordClick("saveAddress", "AddressMapVC", "地址Model");
}

void NewAddressVC::postSavedAddress(const std::shared_ptr<AddressModel>& address) {
  auto& center = sys::NotificationCenter::defaultCenter();
  // Both notifications carry the saved address as their object.
  center.post(kAddAddressSuccessNotification, address);
  center.post(kHomePageNewAddressNotification, address);
}

// A save finishes also when the user has left the form meanwhile: the
// request holds the form until its answer.
void NewAddressVC::sendAdd(const std::shared_ptr<AddressModel>& address, bool toRoot) {
  // A second tap while a request is pending is dropped; the reply clears the flag on both success
  // and failure.
  if (isBlock_) return;
  isBlock_ = true;
  const auto self = this->self<NewAddressVC>();
  AddressManager::sharedAddressManager().addDeliveryAddressWithAddressModel(
      *address, [self, address, toRoot](bool success, const std::string& msg,
                                        const std::optional<std::string>& id) {
        self->isBlock_ = false;
        if (!success) return self->showAlert("失败", msg);
        const auto navigation = self->navigationController();
        if (toRoot) {
          // In this branch the new id goes onto currentModel, which an edit replaced with the
          // built address, before popping to the root.
          if (self->currentModel) self->currentModel->addressId = id;
          if (navigation) navigation->popToRootViewControllerAnimated(true);
        } else {
          // The reply's id is stored on the address before it becomes the current one.
          address->addressId = id;
          auto& manager = AddressManager::sharedAddressManager();
          manager.saveCurrentAddressWithModel(address);
          // An address added is the last-used one, as a chosen one is: the
          // next start, a pull and the network's return take it again.
          manager.reportCurrentAddressUsed();
          self->postSavedAddress(address);
          if (navigation) navigation->popViewControllerAnimated(true);
        }
        self->recordClick("saveAddress", "AddressManagerVC");
      });
}

void NewAddressVC::sendUpdate(const std::shared_ptr<AddressModel>& address) {
  if (isBlock_) return;
  isBlock_ = true;
  const auto self = this->self<NewAddressVC>();
  AddressManager::sharedAddressManager().updateDeliveryAddressWithAddressModel(
      *address, [self, address](bool success, const std::string& msg) {
        self->isBlock_ = false;
        if (!success) return self->showAlert("失败", msg);
        // Pops before posting the notifications and storing the address as current.
        if (auto navigation = self->navigationController())
          navigation->popViewControllerAnimated(true);
        self->postSavedAddress(address);
        AddressManager::sharedAddressManager().saveCurrentAddressWithModel(address);
        // Runs after the updated address is stored as current, so the last-used time applies to
        // it.
        self->updateLastUsedAddressTime();
        self->recordClick("updateAddress", "AddressManagerVC");
      });
}

void NewAddressVC::updateLastUsedAddressTime() {
  const auto self = this->self<NewAddressVC>();
  AddressManager::sharedAddressManager().updateLastUsedTimeOfCurrentAddress(
      [self](bool success, const std::string& msg) {
        // Only failures are reported; a success changes nothing here.
        if (!success) self->showFailMessage(msg);
      });
}

void NewAddressVC::backAddressManagerVC() {
  // Goes back one screen when there is a navigation controller.
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace mirevo
