// The delivery-address road end to end: the address book on the shell's
// navigation stack against the sample world, on the virtual clock.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "Classes/Address/AddressManagerVC.h"
#include "Classes/Address/AddressMapVC.h"
#include "Classes/Address/AddressNotifications.h"
#include "Classes/Address/NewAddressVC.h"
#include "Classes/Address/QZAddressManagerVC.h"
#include "Classes/Store/StoreManager.h"
#include "platform/ui/DriverConsole.h"
#include "tests/Classes/Address/AddressTestSupport.h"

namespace mirevo::testing {
namespace {

class AddressRoad : public AddressScreenTest {
 protected:
  // Waits until the list shows `rows` rows after a load.
  void listShows(size_t rows) {
    ASSERT_TRUE(waitFor([&] { return list && list->rows().size() == rows; }))
        << list->rows().size();
    ASSERT_TRUE(waitForReplies());
    driver.advance(1);
  }
  // The index of the row whose house number is `detail`.
  int rowOf(const std::string& detail) const {
    for (size_t i = 0; i < list->rows().size(); ++i) {
      if (list->rows()[i]->addressDetail == detail) return static_cast<int>(i);
    }
    return -1;
  }
  std::string run(const std::string& line) { return ui::DriverConsole(driver).run(line); }
  // The user's taps wait for the message of the last step to go.
  void messageGoes() { driver.advance(3); }

  std::shared_ptr<AddressManagerVC> list;
};

TEST_F(AddressRoad, ListAddEditImportDeleteAndChoose) {
  signIn(true);
  // The delivery address chosen earlier: the office at 国贸.
  AddressManager::sharedAddressManager().getAddressList(
      nullptr, nullptr, "POST",
      [](bool, const std::string&, const std::optional<AddressManager::AddressList>& book) {
        if (book && !book->empty())
          AddressManager::sharedAddressManager().saveCurrentAddressWithModel(book->front());
      });
  ASSERT_TRUE(answered("addressmrv/getAddressList"));
  std::vector<std::string> posted;
  std::vector<sys::ScopedObserver> observers;
  auto& center = sys::NotificationCenter::defaultCenter();
  for (const char* name : {kAddAddressSuccessNotification, kHomePageNewAddressNotification,
                           kUpdateAddressNotification}) {
    observers.emplace_back(center, center.addObserver(name, [&posted](const sys::Notification& n) {
      posted.push_back(n.name);
    }));
  }

  // The list, its current mark and the import header of a maker sign-in.
  list = std::make_shared<AddressManagerVC>();
  list->fromHome = true;
  push(list);
  listShows(2);
  EXPECT_TRUE(driver.findByText("管理收货地址"));
  EXPECT_TRUE(driver.findByText(AddressManagerVC::kImportHeaderTitle));
  EXPECT_TRUE(list->judgeIsEqualAddress(*list->rows()[0]));

  // Add: name, phone (empty for a maker sign-in), region through the panel,
  // a street picked from the suggestions, the house number.
  ASSERT_TRUE(driver.tap(driver.findByAccessibility("add-address")));
  driver.advance(1);
  auto form = std::dynamic_pointer_cast<NewAddressVC>(top());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->phoneTextField()->text(), "");
  EXPECT_EQ(run("type #1 王五"), "ok");
  EXPECT_EQ(run("type #2 13912345678"), "ok");
  EXPECT_EQ(run("tap 请选择城市和区域"), "ok");
  ASSERT_TRUE(answered("addressmrv/getCountries"));
  driver.advance(1);
  EXPECT_EQ(run("pick 1 0"), "ok");
  EXPECT_EQ(run("tap 确定"), "ok");
  driver.advance(1);
  EXPECT_EQ(form->provinceLabel()->text(), "北京-朝阳区");
  EXPECT_EQ(run("tap #4"), "ok");
  driver.advance(1);
  EXPECT_EQ(run("type #4 国贸"), "ok");
  ASSERT_TRUE(answered("/address/getAvailableRegion", 2));
  driver.advance(1);
  EXPECT_EQ(run("row 0 0"), "ok") << "国贸大厦, the first suggestion";
  EXPECT_EQ(form->countTextField()->text(), "国贸大厦");
  driver.advance(1);
  EXPECT_EQ(run("type #3 B座2008"), "ok");
  EXPECT_EQ(run("tap 保存"), "ok");
  ASSERT_TRUE(answered("addressmrv/addAddress"));
  EXPECT_EQ(posted, (std::vector<std::string>{"AddAddressSuccess", "HomePageNewAddress"}));
  const auto added = AddressManager::sharedAddressManager().getCurrentAddressModel();
  ASSERT_TRUE(added);
  EXPECT_EQ(added->addressDetail, "B座2008");
  EXPECT_EQ(added->latitude, "39.908823");
  driver.advance(1);
  EXPECT_EQ(top(), list);
  listShows(3);
  const int newRow = rowOf("B座2008");
  ASSERT_GE(newRow, 0);
  EXPECT_TRUE(list->judgeIsEqualAddress(*list->rows()[newRow])) << "listed and current";

  // Edit it: a new house number goes through the map picker.
  messageGoes();
  const auto editButton =
      std::dynamic_pointer_cast<AddressCell>(list->table()->cellForRowAtIndexPath({0, newRow}));
  ASSERT_TRUE(driver.tap(editButton->editButton()));
  driver.advance(1);
  form = std::dynamic_pointer_cast<NewAddressVC>(top());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->title(), "编辑收货地址");
  EXPECT_EQ(run("tap #3"), "ok");
  driver.advance(1);
  EXPECT_EQ(run("type #3 室"), "ok");
  EXPECT_EQ(run("tap 保存"), "ok");
  driver.advance(1);
  auto picker = std::dynamic_pointer_cast<AddressMapVC>(top());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->mapType, AddressMapVC::kUpdate);
  ASSERT_TRUE(answered("local/getLL"));
  driver.advance(1);
  EXPECT_EQ(run("pan -20 10"), "ok");
  posted.clear();
  EXPECT_EQ(run("tap 就是这里"), "ok");
  ASSERT_TRUE(answered("addressmrv/updateAddress"));
  EXPECT_EQ(posted, (std::vector<std::string>{"AddAddressSuccess", "HomePageNewAddress"}));
  driver.advance(1);
  EXPECT_EQ(top(), list) << "form and picker are gone";
  listShows(3);
  EXPECT_GE(rowOf("B座2008室"), 0);

  // Import an address of the maker account.
  messageGoes();
  EXPECT_EQ(run("tap 使用Korvo收货地址"), "ok");
  driver.advance(1);
  ASSERT_TRUE(std::dynamic_pointer_cast<QZAddressManagerVC>(top()));
  ASSERT_TRUE(waitFor(
      [&] { return std::dynamic_pointer_cast<QZAddressManagerVC>(top())->rows().size() == 3; }));
  ASSERT_TRUE(waitForReplies());
  EXPECT_EQ(run("row 0 0"), "ok");
  driver.advance(1);
  picker = std::dynamic_pointer_cast<AddressMapVC>(top());
  ASSERT_TRUE(picker);
  ASSERT_TRUE(answered("local/getLL", 2));
  driver.advance(1);
  EXPECT_EQ(run("tap 以此位置收货"), "ok");
  ASSERT_TRUE(answered("addressmrv/exportAddress"));
  driver.advance(0.4);
  EXPECT_EQ(top(), list);
  EXPECT_NE(message(), "导入Korvo地址成功");
  driver.advance(0.3);
  EXPECT_EQ(message(), "导入Korvo地址成功");
  listShows(4);
  EXPECT_GE(rowOf("8层"), 0) << "the imported address";

  // Swipe a row away (not the current one).
  messageGoes();
  const int office = rowOf("A座1201");
  ASSERT_GE(office, 0);
  EXPECT_EQ(run("swipe 0 " + std::to_string(office)), "ok");
  EXPECT_EQ(run("tap 删除"), "ok");
  ASSERT_TRUE(answered("addressmrv/delAddress"));
  EXPECT_EQ(list->rows().size(), 3u);
  EXPECT_LT(rowOf("A座1201"), 0);

  // Home mode: a row becomes current at once and the list goes. The home
  // behind the list may still be loading for the address added above, under
  // its loading look: the user waits for it.
  ASSERT_TRUE(waitForRest());
  messageGoes();
  posted.clear();
  const int home = rowOf("B座808");
  ASSERT_GE(home, 0);
  EXPECT_EQ(run("row 0 " + std::to_string(home)), "ok");
  EXPECT_EQ(posted, (std::vector<std::string>{"update_address"}));
  EXPECT_EQ(AddressManager::sharedAddressManager().getCurrentAddressModel()->addressDetail,
            "B座808");
  driver.advance(1);
  EXPECT_NE(top(), list);

  // Store mode: the supermarket serves 国贸, so its address may be chosen.
  StoreManager::shareInstance().storeType = 1;
  StoreManager::shareInstance().storeId = sample::kSupermarketStoreId;
  list = std::make_shared<AddressManagerVC>();
  push(list);
  listShows(3);
  EXPECT_EQ(run("row 0 " + std::to_string(rowOf("B座2008室"))), "ok");
  ASSERT_TRUE(answered("address/getStroreIdInCoordinatorAndType"));
  EXPECT_EQ(AddressManager::sharedAddressManager().getCurrentAddressModel()->addressDetail,
            "B座2008室");
  driver.advance(1);
  EXPECT_NE(top(), list);
}

}  // namespace
}  // namespace mirevo::testing
