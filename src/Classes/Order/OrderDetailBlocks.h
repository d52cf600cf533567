#pragma once

// The blocks an order detail stacks: one header for the screens that use
// them all (the store, takeaway and flower order details).
#include "Classes/Order/OrderCancelView.h"
#include "Classes/Order/OrderDetailAddressView.h"
#include "Classes/Order/OrderDetailInfoView.h"
#include "Classes/Order/OrderDetailPriceView.h"
#include "Classes/Order/OrderDetailWareView.h"
#include "Classes/Order/OrderRemarkView.h"
#include "Classes/Order/OrderStatePathView.h"
