#include "Classes/Flower/FlowerOrderDetailVC.h"

namespace mirevo {

FlowerOrderDetailVC::FlowerOrderDetailVC() { setTitle("订单详情"); }

}  // namespace mirevo
