#include "Classes/Takeaway/TakeWayHomeVC.h"

namespace mirevo {

TakeWayHomeVC::TakeWayHomeVC(const Json& dic, int32_t type) : dic(dic), type(type) { setTitle(kTitle); }

}  // namespace mirevo
