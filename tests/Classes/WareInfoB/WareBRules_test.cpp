// The product page's rules apart from its views: the request bodies, the
// header price, the flower words, the picture pager's pages and loads, and
// the spec selector's layout.
#include <gtest/gtest.h>

#include "Classes/WareInfoB/ProductDetailDAO.h"
#include "Classes/WareInfoB/WareBRules.h"
#include "Classes/WareInfoB/WareRecommendView.h"

namespace mirevo {
namespace {

// Each case builds a body for the same sku and compares the dumped text with the dumped expected
// text. A location adds coordtype, longtitude and latitude only when it contains an underscore,
// and "1_2_3" shows that only the first two parts are used. A null store id drops venderId, while
// an empty one keeps it as empty text.
TEST(ProductInfoBody, FieldsInOrderWithTheLocationOnlyWhenItSplits) {
  struct Case {
    const char* location;
    std::optional<std::string> storeId;
    const char* body;
  } cases[] = {
      {"", std::string("1001"), R"({"skuId":"100001","venderId":"1001","buyNum":"1"})"},
      {"116.460556_39.908823", std::string("1001"),
       R"({"skuId":"100001","venderId":"1001","buyNum":"1","coordtype":"2","longtitude":"116.460556","latitude":"39.908823"})"},
      {"116.460556_39.908823", std::nullopt,
       R"({"skuId":"100001","buyNum":"1","coordtype":"2","longtitude":"116.460556","latitude":"39.908823"})"},
      {"116.460556", std::string("1001"), R"({"skuId":"100001","venderId":"1001","buyNum":"1"})"},
      {"1_2_3", std::string(""), R"({"skuId":"100001","venderId":"","buyNum":"1","coordtype":"2","longtitude":"1","latitude":"2"})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(productInfoRequestBody("100001", c.storeId, c.location).dump(), Json::parse(c.body).dump())
        << c.location;
  }
}

// The expected body also fixes the constant fields localType, sortType and a pagesize of "20"
// beside the passed key, location, sku and store.
TEST(RecommendBody, ShopSkuAndStoreInTheOrderTheServerReads) {
  EXPECT_EQ(recommendRequestBody("5001", "116.4_39.9", "100001", std::string("1001")).dump(),
            Json::parse(R"({"key":"5001","userLocation":"116.4_39.9","localType":"qq",
                            "sortType":"sort_redissale_desc","pagesize":"20","skuId":"100001","storeId":"1001"})")
                .dump());
  // With no store id the storeId key is left out entirely, yet an empty location is still written
  // as an empty userLocation.
  const Json withoutStore = recommendRequestBody("5001", "", "100001", std::nullopt);
  EXPECT_FALSE(withoutStore.contains("storeId"));
  EXPECT_EQ(withoutStore["userLocation"], "") << "an empty location is still sent";
}

// A number or numeric text is shown with two decimals only when it is above zero: "9.9" gives
// "9.90" and 3 gives "3.00". Zero, negatives, empty or non-numeric text, null, arrays and
// "0.000000001" give no text, while "0.01" is shown.
TEST(HeaderPrice, NumbersAndTextsAboveTheFloorShowTwoDecimals) {
  struct Case {
    Json price;
    std::optional<std::string> shown;
  } cases[] = {
      {"12.5", "12.50"},          {"9.9", "9.90"},  {12.5, "12.50"},  {Json(3), "3.00"},
      {"0", std::nullopt},        {0, std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt},
      {"-2", std::nullopt},       {-2.5, std::nullopt}, {nullptr, std::nullopt}, {"0.000000001", std::nullopt},
      {Json::array(), std::nullopt}, {"0.01", "0.01"},
  };
  for (const auto& c : cases) EXPECT_EQ(headerPriceText(c.price), c.shown) << c.price.dump();
}

// The words show only when the ad word is present but empty, the store type is 6 and the words are
// non-empty. Each later case changes one of these from the first row.
TEST(FlowerWords, OnlyAnEmptyAdWordOfAFlowerStoreWithWords) {
  struct Case {
    std::optional<std::string> adword;
    long long storetype;
    const char* words;
    bool shown;
  } cases[] = {
      {std::string(""), 6, "热情", true},       {std::string("好"), 6, "热情", false},
      {std::nullopt, 6, "热情", false},          {std::string(""), 1, "热情", false},
      {std::string(""), 6, "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(showsFlowerWords(c.adword, c.storetype, c.words), c.shown);
  // The text is the words after a fixed label and colon.
  EXPECT_EQ(flowerWordsText("热情"), "花语:热情");
}

// With pages 320 wide, the page is the one nearest the offset: 159 rounds to 0 and 161 to 1. For
// five pictures the loads are the page and its two neighbours, clipped at the ends, so page 4
// loads 3 and 4. Page 0 gives an empty list here.
TEST(PicturePager, PageNearestTheCentreAndThePicturesAroundIt) {
  struct Case {
    double offset;
    int page;
    std::vector<int> loads;
  } cases[] = {
      {0, 0, {}},       {159, 0, {}},        {161, 1, {0, 1, 2}}, {320, 1, {0, 1, 2}},
      {640, 2, {1, 2, 3}}, {960, 3, {2, 3, 4}}, {1280, 4, {3, 4}},
  };
  for (const auto& c : cases) {
    const int page = pagerPageForOffset(c.offset, 320);
    EXPECT_EQ(page, c.page) << c.offset;
    EXPECT_EQ(picturesToLoadForPage(page, 5), c.loads) << c.offset;
  }
  // A zero page width gives page 0 whatever the offset.
  EXPECT_EQ(pagerPageForOffset(100, 0), 0) << "a strip without width has no pages";
}

// Buttons are 80 by 32, three to a row, starting at x 58 and stepping 86 (58, 144, 230); rows
// start at y 10 and step 42. Four sizes fill rows at 10 and 52, so the colours begin a new row at
// 94. The content height is 10 + 3 × 42 = 136.
TEST(SpecLayout, ThreeAButtonRowColoursBelowTheSizes) {
  const auto four = specLayout(4, 2);
  ASSERT_EQ(four.sizes.size(), 4u);
  EXPECT_EQ(four.sizes[2], ui::Rect(58 + 172, 10, 80, 32));
  EXPECT_EQ(four.sizes[3], ui::Rect(58, 52, 80, 32));
  EXPECT_EQ(four.colours[0], ui::Rect(58, 94, 80, 32));
  EXPECT_EQ(four.colours[1], ui::Rect(144, 94, 80, 32));
  EXPECT_EQ(four.contentHeight, 136);
  // With no sizes the colours take the first row at y 10, and one row gives 10 + 42 = 52. With no
  // buttons at all, only the top margin of 10 is left.
  EXPECT_EQ(specLayout(0, 2).colours[0].minY(), 10);
  EXPECT_EQ(specLayout(0, 2).contentHeight, 52);
  EXPECT_EQ(specLayout(0, 0).contentHeight, 10);
}

}  // namespace
}  // namespace mirevo
