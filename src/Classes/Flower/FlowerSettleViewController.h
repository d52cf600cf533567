#pragma once

#include "Classes/App/BaseViewController.h"

namespace mirevo {

// The flower checkout. For now a bare screen: it fetches nothing yet.
class FlowerSettleViewController : public BaseViewController {};

}  // namespace mirevo
