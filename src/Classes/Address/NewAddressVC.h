/*
 * Declares the address form screen. It acts as its own text-field delegate, as the region picker's
 * data source and delegate, as the suggestion table's data source and delegate, and as the region
 * popup's listener. Typing in the street field leads to fetchStoreData, whose places fill
 * modelArray_. The region panel is a two-column picker, and the province, city and county lists it
 * draws from are held here. The accessors at the end give read-only views of the widgets and
 * state.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Address/AddressModel.h"
#include "Classes/Address/CityModel.h"
#include "Classes/Address/CountyModel.h"
#include "Classes/Address/NewAddressRules.h"
#include "Classes/Address/ProvinceModel.h"
#include "Classes/Address/SelectAddressManager.h"
#include "Classes/Address/StoreListModel.h"
#include "Classes/App/BaseViewController.h"
#include "Common/NQTToolbar.h"
#include "Common/ScreenMetrics.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace mirevo {

// The address form: receiver, mobile number, region, street (with place
// suggestions), house number and tag. It checks the entries, builds the
// address and saves it, or hands it to the map picker when it still lacks
// the coordinates of a picked place. A saved address becomes the current
// delivery address.
//
// Types: 0 new, 1 new placed on the map, 2 new added at once, 3 edit.
class NewAddressVC : public BaseViewController,
                     public ui::TextFieldDelegate,
                     public SelectAddressManagerDelegate,
                     public ui::PickerViewDataSource,
                     public ui::PickerViewDelegate,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate {
 public:
  // Field tags.
  static constexpr int kNameTag = 1;
  static constexpr int kPhoneTag = 2;
  static constexpr int kHouseNumberTag = 3;
  static constexpr int kStreetTag = 4;
  static constexpr int kGroupTag = 5;
  static constexpr int kRegionButtonTag = 6;
  // The region panel's cancel and confirm buttons use tags 11 and 22, apart from the tags 1 to 6
  // of the fields and the region button, so a tag alone tells a panel button from a form control.
  static constexpr int kPanelCancelTag = 11;
  static constexpr int kPanelConfirmTag = 22;
  // Layout sizes in points for the form rows, its content and the region panel.
  static constexpr double kTopOffset = 64;
  static constexpr double kRowHeight = 45;
  static constexpr double kContentHeight = 260;
  static constexpr double kPanelHeight = 250;
  // The value distanceKeyBoard_ starts with, before any keyboard handler changes it.
  static constexpr double kInitialKeyboardDistance = 253;
  static constexpr double kPanelAnimation = 0.3;
  // Texts shown to the user: the region prompt, the refusal for an address outside the served area
  // and the refusal for emoji input.
  static constexpr const char* kRegionPrompt = "请选择城市和区域";
  static constexpr const char* kNoServiceMessage = "该地址尚未开通服务";
  static constexpr const char* kEmojiMessage = "不支持输入表情符号!";

  NewAddressVC();
  ~NewAddressVC() override;

  // Holds one of the four type codes listed above the class.
  int currentType = 0;
  std::shared_ptr<AddressModel> currentModel;
  bool isFromGps = false;
  std::optional<std::string> curAddressStr;
  std::optional<std::string> currentProvinceID;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void initAddressViewData();
  void addInputAddressView();
  void initPickerView();
  void saveAddress();
  void textFiledEditChanged(ui::TextField& field);
  void hideKeyboard();
  void keyboardDidShow(const sys::Notification& notification);
  void keyboardWillHide(const sys::Notification& notification);
  void updateLastUsedAddressTime();
  void backAddressManagerVC();

  // --- place search
  void fetchStoreData(const std::string& keyword);
  void resetStoreData();
  // --- region panel
  void clickedProvince();
  void showPickerView();
  void clickedCity();
  void reloadPickerView();
  void btnPressed(ui::Button& button);
  void clickedCounty();
  // The region popup calls this each time it closes, whether a row was tapped or its close button
  // was pressed; after the close button, index is still the selection the popup was opened with.
  void selectAddressWithType(int type, long index) override;

  // --- text fields
  std::optional<bool> shouldChangeCharactersInRange(ui::TextField& field, ui::Range range,
                                                    const std::string& replacement) override;
  std::optional<bool> textFieldShouldReturn(ui::TextField& field) override;
  void textFieldDidBeginEditing(ui::TextField& field) override;
  void textFieldDidEndEditing(ui::TextField& field) override;
  std::optional<bool> textFieldShouldClear(ui::TextField& field) override;

  // --- region picker
  int numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
  int numberOfRowsInComponent(ui::PickerView&, int component) override;
  std::optional<std::string> titleForRow(ui::PickerView&, int row, int component) override;
  void didSelectRow(ui::PickerView&, int row, int component) override;

  // --- suggestion table
  int numberOfRowsInSection(ui::TableView&, int) override {
    // One section whose rows are read live from modelArray_, so the table shows a changed list
    // only after it is reloaded.
    return static_cast<int>(modelArray_.size());
  }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                           ui::IndexPath indexPath) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
  // Every section header is 25 points, even when no places are listed.
  std::optional<double> heightForHeaderInSection(ui::TableView&, int) override { return 25; }
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;

  // --- what the form holds, for its owner's tests
  const std::shared_ptr<ui::TextField>& nameTextField() const { return nameTextField_; }
  const std::shared_ptr<ui::TextField>& phoneTextField() const { return phoneTextField_; }
  const std::shared_ptr<ui::Label>& provinceLabel() const { return provinceLabel_; }
  const std::shared_ptr<ui::TextField>& countTextField() const { return countTextField_; }
  const std::shared_ptr<ui::TextField>& addressTextField() const { return addressTextField_; }
  const std::shared_ptr<ui::TextField>& groupTextField() const { return groupTextField_; }
  const std::shared_ptr<ui::ScrollView>& scrollBackground() const { return scrollBackground_; }
  const std::shared_ptr<ui::TableView>& suggestionTable() const { return tableView_; }
  const std::shared_ptr<ui::ImageView>& pickerBgView() const { return pickerBgView_; }
  const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }
  const std::shared_ptr<NQTToolbar>& toolbar() const { return toolbar_; }
  const std::vector<std::shared_ptr<StoreListModel>>& places() const { return modelArray_; }
  const std::optional<std::string>& currentProvinceName() const { return currentProvinceName_; }
  const std::optional<std::string>& currentCityID() const { return currentCityID_; }
  const std::optional<std::string>& currentCityName() const { return currentCityName_; }
  const NewAddressRules::StreetPoint& streetPoint() const { return street_; }
  bool isBlock() const { return isBlock_; }
  bool isChangeCounty() const { return isChangeCounty_; }
  double distanceKeyBoard() const { return distanceKeyBoard_; }

 private:
  std::shared_ptr<ui::TextField> makeField(int row, int tag, const char* label, double labelWidth,
                                           const char* placeholder, ui::ReturnKeyType returnKey);
  std::shared_ptr<ui::TextField> fieldWithTag(int tag) const;
  std::vector<std::shared_ptr<ui::TextField>> fields() const;
  void fillFromDevicePosition();
  NewAddressRules::Entries entries() const;
  void showAlert(const std::string& title, const std::string& message);
  void openMapPicker(int mode, const std::shared_ptr<AddressModel>& address);
  void sendAdd(const std::shared_ptr<AddressModel>& address, bool toRoot);
  void sendUpdate(const std::shared_ptr<AddressModel>& address);
  void recordClick(const char* eventId, const char* nextPage, const char* nextPageParam = nullptr);
  void postSavedAddress(const std::shared_ptr<AddressModel>& address);
  void hidePicker();
  // Empties the place list and lets go of searches under way.
  void closePlaceList();
  double streetRowBottom() const;
  double screenHeight() const;

  std::shared_ptr<ui::TextField> nameTextField_;
  std::shared_ptr<ui::TextField> phoneTextField_;
  std::shared_ptr<ui::Label> provinceLabel_;
  std::shared_ptr<ui::Button> regionButton_;
  std::shared_ptr<ui::TextField> countTextField_;
  std::shared_ptr<ui::TextField> addressTextField_;
  std::shared_ptr<ui::TextField> groupTextField_;
  std::shared_ptr<ui::ScrollView> scrollBackground_;
  std::shared_ptr<NQTToolbar> toolbar_;
  std::optional<std::string> currentProvinceName_;
  std::optional<std::string> currentCityID_;
  std::optional<std::string> currentCityName_;
  std::optional<std::string> currentCountyID_;
  NewAddressRules::StreetPoint street_;
  bool isBlock_ = false;
  bool isChangeCounty_ = false;
  double distanceKeyBoard_ = kInitialKeyboardDistance;

  // place search
  std::vector<std::shared_ptr<StoreListModel>> modelArray_;
  std::shared_ptr<ui::TableView> tableView_;
  // A generation number for place searches; comparing the number a search started with against
  // this one lets a reply from a search that was let go be told apart from the latest one.
  uint64_t searchGeneration_ = 0;

  // region panel
  std::shared_ptr<ui::ImageView> pickerBgView_;
  std::shared_ptr<ui::PickerView> pickerView_;
  // The three region levels held for the two-column picker and the popup.
  std::vector<std::shared_ptr<ProvinceModel>> provinceArray_;
  std::vector<std::shared_ptr<CityModel>> cityArray_;
  std::vector<std::shared_ptr<CountyModel>> countyArray_;
  std::string workingCityId_;
  std::optional<std::string> cityArrayCityId_;

  // Kept for the form's whole lifetime.
  std::vector<sys::ScopedObserver> observers_;
};

}  // namespace mirevo
