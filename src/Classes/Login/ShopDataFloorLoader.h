#pragma once

namespace mirevo {

// A screen that loads the home floors (the home screen). The login overlay
// only asks whether the screen it closes over is one: such a screen keeps
// its navigation bar hidden.
class ShopDataFloorLoader {
 public:
  virtual ~ShopDataFloorLoader() = default;
  virtual void loadShopDataWithFloorTwo() = 0;
};

}  // namespace mirevo
