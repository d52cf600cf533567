#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Classes/Address/AddressModel.h"
#include "Classes/Home/DeviceDistance.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Error.h"
#include "platform/sys/Json.h"

namespace mirevo {

// What a home data request hands its caller: whether a reply object came
// (not whether the server accepted it), the message, and the reply.
struct HomeReply {
  bool flag = false;
  std::optional<std::string> msg;
  std::optional<Json> reply;

  friend bool operator==(const HomeReply&, const HomeReply&) = default;
};

// The completion rules of the home requests, from what the request layer
// delivered (an error, or the parsed reply).
// Data requests: a transport error gives (NO, its message); a reply that is
// no dictionary (NO, "网络故障"); otherwise (YES, "msg", the reply when its
// "code" reads "0", else none).
HomeReply homeDataCompletion(const sys::Error* error, const Json* reply);
// The last-used address: as above, but the reply only when "code" reads "0"
// and it holds "result"; otherwise {"result": "noData"}.
HomeReply lastUsedAddressCompletion(const sys::Error* error, const Json* reply);
// The address list: always (NO, "fail"), with the reply when "code" reads
// "0", else {"result": "fail"}.
HomeReply allAddressCompletion(const sys::Error* error, const Json* reply);

// The current delivery location as the home requests send it.
struct HomePlace {
  std::string longitude;
  std::string latitude;
  std::string poiAddress;
};
// The location fields of a home request: "longitude" and "latitude" each
// only when its numeric value is not 0, "address" (when asked for) only for
// a non-empty place, then "coordType" "2".
Json homeLocationParams(const HomePlace& place, bool withAddress);

// The choice between the device position, the last-used address and the
// nearest saved address that the address list once made (no screen asks for
// it): the type, the information, and which place becomes current.
struct RequestTypeChoice {
  enum class Place { Unchanged, DevicePosition, LastUsed };
  int32_t type = 0;
  Json info = Json::object();
  Place place = Place::Unchanged;
};
RequestTypeChoice requestTypeChoice(const sys::Error* error, const Json* reply,
                                    const std::string& lastAddress, const DistanceMeter& distance);

// The home tab's data service: builds the home's product-gateway requests
// from the current delivery context and account at the moment they are
// made, and hands the replies on. All of them run on the one client the
// manager owns, so cancelling it cancels them all. Main thread only.
class HomeManager {
 public:
  using Completion = std::function<void(bool flag, const std::optional<std::string>& msg,
                                        const std::optional<Json>& reply)>;
  using TypeCompletion = std::function<void(int32_t type, const Json& info)>;

  static HomeManager& sharedInstance();
  HomeManager();

  void getDefaultInfoWithCompletion(Completion completion);
  void getBannerByPositionWithCompletion(Completion completion);
  void getStroreIdInCoordinatorAndTypeWithCompletion(Completion completion);
  void getMrvFloorInformationWithFloor(const std::string& floor, Completion completion);
  void getMrvFloorInformationWithFloor(const std::string& floor, int32_t page, int32_t size,
                                       Completion completion);
  void getLastUsedAddressWithCompletion(Completion completion);
  // The same request on the caller's own client, which the home's
  // `cancelRequest` leaves alone (the start-up decision's).
  void getLastUsedAddressWithCompletion(Completion completion, BrisaNetWork& client);
  void getAllAddressWithCompletion(Completion completion);
  void getRequestType(TypeCompletion completion);

  // Whether a delivery location has been chosen (`poiAddress` is not "").
  bool checkCondition() const;
  // Cancels every running home request; none of them answers.
  void cancelRequest();
  void updataLatitude(const std::string& latitude, const std::string& longitude,
                      const std::string& address);
  // The address picked in the chooser becomes the last-used and the
  // current delivery location.
  void upDataAddress();
  // The same for an address just added or edited and made current.
  void upDataAddress(const std::shared_ptr<AddressModel>& model);
  // Metres from the device position; longitude first.
  double LantitudeLongitudeDist(double longitude, double latitude) const;

  // The request descriptions, as they would be sent now.
  static std::shared_ptr<BrisaRequestSetupModel> bannerSetup();
  static std::shared_ptr<BrisaRequestSetupModel> storeSetup();
  static std::shared_ptr<BrisaRequestSetupModel> floorSetup(const std::string& floor,
                                                            std::optional<std::pair<int32_t, int32_t>> paging);

 private:
  using Rule = HomeReply (*)(const sys::Error*, const Json*);
  void start(const std::shared_ptr<BrisaRequestSetupModel>& setup, Rule rule, Completion completion);
  static void startOn(BrisaNetWork& client, const std::shared_ptr<BrisaRequestSetupModel>& setup, Rule rule,
                      Completion completion);
  static std::shared_ptr<BrisaRequestSetupModel> setupFor(const std::string& functionId,
                                                          const std::string& method, Json params);

  std::shared_ptr<BrisaNetWork> _qzNetwrok;
};

}  // namespace mirevo
