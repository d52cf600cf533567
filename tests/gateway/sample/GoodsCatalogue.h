#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/Json.h"

namespace mirevo::testing {

// One goods of the sample world's one catalogue. Every operation that names
// a goods (lists, searches, product pages, cart lines, settlements, orders,
// recommendations) takes its name, price, promotion and picture from here,
// so a product reads the same wherever it shows. Names are plain text: the
// express tag "[Korvo快点]" may lead them, markup never does (only search
// results mark their keyword).
struct CatalogueGoods {
  const char* skuId;
  const char* name;
  double price;
  // The goods type or sub-category of its store's category tree.
  int category;
  const char* venderId;
  const char* storeId;
  int sales;  // the sales figure "sort_redissale15_desc" orders by
  bool inStock;
  // What the store's promotion takes off each piece (0: none).
  double promotion;
  // The home's goods floor writes this price as a text.
  bool priceAsText;
  // A flower's words, shown with its name in the flower lists.
  const char* flowerWords;
};

// Every goods, in catalogue order (the order "默认" lists them in).
std::span<const CatalogueGoods> catalogueGoods();
const CatalogueGoods* findGoods(std::string_view skuId);
// The goods a store sells, in catalogue order (both flower shops sell the
// flower vender's flowers).
std::vector<const CatalogueGoods*> goodsSoldAt(std::string_view storeId);
bool isSoldAt(const CatalogueGoods& goods, std::string_view storeId);

// The goods as records keyed by SKU id: {"skuId", "name", "price" (a number,
// or a text for some), "picture" (a path on the picture host), "venderId",
// "storeId", "category", "inStock", "promotion"}.
Json goodsCatalogue();
// The SKU ids a store sells, in catalogue order.
Json goodsOfStore(const char* storeId);

// The price as a number, or as its text for goods whose price is written so.
Json priceValue(const CatalogueGoods& goods);
// The picture path of a goods on the picture host.
std::string picturePath(const CatalogueGoods& goods);
// The struck-through market price beside the price.
double marketPriceOf(const CatalogueGoods& goods);
// Money as the servers write it in texts: two decimals.
std::string moneyText(double yuan);

// A goods type of a store (parent 0) or one of its sub-categories.
struct GoodsCategory {
  int id;
  int parentId;
  const char* title;
  const char* slogan;  // the sub-category tags of a goods type
};
// The category tree of the store whose goods a vender sells, goods types
// first, each followed by its sub-categories.
std::span<const GoodsCategory> categoriesOfVender(std::string_view venderId);
// Whether the goods is of that goods type or sub-category.
bool inCategory(const CatalogueGoods& goods, int category);

// Orders hits as the lists ask: by price up or down
// ("sort_dredisprice_asc", "sort_dredisprice_desc"), by sales
// ("sort_redissale15_desc"); any other key keeps catalogue order.
void sortGoods(std::vector<const CatalogueGoods*>& hits, std::string_view sortType);
// The hits of one page (from 1) of `pageSize`.
std::vector<const CatalogueGoods*> pageOf(const std::vector<const CatalogueGoods*>& hits, long long page,
                                          long long pageSize);
// A search result's name: the first place of the keyword marked in red,
// as the search server writes it.
std::string markedName(std::string name, std::string_view keyword);

}  // namespace mirevo::testing
