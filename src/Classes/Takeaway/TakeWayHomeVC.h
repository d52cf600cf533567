#pragma once

#include <cstdint>

#include "Classes/App/BaseViewController.h"
#include "platform/sys/Json.h"

namespace mirevo {

// The restaurant finder: type 0 lists the delivery areas that serve the
// location (address mode). Opens bare for now: its lists come with the
// takeaway channel.
class TakeWayHomeVC : public BaseViewController {
 public:
  static constexpr const char* kTitle = "外卖Ovra";
  TakeWayHomeVC(const Json& dic, int32_t type);

  Json dic;
  int32_t type = 0;
};

}  // namespace mirevo
