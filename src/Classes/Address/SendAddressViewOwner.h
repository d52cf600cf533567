#pragma once

namespace mirevo {

// What a screen that shows the home address chooser answers. The owner is
// also a screen: the chooser covers its view and pushes the address form on
// its navigation stack.
class SendAddressViewOwner {
 public:
  virtual ~SendAddressViewOwner() = default;
  // A saved address has just been made the current delivery address.
  virtual void addressReloading() = 0;
  // The user asked for a new address (fewer than 20 are saved).
  virtual void setNewAddressDown() = 0;
};

}  // namespace mirevo
