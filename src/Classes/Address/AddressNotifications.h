#pragma once

namespace mirevo {

// Notifications of the address screens. Objects: the saved address
// (std::shared_ptr<AddressModel>) for the first two, the import text
// (std::string) for the third, the list screen
// (std::shared_ptr<ui::ViewController>) for the last two.
inline constexpr const char* kAddAddressSuccessNotification = "AddAddressSuccess";
inline constexpr const char* kHomePageNewAddressNotification = "HomePageNewAddress";
inline constexpr const char* kImportQZSuccesNotification = "importQZSucces";
inline constexpr const char* kUpdateAddressNotification = "update_address";
inline constexpr const char* kEditUpdateAddressNotification = "edit_update_address";

}  // namespace mirevo
