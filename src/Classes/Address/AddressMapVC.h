#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Address/AddressModel.h"
#include "Classes/App/BaseViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MapView.h"

namespace mirevo {

class AddressMapVCDelegate {
 public:
  virtual ~AddressMapVCDelegate() = default;
  virtual void addressMapLocationWithIndex(long index, double longitude, double latitude,
                                           bool currentAddress) {
    (void)index, (void)longitude, (void)latitude, (void)currentAddress;
  }
};

// The map point picker: a map under a fixed pin; the user pans until the
// pin stands on the place and confirms. The mode decides what the
// confirmation does with the point: import a maker-account address (300),
// add an address (301, 302), hand the point to a delegate (303) or update
// an address (304).
class AddressMapVC : public BaseViewController, public ui::MapViewDelegate {
 public:
  static constexpr int kImport = 300;
  static constexpr int kAddToRoot = 301;
  static constexpr int kAdd = 302;
  static constexpr int kDelegate = 303;
  static constexpr int kUpdate = 304;
  static constexpr double kCentringSpan = 0.025;
  static constexpr const char* kImportedMessage = "导入Korvo地址成功";

  // Builds the demo overlays and annotations, which are never shown.
  AddressMapVC();

  std::shared_ptr<ui::MapView> mapView;
  std::vector<std::shared_ptr<ui::Overlay>> overlays;
  std::vector<std::shared_ptr<ui::Annotation>> annotations;
  int mapType = 0;
  std::shared_ptr<ui::ImageView> greenPin;
  std::shared_ptr<AddressModel> currentModel;
  bool hasUpdateUserLocation = false;
  long moveMapTimes = 0;
  long currentIndex = 0;
  bool isCurrentAddress = false;
  std::weak_ptr<AddressMapVCDelegate> delegate;
  std::optional<std::string> curAddressStr;
  std::optional<std::string> curCity;

  ui::LocationCoordinate2D currentCoordinate() const { return currentCoordinate_; }
  const std::shared_ptr<ui::Button>& hereiamBtn() const { return hereiamBtn_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void setMapLocation();
  void addGreenPin();
  void pinJump();
  void exprotQZLocation();
  void saveQzAddress();
  void hereiamClicked();
  void updateLastUsedAddressTime();
  void initOverlays();
  void initAnnotation();

  void regionDidChangeAnimated(ui::MapView& map, bool animated) override;
  void didUpdateUserLocation(ui::MapView& map, const ui::UserLocation& location) override;

 private:
  void placeGreenPin();
  void writeCentreIntoModel();
  // Holds the button disabled while a confirmation runs (and after one
  // that leaves the screen standing).
  void holdButton();
  void releaseButton(const std::string& failure);
  void recordSaveClick();
  void finishAddOrUpdate(bool added, const std::optional<std::string>& newId);

  ui::LocationCoordinate2D currentCoordinate_{0, 0};
  std::shared_ptr<ui::Button> hereiamBtn_;
  bool buttonHeld_ = false;
  ui::Size pinPlacedForMap_;
};

}  // namespace mirevo
