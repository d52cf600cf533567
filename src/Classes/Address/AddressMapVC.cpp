/*
 * Lets the user drag the map under a fixed green pin and confirm the map's centre with one button.
 * Once the view loads, the map centres on the place found for curAddressStr, and every region
 * change records the new centre and enables the button unless a request holds it. mapType decides
 * what a confirmation does. Import looks up the place name and then exports the address. Add and
 * update call the delivery-address services and then make the model current. kDelegate hands the
 * coordinates to the delegate. Confirmations write the centre into currentModel and keep the
 * picker alive until their replies arrive. The constructor prepares fixed sample overlays and
 * annotations.
 */
#include "Classes/Address/AddressMapVC.h"

#include <any>

#include "Classes/Address/AddressLooks.h"
#include "Classes/Address/AddressManager.h"
#include "Classes/Address/AddressManagerVC.h"
#include "Classes/Address/AddressNotifications.h"
#include "Classes/Address/CoordinateText.h"
#include "Common/CommonUtilityTable.h"
#include "Common/ScreenMetrics.h"
#include "platform/sys/Log.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {
namespace {

// The pin is 30 by 45 points, and a jump lifts it 15 points over 0.7 seconds: half going up, half
// coming down.
constexpr double kPinWidth = 30;
constexpr double kPinHeight = 45;
constexpr double kPinJump = 15;
constexpr double kPinJumpDuration = 0.7;
// Region changes are counted from 1, so changes 1 and 2 are not animated and the third is the
// first jump.
constexpr long kFirstAnimatedRegionChange = 3;

// Formats a coordinate as "{latitude, longitude}", each number through coordinateText.
std::string subtitleOf(const ui::LocationCoordinate2D& c) {
  return "{" + coordinateText(c.latitude) + ", " + coordinateText(c.longitude) + "}";
}

}  // namespace

AddressMapVC::AddressMapVC() {
  // Both collections are filled before the view exists; nothing in this file adds them to the map.
  initOverlays();
  initAnnotation();
}

void AddressMapVC::initOverlays() {
  const ui::LocationCoordinate2D line[] = {{39.832136, 116.34095},
                                           {39.832136, 116.42095},
                                           {39.902136, 116.42095},
                                           {39.902136, 116.44095}};
  const ui::LocationCoordinate2D polygon[] = {{39.781892, 116.293413},
                                              {39.787600, 116.391842},
                                              {39.733187, 116.417932},
                                              {39.704653, 116.338255}};
  // One circle with radius 5000 around a fixed point, a four-point line and a four-point polygon;
  // each count passed matches its array.
  overlays = {std::make_shared<ui::Circle>(ui::LocationCoordinate2D{39.952136, 116.50095}, 5000),
              ui::Polyline::withCoordinates(line, 4), ui::Polygon::withCoordinates(polygon, 4)};
}

void AddressMapVC::initAnnotation() {
  const std::pair<const char*, ui::LocationCoordinate2D> points[] = {
      {"Red", {39.911447, 116.406026}},
      {"Green", {39.909698, 116.296248}},
      {"Purple", {39.882320, 116.360943}}};
  // Clears first, so the list holds exactly the three titled points, each subtitled with its own
  // coordinates.
  annotations.clear();
  for (const auto& [title, coordinate] : points) {
    annotations.push_back(
        std::make_shared<ui::PointAnnotation>(coordinate, title, subtitleOf(coordinate)));
  }
}

void AddressMapVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle("地图");
  view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
  // The map fills the view and resizes with it; it must exist before addGreenPin, which reads its
  // frame.
  mapView = std::make_shared<ui::MapView>(view()->bounds());
  mapView->autoresizingMask = ui::kFlexibleWidth | ui::kFlexibleHeight;
  mapView->delegate = std::static_pointer_cast<ui::MapViewDelegate>(self<AddressMapVC>());
  view()->addSubview(mapView);
  addGreenPin();
  hasUpdateUserLocation = false;

  const double width = screenWidth();
  const double height = screenHeight();
  // The button is 36 points tall with its bottom 20 points above the screen's bottom edge.
  hereiamBtn_ = std::make_shared<ui::Button>(ui::Rect{10, height - 56, width - 20, 36});
  hereiamBtn_->setBackgroundImage(ui::Image::named("mine_address_map_fixedbutton_hereiam_default"));
  hereiamBtn_->setBackgroundImage(ui::Image::named("mine_address_map_fixedbutton_hereiam_pressed"),
                                  ui::kControlStateHighlighted);
  mapView->addSubview(hereiamBtn_);
  if (mapType == kImport) {
    // Import mode uses a centred 280-point button; for example, on a 375-point screen x = 47.5.
    hereiamBtn_->setFrame({(width - 280) / 2, height - 56, 280, 36});
    hereiamBtn_->setTitle("以此位置收货");
    hereiamBtn_->addTarget(self<AddressMapVC>(), &AddressMapVC::exprotQZLocation,
                           ui::kControlEventTouchUpInside);
  } else if (mapType >= kAddToRoot && mapType <= kUpdate) {
    hereiamBtn_->setTitle("就是这里");
    hereiamBtn_->addTarget(self<AddressMapVC>(), &AddressMapVC::hereiamClicked,
                           ui::kControlEventTouchUpInside);
  }
  // No point is confirmed before the map has reported one: the centre is
  // (0, 0) until then.
  hereiamBtn_->setEnabled(false);
  setMapLocation();
}

void AddressMapVC::addGreenPin() {
  // The pin sits on the view, not on the map, so it stays put while the map moves under it.
  greenPin = std::make_shared<ui::ImageView>();
  greenPin->setImage(ui::Image::named("green-pin-hi.png"));
  placeGreenPin();
  view()->addSubview(greenPin);
}

// The pin's bottom edge stands 5 points above the map's centre.
void AddressMapVC::placeGreenPin() {
  const ui::Rect map = mapView->frame();
  // The map size is recorded so that layout moves the pin only when that size changes.
  pinPlacedForMap_ = map.size;
  // With the top at midY - 50 and a height of 45, the bottom lands at midY - 5.
  greenPin->setFrame({map.midX() - kPinWidth / 2, map.midY() - 50, kPinWidth, kPinHeight});
}

void AddressMapVC::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // A change of the map's origin alone does not move the pin.
  if (greenPin && mapView && mapView->frame().size != pinPlacedForMap_) placeGreenPin();
}

void AddressMapVC::setMapLocation() {
  Json params = Json::object();
  // The city goes out empty, and the address only when curAddressStr is set.
  params["city"] = "";
  if (curAddressStr) params["address"] = *curAddressStr;
  std::weak_ptr<AddressMapVC> weak = self<AddressMapVC>();
  AddressManager::sharedAddressManager().getAddressLLByCity(
      params, nullptr, "POST",
      [weak](bool success, const std::string& msg, const std::optional<Json>& result) {
        auto picker = weak.lock();
        if (!picker) return;
        if (!success) return picker->showFailMessage(msg);
        if (!result) return;
        // A location without both numbers is no place to centre on.
        const auto latitude = coordinateValue(valueForKey(*result, "lat"));
        const auto longitude = coordinateValue(valueForKey(*result, "lng"));
        if (!latitude || !longitude) return;
        // The map centres with a fixed span and no animation; that region change also reaches
        // regionDidChangeAnimated.
        picker->mapView->setRegion({{*latitude, *longitude}, {kCentringSpan, kCentringSpan}},
                                   false);
        picker->hasUpdateUserLocation = true;
      });
}

void AddressMapVC::regionDidChangeAnimated(ui::MapView& map, bool) {
  sys::Log::debug("address", "regionDidChangeAnimated:");
  // Each change of region, whether by a drag or by setRegion, records the new centre that
  // confirmations use.
  currentCoordinate_ = map.centerCoordinate();
  pinJump();
  if (!buttonHeld_ && hereiamBtn_) hereiamBtn_->setEnabled(true);
}

void AddressMapVC::didUpdateUserLocation(ui::MapView&, const ui::UserLocation&) {
  (void)hasUpdateUserLocation;
}

void AddressMapVC::pinJump() {
  ++moveMapTimes;
  if (moveMapTimes < kFirstAnimatedRegionChange || !greenPin) return;
  // The animation holds the pin weakly, so a dismissed picker does not keep the pin alive.
  std::weak_ptr<ui::ImageView> pin = greenPin;
  const ui::Point rest = greenPin->center();
  ui::View::animate(
      kPinJumpDuration / 2,
      [pin, rest] {
        if (auto p = pin.lock()) p->setCenter({rest.x, rest.y - kPinJump});
      },
      [pin, rest](bool) {
        // The descent starts only once the rise completes, returning the pin to where the jump
        // began.
        ui::View::animate(kPinJumpDuration / 2, [pin, rest] {
          if (auto p = pin.lock()) p->setCenter(rest);
        });
      });
}

void AddressMapVC::writeCentreIntoModel() {
  // A model is created only when none was given, and only its coordinates are overwritten; the
  // other fields are kept.
  if (!currentModel) currentModel = std::make_shared<AddressModel>();
  currentModel->longitude = coordinateText(currentCoordinate_.longitude);
  currentModel->latitude = coordinateText(currentCoordinate_.latitude);
}

void AddressMapVC::holdButton() {
  // While held, region changes cannot re-enable the button, so one request runs at a time.
  buttonHeld_ = true;
  hereiamBtn_->setEnabled(false);
}

void AddressMapVC::releaseButton(const std::string& failure) {
  buttonHeld_ = false;
  // A failure frees the button again and shows the server's message.
  hereiamBtn_->setEnabled(true);
  showFailMessage(failure);
}

void AddressMapVC::recordSaveClick() {
  ClickArguments click;
  click.eventId = "saveQzAddress";
  click.eventFunc = "saveQzAddress";
  click.nextPageName = "AddressManagerVC";
  uploadClick(click);
}

// The requests of a confirmation finish what the user asked for, also when
// the user has left the picker meanwhile: they hold the picker until then.
void AddressMapVC::exprotQZLocation() {
  holdButton();
  writeCentreIntoModel();
  // The coordinates come from writeCentreIntoModel just above, sent with coordinate type "5".
  Json params{{"longitude", *currentModel->longitude},
              {"latitude", *currentModel->latitude},
              {"coord_type", "5"}};
  const auto self = this->self<AddressMapVC>();
  AddressManager::sharedAddressManager().getPoiAddressByLongitude(
      params, nullptr, "POST",
      [self](bool success, const std::string& msg, const std::optional<std::string>& title) {
        if (!success) return self->releaseButton(msg);
        // The reply's place name becomes the model's place, and it is left unset when the reply
        // has none.
        self->currentModel->poi = title;
        self->saveQzAddress();
      });
}

void AddressMapVC::saveQzAddress() {
  const auto self = this->self<AddressMapVC>();
  AddressManager::sharedAddressManager().exportQZAddressWithAddressModel(
      *currentModel, [self](bool success, const std::string& msg) {
        if (!success) return self->releaseButton(msg);
        const auto navigation = self->navigationController();
        bool backOnList = false;
        if (navigation) {
          const auto stack = navigation->viewControllers();
          // Each address book found in the stack is popped to, and the import message is posted to
          // it.
          for (const auto& controller : stack) {
            if (!std::dynamic_pointer_cast<AddressManagerVC>(controller)) continue;
            backOnList = true;
            navigation->popToViewController(controller.get(), true);
            sys::NotificationCenter::defaultCenter().post(kImportQZSuccesNotification,
                                                          std::string(kImportedMessage));
          }
          // Imported from elsewhere: the stack goes home and says so, rather
          // than leaving a picker that can do nothing more.
          if (!backOnList) {
            navigation->popToRootViewControllerAnimated(true);
            self->showFailMessage(kImportedMessage);
          }
        }
        // The click is recorded after every successful export, whatever the navigation did.
        self->recordSaveClick();
      });
}

void AddressMapVC::hereiamClicked() {
  holdButton();
  writeCentreIntoModel();
  const auto self = this->self<AddressMapVC>();
  auto& manager = AddressManager::sharedAddressManager();
  switch (mapType) {
    case kAddToRoot:
    case kAdd:
      // Both add types use the add service; the new id is passed on to finishAddOrUpdate.
      manager.addDeliveryAddressWithAddressModel(
          *currentModel,
          [self](bool success, const std::string& msg, const std::optional<std::string>& id) {
            if (!success) return self->releaseButton(msg);
            self->finishAddOrUpdate(true, id);
          });
      break;
    case kUpdate:
      manager.updateDeliveryAddressWithAddressModel(*currentModel,
                                                    [self](bool success, const std::string& msg) {
                                                      if (!success) return self->releaseButton(msg);
                                                      self->finishAddOrUpdate(false, std::nullopt);
                                                    });
      break;
    case kDelegate:
      // The delegate gets the index, longitude, latitude and the current-address flag, but only
      // while it is still alive.
      if (auto listener = delegate.lock()) {
        listener->addressMapLocationWithIndex(currentIndex, currentCoordinate_.longitude,
                                              currentCoordinate_.latitude, isCurrentAddress);
      }
      break;
    default:
      break;
  }
}

void AddressMapVC::finishAddOrUpdate(bool added, const std::optional<std::string>& newId) {
  // An addition takes the reply's id, which may be unset; an update keeps the model's id.
  if (added) currentModel->addressId = newId;
  const auto navigation = navigationController();
  // Adding from the root only returns to the root; the model does not become current.
  if (mapType == kAddToRoot) {
    if (navigation) navigation->popToRootViewControllerAnimated(true);
    return recordSaveClick();
  }
  auto& manager = AddressManager::sharedAddressManager();
  // The stack is read before anything changes, so the two top controllers can be cut below.
  auto stack = navigation ? navigation->viewControllers()
                          : std::vector<std::shared_ptr<ui::ViewController>>();
  manager.saveCurrentAddressWithModel(currentModel);
  // An address added or moved here is the last-used one, as a chosen one
  // is: the next start, a pull and the network's return take it again.
  manager.reportCurrentAddressUsed();
  // The picker and the form under it leave together.
  if (navigation && stack.size() >= 2) {
    // For example, [root, list, form, picker] becomes [root, list], with no animation.
    stack.resize(stack.size() - 2);
    navigation->setViewControllers(stack, false);
  }
  auto& center = sys::NotificationCenter::defaultCenter();
  // Both notifications carry the model that has just become current.
  center.post(kAddAddressSuccessNotification, currentModel);
  center.post(kHomePageNewAddressNotification, currentModel);
  // Only a plain addition also sets the manager's address text, to the full address or the empty
  // text.
  if (mapType == kAdd) manager.address = currentModel->fullAddress.value_or("");
  recordSaveClick();
}

void AddressMapVC::updateLastUsedAddressTime() {
  // Holds the picker strongly, so a failure can still show after the user has left.
  const auto self = this->self<AddressMapVC>();
  AddressManager::sharedAddressManager().updateLastUsedTimeOfCurrentAddress(
      [self](bool success, const std::string& msg) {
        if (!success) self->showFailMessage(msg);
      });
}

}  // namespace mirevo
