/*
 * Holds the sample world's goods and category tables as static arrays and answers every lookup
 * over them: by SKU, by store and by a vender's category tree. Whether a store sells a goods is
 * settled through the sample store records, so a goods is sold wherever a store's shelf store id
 * equals the goods' storeId. The list operations chain together: collect hits (goodsSoldAt plus a
 * filter such as inCategory), order them with sortGoods, then cut one page with pageOf. The
 * lookups scan the table again on each call, and prices leave either as JSON numbers or, through
 * priceValue, as trimmed texts.
 */
#include "tests/gateway/sample/GoodsCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tests/gateway/sample/SampleStores.h"
#include "tests/gateway/sample/SampleWorld.h"

namespace mirevo::testing {
namespace {

using sample::kFlowerStoreId;
using sample::kFlowerVenderId;
using sample::kSecondVenderId;
using sample::kSupermarketStoreId;
using sample::kSupermarketVenderId;

// Short names for the two venders whose goods sit on the supermarket's shelf, so the table rows
// stay readable; categoriesOfVender gives both the same category tree.
constexpr const char* kMarket = kSupermarketVenderId;
constexpr const char* kDairy = kSecondVenderId;

// The supermarket's 52 goods first, so its goods floor runs to three pages
// of twenty; the goods types 201 to 208 hold them all. Then the flower
// vender's flowers and the convenience store's sample product.
const CatalogueGoods kGoods[] = {
    // skuId, name, price, category, vender, store, sales, in stock, promotion, price as text, flower words
    {"10201101", "[Korvo快点]有机菠菜 300g", 6.8, 208, kMarket, kSupermarketStoreId, 260, true, 0, false, ""},
    {"10201102", "云南小番茄 500g", 12.9, 208, kMarket, kSupermarketStoreId, 190, true, 0, false, ""},
    {"10201104", "[Korvo快点]鲜牛奶 950ml", 13.5, 204, kMarket, kSupermarketStoreId, 520, true, 0, false, ""},
    {"10201106", "东北大米 5kg", 49.9, 2021, kMarket, kSupermarketStoreId, 230, true, 0, true, ""},
    {"10201108", "橄榄油 500ml", 59.0, 2022, kMarket, kSupermarketStoreId, 85, true, 0, false, ""},
    {"10201109", "挂面 1kg", 8.5, 202, kMarket, kSupermarketStoreId, 310, true, 0, false, ""},
    {"10201110", "[Korvo快点]酸奶 4杯", 11.9, 204, kMarket, kSupermarketStoreId, 450, true, 0, true, ""},
    {"10201111", "黄瓜 500g", 4.2, 208, kMarket, kSupermarketStoreId, 380, true, 0, false, ""},
    {"10201112", "胡萝卜 500g", 3.5, 208, kMarket, kSupermarketStoreId, 270, true, 0, false, ""},
    {"10201113", "西兰花 400g", 7.8, 208, kMarket, kSupermarketStoreId, 200, true, 0, false, ""},
    {"10201121", "豆腐 400g", 3.9, 208, kMarket, kSupermarketStoreId, 330, true, 0, false, ""},
    {"10201122", "生抽 500ml", 12.5, 202, kMarket, kSupermarketStoreId, 160, true, 0, false, ""},
    {"10201124", "[Korvo快点]矿泉水 12瓶", 18.0, 203, kMarket, kSupermarketStoreId, 610, true, 0, false, ""},
    {"10201125", "绿茶 500ml", 3.5, 203, kMarket, kSupermarketStoreId, 720, true, 0, true, ""},
    {"10201126", "[Korvo快点]有机牛奶 & 酸奶=1+1组合", 11.9, 204, kMarket, kSupermarketStoreId, 140, true, 0, false,
     ""},
    {"10201128", "巧克力 100g", 15.9, 205, kMarket, kSupermarketStoreId, 340, true, 0, false, ""},
    {"100001", "红富士苹果 1kg", 12.90, 2011, kMarket, kSupermarketStoreId, 320, true, 2.00, false, ""},
    {"100002", "烟台苹果 5斤装", 29.90, 2011, kMarket, kSupermarketStoreId, 150, true, 0, false, ""},
    {"100003", "[Korvo快点]进口香蕉", 8.50, 2012, kMarket, kSupermarketStoreId, 410, true, 0, false, ""},
    {"100004", "海南香蕉", 6.80, 2012, kMarket, kSupermarketStoreId, 90, true, 0, false, ""},
    {"100005", "赣南脐橙", 19.90, 201, kMarket, kSupermarketStoreId, 210, true, 0, false, ""},
    {"100006", "新疆哈密瓜", 25.00, 201, kMarket, kSupermarketStoreId, 60, true, 0, false, ""},
    {"100007", "泰国榴莲", 99.00, 201, kMarket, kSupermarketStoreId, 30, false, 0, false, ""},
    {"100008", "智利车厘子", 88.00, 201, kMarket, kSupermarketStoreId, 75, true, 0, false, ""},
    {"100009", "云南蓝莓", 35.00, 201, kMarket, kSupermarketStoreId, 120, true, 0, false, ""},
    {"100010", "丹东草莓", 45.00, 201, kMarket, kSupermarketStoreId, 180, true, 0, false, ""},
    {"100011", "库尔勒香梨", 15.80, 201, kMarket, kSupermarketStoreId, 95, true, 0, false, ""},
    {"100012", "陕西猕猴桃", 22.00, 201, kMarket, kSupermarketStoreId, 140, true, 0, false, ""},
    {"100013", "精品火龙果", 18.00, 201, kMarket, kSupermarketStoreId, 65, true, 0, false, ""},
    {"200001", "金龙鱼调和油 5L", 59.90, 2022, kMarket, kSupermarketStoreId, 300, true, 0, false, ""},
    {"200002", "五常大米 10kg", 89.00, 2021, kMarket, kSupermarketStoreId, 260, true, 0, false, ""},
    {"200003", "鲁花花生油 1L", 32.50, 2022, kMarket, kSupermarketStoreId, 110, true, 0, false, ""},
    {"300001", "农夫山泉 550ml", 2.00, 203, kMarket, kSupermarketStoreId, 900, true, 0, false, ""},
    {"300002", "可口可乐 330ml", 3.00, 203, kMarket, kSupermarketStoreId, 850, true, 0, false, ""},
    {"300003", "[Korvo快点]加多宝凉茶", 4.50, 203, kMarket, kSupermarketStoreId, 500, true, 0, false, ""},
    {"400001", "蒙牛纯牛奶", 55.00, 204, kDairy, kSupermarketStoreId, 400, true, 0, false, ""},
    {"400002", "伊利酸奶", 12.00, 204, kDairy, kSupermarketStoreId, 330, true, 0, false, ""},
    {"500001", "三只松鼠坚果", 68.00, 205, kDairy, kSupermarketStoreId, 280, true, 0, false, ""},
    {"500002", "乐事薯片", 7.50, 205, kDairy, kSupermarketStoreId, 600, true, 0, false, ""},
    {"600001", "维达抽纸", 24.90, 206, kDairy, kSupermarketStoreId, 700, true, 0, false, ""},
    {"700001", "蓝月亮洗衣液", 39.90, 207, kDairy, kSupermarketStoreId, 240, true, 0, false, ""},
    {"700002", "立白洗洁精", 9.90, 207, kDairy, kSupermarketStoreId, 310, true, 0, false, ""},
    // With the two apples above, more goods named for apples than a page of
    // search results holds; none is a fruit, so the fruit lists stay short.
    {"800001", "苹果醋 1L", 16.80, 202, kMarket, kSupermarketStoreId, 75, true, 0, false, ""},
    {"800002", "苹果汁 1L", 12.50, 203, kMarket, kSupermarketStoreId, 260, true, 0, false, ""},
    {"800003", "苹果味苏打水 6瓶", 19.90, 203, kMarket, kSupermarketStoreId, 140, true, 0, false, ""},
    {"800004", "苹果酸奶 4杯", 13.90, 204, kDairy, kSupermarketStoreId, 180, true, 0, false, ""},
    {"800005", "苹果燕麦片 1kg", 26.80, 204, kMarket, kSupermarketStoreId, 90, true, 0, false, ""},
    {"800006", "苹果脆片 3袋", 15.90, 205, kDairy, kSupermarketStoreId, 230, true, 0, false, ""},
    {"800007", "苹果派 2个", 8.80, 205, kMarket, kSupermarketStoreId, 160, true, 0, false, ""},
    {"800008", "苹果干 袋装", 11.50, 205, kMarket, kSupermarketStoreId, 120, true, 0, false, ""},
    {"800009", "苹果香抽纸 3包", 14.90, 206, kDairy, kSupermarketStoreId, 210, true, 0, false, ""},
    {"800010", "苹果香洗洁精 1.5kg", 12.90, 207, kDairy, kSupermarketStoreId, 95, true, 0, false, ""},
    {"60100001", "红玫瑰 11枝", 158.0, 601, kFlowerVenderId, kFlowerStoreId, 520, true, 0, false, "热恋"},
    {"60100002", "百合花束", 128.0, 602, kFlowerVenderId, kFlowerStoreId, 260, true, 0, true, "纯洁"},
    {"60100003", "向日葵 9枝", 99.0, 604, kFlowerVenderId, kFlowerStoreId, 180, true, 0, false, "阳光"},
    {"60100004", "粉玫瑰 19枝", 239.0, 601, kFlowerVenderId, kFlowerStoreId, 90, true, 0, false, "初恋"},
    {"60100005", "康乃馨礼盒", 128.0, 603, kFlowerVenderId, kFlowerStoreId, 150, true, 0, false, "感恩"},
    {sample::kSampleProductId, "[Korvo快点]德芙丝滑牛奶巧克力 43g", 6.50, 205, sample::kSampleProductVenderId,
     sample::kSampleProductStoreId, 210, true, 0, false, ""},
};

// The supermarket's goods types (with their sub-category tags) and
// sub-categories; the flower shop's kinds of flowers.
const GoodsCategory kSupermarketCategories[] = {
    {201, 0, "新鲜水果", "苹果、香蕉、橙子、车厘子"},
    {2011, 201, "苹果", ""},
    {2012, 201, "香蕉", ""},
    {202, 0, "粮油调味", "大米、食用油"},
    {2021, 202, "大米", ""},
    {2022, 202, "食用油", ""},
    {203, 0, "酒水饮料", "饮用水、碳酸饮料、凉茶"},
    {204, 0, "乳品冲调", "牛奶、酸奶"},
    {205, 0, "休闲零食", "坚果、薯片、巧克力"},
    {206, 0, "纸品家清", "抽纸"},
    {207, 0, "洗护清洁", "洗衣液、洗洁精"},
    {208, 0, "新鲜蔬菜", "菠菜、番茄、黄瓜、豆腐"},
};
// The flower kinds have no sub-categories, so every entry has parent 0 and an empty slogan.
const GoodsCategory kFlowerCategories[] = {
    {601, 0, "玫瑰", ""},
    {602, 0, "百合", ""},
    {603, 0, "康乃馨", ""},
    {604, 0, "向日葵", ""},
};
// A single goods type, shown by inCategory matching the sample product's category 205.
const GoodsCategory kConvenienceCategories[] = {
    {205, 0, "休闲零食", "巧克力"},
};

// Trims std::to_string's six fixed decimals to the shortest text: 49.9 is written "49.900000" and
// loses its trailing zeros to become "49.9"; 128.0 becomes "128.000000", then "128.".
std::string priceText(double price) {
  std::string text = std::to_string(price);
  text.erase(text.find_last_not_of('0') + 1);
  // Only a whole price leaves a bare point behind, and dropping it turns "128." into "128".
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

// The span views the static table itself, so pointers taken from it stay valid for the whole run.
std::span<const CatalogueGoods> catalogueGoods() { return kGoods; }

// A linear scan in catalogue order that returns the first row with that SKU, or nullptr when no
// row matches.
const CatalogueGoods* findGoods(std::string_view skuId) {
  for (const auto& goods : kGoods) {
    if (skuId == goods.skuId) return &goods;
  }
  return nullptr;
}

// A store with no record sells nothing; otherwise its record's shelf store id must equal the
// goods' storeId, which lets two store records sharing one shelf id list the same goods.
bool isSoldAt(const CatalogueGoods& goods, std::string_view storeId) {
  const SampleStore* store = sampleStore(storeId);
  return store && std::string_view(store->shelfStoreId) == goods.storeId;
}

// Keeps catalogue order and returns pointers into the static table; an unknown store gives an
// empty vector.
std::vector<const CatalogueGoods*> goodsSoldAt(std::string_view storeId) {
  std::vector<const CatalogueGoods*> sold;
  for (const auto& goods : kGoods) {
    if (isSoldAt(goods, storeId)) sold.push_back(&goods);
  }
  return sold;
}

// Only rows flagged priceAsText go out as text, e.g. 49.9 as "49.9" and 128.0 as "128"; every
// other price stays a JSON number.
Json priceValue(const CatalogueGoods& goods) {
  return goods.priceAsText ? Json(priceText(goods.price)) : Json(goods.price);
}

// A path only, e.g. "/ware/100001.png"; callers pass it to the picture host to get a full address.
std::string picturePath(const CatalogueGoods& goods) { return std::string("/ware/") + goods.skuId + ".png"; }

// The market price is 1.2 times the price, rounded to cents: 12.90 gives 1548 hundredths after
// rounding, so 15.48; 6.80 gives 816, so 8.16.
double marketPriceOf(const CatalogueGoods& goods) { return std::round(goods.price * 120) / 100; }

// Always two decimals, so 5.5 becomes "5.50" and 12.9 becomes "12.90"; snprintf cuts the text
// short rather than writing past the buffer.
std::string moneyText(double yuan) {
  char out[32];
  std::snprintf(out, sizeof out, "%.2f", yuan);
  return out;
}

// One object keyed by SKU id, so a repeated id would keep only the later row's record; the price
// goes through priceValue and may therefore be text.
Json goodsCatalogue() {
  Json catalogue = Json::object();
  for (const auto& goods : kGoods) {
    catalogue[goods.skuId] = Json{{"skuId", goods.skuId},
                                  {"name", goods.name},
                                  {"price", priceValue(goods)},
                                  {"picture", picturePath(goods)},
                                  {"venderId", goods.venderId},
                                  {"storeId", goods.storeId},
                                  {"category", goods.category},
                                  {"inStock", goods.inStock},
                                  {"promotion", goods.promotion}};
  }
  return catalogue;
}

// The same filter as goodsSoldAt, reduced to a JSON array of SKU ids; an unknown store gives an
// empty array.
Json goodsOfStore(const char* storeId) {
  Json ids = Json::array();
  for (const auto* goods : goodsSoldAt(storeId)) ids.push_back(goods->skuId);
  return ids;
}

// The supermarket's vender and the second vender both stock the supermarket's shelf and so share
// its tree; the convenience vender gets its one-entry tree, and any other vender gets an empty
// span.
std::span<const GoodsCategory> categoriesOfVender(std::string_view venderId) {
  if (venderId == kSupermarketVenderId || venderId == kSecondVenderId) return kSupermarketCategories;
  if (venderId == kFlowerVenderId) return kFlowerCategories;
  if (venderId == sample::kSampleProductVenderId) return kConvenienceCategories;
  return {};
}

// A sub-category id is its goods type's id times ten plus one digit: goods of 2011 match a query
// for 201 because 2011 / 10 is 201, while a query for 2011 matches only 2011 itself.
bool inCategory(const CatalogueGoods& goods, int category) {
  return goods.category == category || goods.category / 10 == category;
}

void sortGoods(std::vector<const CatalogueGoods*>& hits, std::string_view sortType) {
  if (sortType == "sort_dredisprice_asc") {
    std::stable_sort(hits.begin(), hits.end(), [](const auto* a, const auto* b) { return a->price < b->price; });
  } else if (sortType == "sort_dredisprice_desc") {
    std::stable_sort(hits.begin(), hits.end(), [](const auto* a, const auto* b) { return a->price > b->price; });
  } else if (sortType == "sort_redissale15_desc") {
    std::stable_sort(hits.begin(), hits.end(), [](const auto* a, const auto* b) { return a->sales > b->sales; });
  }
}

// Pages count from 1: page 3 of size 20 over the supermarket's 52 hits starts at index 40 and
// yields 12 goods. A page past the end yields none, and a page or size below 1 returns empty
// before any arithmetic.
std::vector<const CatalogueGoods*> pageOf(const std::vector<const CatalogueGoods*>& hits, long long page,
                                          long long pageSize) {
  std::vector<const CatalogueGoods*> shown;
  if (page < 1 || pageSize < 1) return shown;
  // The loop stops at whichever comes first, the end of the hits or a full page.
  for (size_t i = static_cast<size_t>((page - 1) * pageSize); i < hits.size() && shown.size() < static_cast<size_t>(pageSize);
       ++i) {
    shown.push_back(hits[i]);
  }
  return shown;
}

// The name is taken by value so the copy can be edited. Only the first occurrence is wrapped, the
// match is exact bytes, and an empty or absent keyword returns the name unchanged.
std::string markedName(std::string name, std::string_view keyword) {
  const size_t at = keyword.empty() ? std::string::npos : name.find(keyword);
  if (at != std::string::npos) {
    name.replace(at, keyword.size(), "<font color='#f43d40'>" + std::string(keyword) + "</font>");
  }
  return name;
}

}  // namespace mirevo::testing
