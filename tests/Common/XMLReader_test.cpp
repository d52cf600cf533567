/*
 * Tests XMLReader::dictionaryForXMLString, which turns XML into Json: attributes become string
 * keys, element text goes under "text", repeated children become an array and an empty element an
 * empty object. Broken input returns an error in kXMLReaderErrorDomain.
 */
#include <gtest/gtest.h>

#include "Common/CommonUtilityTable.h"
#include "Common/XMLReader.h"

namespace mirevo {
namespace {

TEST(XMLReader, ElementsBecomeDictionariesAndRepeatsBecomeLists) {
  const auto read = XMLReader::dictionaryForXMLString(
      R"(<?xml version="1.0"?><reply code="0"><item id="1">苹果</item><item id="2"> 梨 </item><msg/></reply>)");
  ASSERT_TRUE(read);
  // The text " 梨 " is trimmed to "梨", and the two item elements are merged into one array.
  const Json expected = {{"reply",
                          {{"code", "0"},
                           {"item", Json::array({Json{{"id", "1"}, {"text", "苹果"}}, Json{{"id", "2"}, {"text", "梨"}}})},
                           {"msg", Json::object()}}}};
  EXPECT_EQ(*read, expected);
  // commonUtilityTable's dictionaryFromXmlString reads a small document the same way.
  EXPECT_EQ(commonUtilityTable.dictionaryFromXmlString("<a>x</a>").value(), (Json{{"a", {{"text", "x"}}}}));
}

TEST(XMLReader, BrokenOrEmptyTextGivesTheReadersError) {
  for (const char* text : {"", "<a>", "<a></b>", "just text"}) {
    const auto read = XMLReader::dictionaryForXMLString(text);
    ASSERT_FALSE(read) << text;
    EXPECT_EQ(read.error().domain, kXMLReaderErrorDomain);
    EXPECT_FALSE(read.error().message.empty());
  }
}

TEST(XMLReader, RefusesDocumentsNestedTooDeeply) {
  std::string deep;
  // A thousand nested elements must be refused, not read.
  for (int i = 0; i < 1000; ++i) deep += "<a>";
  for (int i = 0; i < 1000; ++i) deep += "</a>";
  EXPECT_FALSE(XMLReader::dictionaryForXMLString(deep));
}

}  // namespace
}  // namespace mirevo
