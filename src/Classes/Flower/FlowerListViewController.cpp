#include "Classes/Flower/FlowerListViewController.h"

namespace mirevo {

FlowerListViewController::FlowerListViewController() { setTitle(kTitle); }

}  // namespace mirevo
