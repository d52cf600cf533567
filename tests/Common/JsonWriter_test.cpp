/*
 * Checks that JsonWriter::write turns a Json value into compact text with no spaces, keeps object
 * keys in the order they were inserted, and writes numbers, escapes and non-ASCII text in fixed
 * forms.
 */
#include <gtest/gtest.h>

#include "Common/JsonWriter.h"

namespace mirevo {
namespace {

TEST(JsonWriter, WritesNestedValuesCompactlyInInsertionOrder) {
  Json body = Json::object();
  body["skuId"] = "1001";
  body["num"] = 2;
  body["checked"] = true;
  body["note"] = nullptr;
  body["packs"] = Json::array({Json{{"id", "p1"}, {"items", Json::array({1, 2})}}, Json::object()});
  body["empty"] = Json::array();
  // A double with no fraction such as 5.0 is written as 5, while 12.5 keeps its fraction.
  body["aging"] = 5.0;
  body["price"] = 12.5;
  EXPECT_EQ(JsonWriter::write(body),
            R"({"skuId":"1001","num":2,"checked":true,"note":null,)"
            R"("packs":[{"id":"p1","items":[1,2]},{}],"empty":[],"aging":5,"price":12.5})");
}

TEST(JsonWriter, EscapesSlashAndControlCharactersInTextsAndKeys) {
  struct Case {
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"http://a.b/c", R"("http:\/\/a.b\/c")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {"北京 Ovra ￥9.90", "\"北京 Ovra ￥9.90\""},
      {"[Korvo快点]", "\"[Korvo快点]\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonWriter::write(Json(c.text)), c.written) << c.text;
  }
  EXPECT_EQ(JsonWriter::write(Json{{"a/b", "c"}}), R"({"a\/b":"c"})");
}

TEST(JsonWriter, WritesNumbersAsTheirDecimalText) {
  EXPECT_EQ(JsonWriter::write(Json(-7)), "-7");
  EXPECT_EQ(JsonWriter::write(Json(18446744073709551615ull)), "18446744073709551615");
  EXPECT_EQ(JsonWriter::write(Json(0.1)), "0.1");
  EXPECT_EQ(JsonWriter::write(Json(-3.0)), "-3");
  // A NaN has no JSON form and is written as null.
  EXPECT_EQ(JsonWriter::write(Json(std::nan(""))), "null");
}

}  // namespace
}  // namespace mirevo
