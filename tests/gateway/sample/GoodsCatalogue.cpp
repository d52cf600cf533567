#include "tests/gateway/sample/GoodsCatalogue.h"

#include <span>
#include <string>

#include "tests/gateway/sample/SampleWorld.h"

namespace mirevo::testing {
namespace {

struct Goods {
  const char* name;
  double price;
  bool priceAsText;
};

// The supermarket's shelf: 41 goods, so its goods floor runs to three pages
// of twenty.
const Goods kSupermarketGoods[] = {
    {"[Korvo快点] 有机菠菜 300g", 6.8, false},  {"云南小番茄 500g", 12.9, false},
    {"红富士苹果 1kg", 15.8, true},             {"[Korvo快点] 鲜牛奶 950ml", 13.5, false},
    {"土鸡蛋 10枚", 16.9, false},               {"东北大米 5kg", 49.9, true},
    {"[Korvo快点] 全麦面包 400g", 9.9, false},  {"橄榄油 500ml", 59.0, false},
    {"挂面 1kg", 8.5, false},                   {"[Korvo快点] 酸奶 4杯", 11.9, true},
    {"黄瓜 500g", 4.2, false},                  {"胡萝卜 500g", 3.5, false},
    {"西兰花 400g", 7.8, false},                {"[Korvo快点] 香蕉 1kg", 8.9, false},
    {"橙子 1kg", 12.8, true},                   {"猕猴桃 6个", 19.9, false},
    {"五花肉 500g", 22.9, false},               {"鸡胸肉 500g", 13.9, false},
    {"[Korvo快点] 三文鱼 200g", 45.0, false},   {"大虾 400g", 39.9, true},
    {"豆腐 400g", 3.9, false},                  {"生抽 500ml", 12.5, false},
    {"老陈醋 500ml", 9.8, false},               {"[Korvo快点] 矿泉水 12瓶", 18.0, false},
    {"绿茶 500ml", 3.5, true},                  {"咖啡豆 250g", 68.0, false},
    {"薯片 100g", 7.5, false},                  {"巧克力 100g", 15.9, false},
    {"[Korvo快点] 冰淇淋 4支", 25.0, false},    {"速冻水饺 1kg", 26.9, true},
    {"洗衣液 2kg", 35.9, false},                {"纸巾 10包", 19.9, false},
    {"牙膏 120g", 12.9, false},                 {"[Korvo快点] 洗发水 400ml", 39.0, false},
    {"沐浴露 750ml", 42.9, true},               {"保鲜膜 30m", 9.9, false},
    {"垃圾袋 3卷", 8.9, false},                 {"电池 4节", 14.5, false},
    {"[Korvo快点] 花生油 1.8L", 36.9, false},   {"白砂糖 500g", 6.5, true},
    {"燕麦片 1kg", 29.9, false},
};

const Goods kFlowerGoods[] = {
    {"红玫瑰 11枝", 158.0, false},
    {"百合花束", 128.0, true},
    {"向日葵 9枝", 99.0, false},
};

std::string priceText(double price) {
  std::string text = std::to_string(price);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// The flower shop's recommended flowers, under the SKU ids of its list.
const FlowerShopFlower kShopFlowers[] = {
    {"610001", "红玫瑰11枝", "热恋", 12.50, 601},  {"610002", "粉玫瑰19枝", "初恋", 239.00, 601},
    {"610003", "香水百合6枝", "纯洁", 168.00, 602}, {"610004", "康乃馨礼盒", "感恩", 128.00, 603},
    {"610005", "向日葵花束", "阳光", 139.00, 603},
};

void add(Json& catalogue, long long sku, const Goods& goods, const char* vender, const char* store) {
  const std::string id = std::to_string(sku);
  catalogue[id] = Json{{"skuId", id},
                       {"name", goods.name},
                       {"price", goods.priceAsText ? Json(priceText(goods.price)) : Json(goods.price)},
                       {"picture", "/ware/" + id + ".png"},
                       {"venderId", vender},
                       {"storeId", store}};
}

}  // namespace

Json goodsCatalogue() {
  Json catalogue = Json::object();
  long long sku = 10201101;
  for (const auto& goods : kSupermarketGoods) {
    add(catalogue, sku++, goods, sample::kSupermarketVenderId, sample::kSupermarketStoreId);
  }
  sku = 60100001;
  for (const auto& goods : kFlowerGoods) add(catalogue, sku++, goods, sample::kFlowerVenderId, sample::kFlowerStoreId);
  for (const auto& flower : kShopFlowers) {
    catalogue[flower.skuId] = Json{{"skuId", flower.skuId},
                                   {"name", flower.name},
                                   {"price", flower.price},
                                   {"picture", std::string("/ware/") + flower.skuId + ".png"},
                                   {"venderId", sample::kFlowerVenderId},
                                   {"storeId", sample::kFlowerStoreId}};
  }
  return catalogue;
}

std::span<const FlowerShopFlower> flowerShopFlowers() { return kShopFlowers; }

Json goodsOfStore(const char* storeId) {
  Json ids = Json::array();
  const Json catalogue = goodsCatalogue();
  for (const auto& [id, record] : catalogue.items()) {
    if (record.value("storeId", "") == storeId) ids.push_back(id);
  }
  return ids;
}

}  // namespace mirevo::testing
