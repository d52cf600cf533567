/*
 * Tests the shared delivery context: how saving, removing and taking the last-used address change
 * the current model, address text, position and GPS flag, how the position text is built, and what
 * signing out leaves behind. Every test uses the one shared instance, so state carries from test
 * to test in declaration order.
 */
#include "Classes/Address/AddressManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Login/AccountManager.h"

namespace mirevo {
namespace {

// Reads the shared instance before any later test of this file has changed it.
TEST(DeliveryContext, NewContextIsEmpty) {
  const auto& context = AddressManager::sharedAddressManager();
  EXPECT_EQ(context.address, "");
  EXPECT_EQ(context.getCurrentLocation(), "");
  EXPECT_EQ(context.getCurrentAddressModel(), nullptr);
  EXPECT_FALSE(context.isFromGps);
}

TEST(DeliveryContext, CurrentLocationNeedsBothPartsOfThreeCharacters) {
  struct Case {
    std::string longitude;
    std::string latitude;
    std::string expected;
  };
  // The position is "longitude_latitude" only when each part has at least three characters;
  // counting is by character, so "北纬" (two characters, six bytes in UTF-8) fails while "39."
  // passes.
  const std::vector<Case> cases = {
      {"116.4", "39.9", "116.4_39.9"},
      {"0.", "39.9", ""},
      {"116.4", "1", ""},
      {"", "", ""},
      {"0.5", "39.", "0.5_39."},
      {"", "39.9", ""},
      {"东经一", "北纬", ""},
      {"东经一", "北纬二", "东经一_北纬二"},  // three characters, not three bytes
  };
  auto& context = AddressManager::sharedAddressManager();
  for (const auto& c : cases) {
    // Each case writes both coordinates straight onto the shared instance.
    context.longitude = c.longitude;
    context.latitude = c.latitude;
    EXPECT_EQ(context.getCurrentLocation(), c.expected) << c.longitude << " / " << c.latitude;
  }
}

TEST(DeliveryContext, SavingAnAddressMakesItCurrentAndKeepsThePlaceName) {
  auto& context = AddressManager::sharedAddressManager();
  context.poiAddress = "国贸";
  context.gpsAddress = "device";
  auto model = std::make_shared<AddressModel>();
  model->fullAddress = "北京市朝阳区建国路1号";
  model->longitude = "116.46";
  model->latitude = "39.91";
  // Saving takes the model's full address and coordinates and keeps the very same object, leaving
  // the place name and the device address alone.
  context.saveCurrentAddressWithModel(model);
  EXPECT_EQ(context.getCurrentAddress(), "北京市朝阳区建国路1号");
  EXPECT_EQ(context.getCurrentLocation(), "116.46_39.91");
  EXPECT_EQ(context.getCurrentAddressModel(), model);  // the same object
  EXPECT_EQ(context.poiAddress, "国贸");
  EXPECT_EQ(context.gpsAddress, "device");

  // An address without a full text leaves an empty one, never a placeholder.
  context.saveCurrentAddressWithModel(std::make_shared<AddressModel>());
  EXPECT_EQ(context.getCurrentAddress(), "");
}

// The flag says distances are measured from the device's fix; a saved
// address made current is the user's position from then on.
TEST(DeliveryContext, ASavedAddressMadeCurrentIsThePositionRatherThanTheDevicesFix) {
  auto& context = AddressManager::sharedAddressManager();
  context.isFromGps = true;
  // A null model leaves the GPS flag as it was; a real one clears it.
  context.saveCurrentAddressWithModel(nullptr);
  EXPECT_TRUE(context.isFromGps) << "no address chosen leaves the position as it was";
  context.saveCurrentAddressWithModel(
      AddressModel::initWithJsonDictionary(Json{{"fullAddress", "x"}, {"longitude", "116.4"}, {"latitude", "39.9"}}));
  EXPECT_FALSE(context.isFromGps);
}

TEST(DeliveryContext, SavingNoAddressUnsetsTheCurrentOne) {
  auto& context = AddressManager::sharedAddressManager();
  auto model = AddressModel::initWithJsonDictionary(Json{{"fullAddress", "x"}, {"longitude", "116.4"}, {"latitude", "39.9"}});
  context.saveCurrentAddressWithModel(model);
  context.poiAddress = "国贸";
  // Saving null clears text, position and model but not the place name.
  context.saveCurrentAddressWithModel(nullptr);
  EXPECT_EQ(context.getCurrentAddress(), "");
  EXPECT_EQ(context.getCurrentLocation(), "");
  EXPECT_EQ(context.getCurrentAddressModel(), nullptr);
  EXPECT_EQ(context.poiAddress, "国贸");
}

TEST(DeliveryContext, RemovingTheAddressKeepsThePlaceName) {
  auto& context = AddressManager::sharedAddressManager();
  auto model = AddressModel::initWithJsonDictionary(
      Json{{"fullAddress", "x"}, {"longitude", "116.4"}, {"latitude", "39.9"}});
  context.saveCurrentAddressWithModel(model);
  context.poiAddress = "国贸";
  // Removal clears the same three things as saving null.
  context.removeCurrentAddress();
  EXPECT_EQ(context.getCurrentLocation(), "");
  EXPECT_EQ(context.getCurrentAddress(), "");
  EXPECT_EQ(context.getCurrentAddressModel(), nullptr);
  EXPECT_EQ(context.poiAddress, "国贸");
}

// The saved addresses belong to the account leaving: neither the current
// one nor the last-used one is left for the next account to take. The text
// stays.
TEST(DeliveryContext, LogoutFallsBackToTheDevicePositionAndDropsTheModel) {
  auto& context = AddressManager::sharedAddressManager();
  // The device fix and the device address are what signing out falls back to.
  context.gpsLontitude = "116.300000";
  context.gpsLatitude = "39.800000";
  context.gpsAddress = "中关村";
  auto model = AddressModel::initWithJsonDictionary(
      Json{{"fullAddress", "x"}, {"poi", "国贸"}, {"longitude", "116.4"}, {"latitude", "39.9"}});
  context.saveCurrentAddressWithModel(model);
  context.rememberLastUsed(model);
  context.poiAddress = "国贸";

  // Signing out moves the position to the device's fix and the place name to the device address,
  // drops the current and last-used records, and keeps the address text "x".
  EXPECT_TRUE(AccountManager::shareInstance().exitAccount());
  EXPECT_EQ(context.getCurrentLocation(), "116.300000_39.800000");
  EXPECT_EQ(context.poiAddress, "中关村");
  EXPECT_EQ(context.getCurrentAddressModel(), nullptr);
  EXPECT_EQ(context.address, "x");
  EXPECT_EQ(context.lastUsedModel, nullptr);
  EXPECT_EQ(context.lastAddress, "");
  EXPECT_EQ(context.lastLongitude + context.lastLatitude, "");
}

// Taking the last-used address makes its record the current address, so the
// home's place and every checkout's address are one; without a record no
// saved address stays current behind an empty place.
TEST(DeliveryContext, TakingTheLastUsedAddressMakesItsRecordCurrent) {
  auto& context = AddressManager::sharedAddressManager();
  const auto office = AddressModel::initWithJsonDictionary(Json{
      {"id", 7}, {"fullAddress", "朝阳区国贸大厦A座1201"}, {"poi", "国贸大厦"}, {"longitude", "116.46"}, {"latitude", "39.91"}});
  const auto home = AddressModel::initWithJsonDictionary(
      Json{{"id", 8}, {"fullAddress", "朝阳区SOHO现代城B座808"}, {"poi", "SOHO现代城"}});
  context.isFromGps = true;
  // The home address is current and the flag says GPS; taking the office as last used replaces
  // model, text, place and position together and clears the flag.
  context.saveCurrentAddressWithModel(home);
  context.rememberLastUsed(office);
  context.takeLastUsedAsCurrent();
  EXPECT_EQ(context.getCurrentAddressModel(), office);
  EXPECT_EQ(context.address, "朝阳区国贸大厦A座1201");
  EXPECT_EQ(context.poiAddress, "国贸大厦");
  EXPECT_EQ(context.getCurrentLocation(), "116.46_39.91");
  EXPECT_FALSE(context.isFromGps);

  context.rememberLastUsed(nullptr);
  // With no last-used record, taking it clears the model, the place and the position.
  context.takeLastUsedAsCurrent();
  EXPECT_EQ(context.getCurrentAddressModel(), nullptr);
  EXPECT_EQ(context.poiAddress, "");
  EXPECT_EQ(context.getCurrentLocation(), "");
}

}  // namespace
}  // namespace mirevo
