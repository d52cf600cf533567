#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Classes/Home/DeviceDistance.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Json.h"
#include "platform/sys/NotificationCenter.h"

namespace mirevo {

// Which place the decision makes the current delivery location.
enum class LocationWrite { None, DevicePosition, LastUsed, Cleared };

// One outcome of the start-up decision: the type handed to the home tab,
// the text under "result", and the place made current.
struct StartDecision {
  int32_t type = 0;
  std::string result;
  LocationWrite write = LocationWrite::None;

  friend bool operator==(const StartDecision&, const StartDecision&) = default;
};

// The start-up decision from the end of a locating attempt: whether a place
// was found, whether the user is logged in, whether this is the process's
// first decision, the last-used address, and (asked only when needed) the
// metres from the device to it. Within 600 m in the first decision the
// last-used address wins; otherwise the user chooses.
StartDecision startDecision(bool found, bool loggedIn, bool isFirst, const std::string& lastAddress,
                            const std::function<double()>& distanceToLastUsed);

// The last-used address as the decision keeps it, from what the home data
// service handed over: the place, its coordinates and (only for an address
// object) its full address; all empty when "result" is no object (the
// service's "noData").
struct LastUsedPlace {
  std::string poi;
  std::string latitude;
  std::string longitude;
  std::optional<std::string> fullAddress;

  friend bool operator==(const LastUsedPlace&, const LastUsedPlace&) = default;
};
LastUsedPlace readLastUsedPlace(const Json& data);

// The comparison of the device position with the saved addresses (nothing
// calls it): the type, the information and the place made current.
struct CompareChoice {
  int32_t type = 0;
  Json info;
  LocationWrite write = LocationWrite::None;
};
CompareChoice compareAddressChoice(const Json* reply, const std::string& lastAddress,
                                   const std::function<double()>& distanceToLastUsed,
                                   const DistanceMeter& distance);

// Decides where goods go when the home tab loads: the device position, the
// server's last-used address or nothing. It writes the choice into the
// delivery context and hands the home a type and {"result": text} through
// the callback of the latest `checkStatus`. Created at start-up, before
// anything posts what it observes ("netStatusChange", "addressOver").
// Main thread only.
class FirstStartApp : public std::enable_shared_from_this<FirstStartApp> {
 public:
  using TypeBlock = std::function<void(int32_t type, const Json& info)>;
  static constexpr double kNearLastUsed = 600.0;

  static FirstStartApp& shareInstance();
  static std::shared_ptr<FirstStartApp> makeSharedInstance();
  struct PrivateTag {};
  explicit FirstStartApp(PrivateTag);

  bool isNetWorkOk = false;
  TypeBlock getTypeBlock;
  bool isFirst = true;
  // The measure of the 600 m rule; tests put in their own.
  DistanceMeter distanceMeter = distanceFromDevicePosition;

  void checkStatus(TypeBlock block);
  void getLastAddress();
  void addressOver(const sys::Notification& notification);
  void netWorkChange(const sys::Notification& notification);
  void netWorkResuccess();
  double LantitudeLongitudeDist(double longitude, double latitude) const;
  void compareAddress();

  // The one-shot guard of the running decision (0 until it is taken).
  int num() const { return _num; }

 private:
  void observe();
  void write(LocationWrite where) const;
  void answer(int32_t type, const Json& info) const;
  double distanceToLastUsed() const;

  int _num = 0;
  std::shared_ptr<BrisaNetWork> brisaNetWork_;
  sys::ScopedObserver netObserver_;
  sys::ScopedObserver addressObserver_;
};

}  // namespace mirevo
