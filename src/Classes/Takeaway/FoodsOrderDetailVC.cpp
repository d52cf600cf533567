#include "Classes/Takeaway/FoodsOrderDetailVC.h"

namespace mirevo {

FoodsOrderDetailVC::FoodsOrderDetailVC() { setTitle("订单详情"); }

}  // namespace mirevo
