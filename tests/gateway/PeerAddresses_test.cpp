// Every address the sample peers hand out stays on this machine, and what
// it names is there: pictures are whole images, pages have their titles.
#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/sys/HttpClient.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/support/HttpExchange.h"

namespace mirevo::testing {
namespace {

// Every http(s) address inside the texts of a value.
void collectAddresses(const Json& value, std::vector<std::string>& out) {
  // Arrays and objects are walked through their values, so keys are never searched; numbers,
  // booleans and null hold no address.
  if (value.is_structured()) {
    for (const auto& child : value) collectAddresses(child, out);
    return;
  }
  if (!value.is_string()) return;
  const std::string& text = value.get_ref<const std::string&>();
  // Each "http" is a candidate and the search resumes one past it; words that merely begin with
  // http are dropped by the prefix test below.
  for (size_t at = text.find("http"); at != std::string::npos; at = text.find("http", at + 1)) {
    if (text.compare(at, 7, "http://") != 0 && text.compare(at, 8, "https://") != 0) continue;
    const size_t end = text.find_first_of(" \"'<>", at);
    out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
  }
}

std::string hostOf(const std::string& address) {
  // Expects "://" in the address, which every address from collectAddresses has.
  const size_t start = address.find("://") + 3;
  if (address.compare(start, 1, "[") == 0) return address.substr(start, address.find(']', start) + 1 - start);
  const size_t end = address.find_first_of(":/?#", start);
  return address.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Only these three spellings count; any other host, such as another 127.x address or a name in
// capitals, is reported as off this machine.
bool isLoopback(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

// Probes of the operations: the fields and bodies the screens send, for the
// supermarket, the flower shop, the store pages and the home.
struct Probe {
  Fields fields;
  Json body;
};

std::vector<Probe> productGatewayProbes() {
  // The cart uuid "sweep" names the cart that sweep() refills before every call.
  const Fields supermarket = {{"mrvPin", sample::kAccountPin}, {"storeId", sample::kSupermarketStoreId},
                              {"venderId", sample::kSupermarketVenderId}, {"cartUuid", "sweep"}, {"client", "mrv"}};
  const Fields flowers = {{"mrvPin", sample::kAccountPin}, {"storeId", sample::kFlowerStoreId},
                          {"venderId", sample::kFlowerVenderId}, {"cartUuid", "sweep"}};
  const Json near{{"latitude", "39.908823"}, {"longitude", "116.460556"}};
  Json store = near;
  // One body holds the fields of many store-page operations at once, so a single probe can reach
  // each of them.
  store.update(Json{{"storeId", sample::kSupermarketStoreId}, {"venderId", sample::kSupermarketVenderId},
                    {"bizCode", sample::kSupermarketStoreId}, {"filtType", "201"}, {"key", sample::kSupermarketShopId},
                    {"skuId", "100001"}, {"buyNum", "1"}, {"cartUuid", "sweep"}, {"fromSource", "2"}, {"aging", 1},
                    {"skus", Json::array({Json{{"id", "100001"}, {"num", "1"}}})}, {"page", 1}, {"pagesize", 10},
                    {"pin", sample::kAccountPin}, {"orderId", "3000000014"}, {"floor", "2"}, {"startIndex", 0},
                    {"dataSize", 20}});
  Json restaurants = near;
  // Same position as the store probe but another floor.
  restaurants["floor"] = "1";
  const Json flowerShop{{"storeId", sample::kFlowerStoreId}, {"venderId", sample::kFlowerVenderId},
                        {"bizCode", sample::kFlowerVenderId}, {"filtType", "601"}, {"stationNo", sample::kFlowerStoreId},
                        {"skuId", "60100001"}, {"buyNum", "1"}};
  const Json searchResults{{"key", sample::kSupermarketVenderId}, {"filtType", ""}, {"page", 1}, {"pagesize", 10}};
  const Json recommendations{{"key", sample::kSupermarketShopId}, {"storeId", sample::kSupermarketStoreId},
                             {"skuId", "100001"}, {"pagesize", "10"}};
  return {{supermarket, store},
          {supermarket, restaurants},
          {supermarket, searchResults},
          {supermarket, recommendations},
          {flowers, flowerShop}};
}

std::vector<MainGatewayCall> mainGatewayProbes() {
  std::vector<MainGatewayCall> probes;
  for (const Json& body : {Json{{"key", sample::kSupermarketVenderId}, {"venderId", sample::kSupermarketVenderId},
                                {"skuId", "100001"}, {"page", "1"}, {"pagesize", "10"}, {"id", "501"}},
                           Json{{"page", "1"}, {"pagesize", "10"}}, Json{{"pin", sample::kAccountPin}}}) {
    // Each body becomes a facade call carrying the account pin in its address query and the maker
    // pin in its fields.
    MainGatewayCall facade;
    facade.facade = true;
    facade.body = body;
    facade.raw.query = {{"pin", sample::kAccountPin}};
    facade.fields = {{"pin", sample::kMakerPin}};
    probes.push_back(facade);
  }
  return probes;
}

class PeerAddresses : public ::testing::Test {
 protected:
  // The reply's JSON; a probe a handler cannot read is no answer.
  static Json answer(const std::function<std::optional<Reply>()>& ask) {
    try {
      const auto reply = ask();
      // Parsing without exceptions turns unreadable text into a discarded value, which is neither
      // structured nor a string, so collectAddresses finds nothing in it, just as for a missing
      // reply or a handler that throws.
      return reply ? Json::parse(reply->body, nullptr, false) : Json();
    } catch (const std::exception&) {
      return Json();
    }
  }
  // The addresses of every answer to every probe of every operation, by
  // the operation that handed them out.
  std::map<std::string, std::vector<std::string>> sweep() {
    std::map<std::string, std::vector<std::string>> found;
    // Every product operation is tried with all five probes and both methods, ten calls each; an
    // operation that ignores or refuses a probe simply adds nothing.
    for (const auto& operation : peers.productGateway.operations()) {
      for (const auto& probe : productGatewayProbes()) {
        for (const char* method : {"POST", "GET"}) {
          // Whatever the operations before took out, the probes' cart holds a line.
          peers.world.locked([](Json& data) {
            data["carts"]["sweep"] = Json::array({Json{{"skuId", "100001"}, {"num", 1}, {"checkType", "1"}, {"suitType", "0"}}});
          });
          GatewayCall call;
          call.operation = operation;
          call.raw.method = method;
          call.fields = probe.fields;
          call.body = probe.body;
          // found[operation] creates the entry even when nothing is collected, so empty lists can
          // appear in the result.
          collectAddresses(answer([&] { return peers.productGateway.answerInternally(operation, call); }),
                           found[operation]);
        }
      }
    }
    for (const auto& operation : peers.mainGateway.operations()) {
      for (auto probe : mainGatewayProbes()) {
        probe.operation = operation;
        collectAddresses(answer([&] { return peers.mainGateway.answerInternally(operation, probe); }),
                         found[operation]);
      }
    }
    // The world is copied under its lock and scanned as a whole, catching addresses that no probed
    // operation returned.
    const Json world = peers.world.locked([](Json& data) { return data; });
    collectAddresses(world, found["(the world's data)"]);
    return found;
  }
  // The body of a GET of `address`, or nothing.
  std::optional<sys::HttpResult> fetch(const std::string& address) {
    sys::HttpRequest request;
    request.url = address;
    return exchange(request);
  }

  SamplePeers peers;
};

TEST_F(PeerAddresses, NoPeerHandsOutAnAddressOffThisMachine) {
  const auto found = sweep();
  std::set<std::string> handing;
  // `handing` takes only operations that gave at least one address, which the list below is
  // checked against.
  for (const auto& [operation, addresses] : found) {
    for (const auto& address : addresses) {
      EXPECT_TRUE(isLoopback(hostOf(address))) << operation << " hands out " << address;
      handing.insert(operation);
    }
  }
  // The sweep reached the operations that name pictures and pages.
  for (const char* operation :
       {"default/getDefaultInfo", "banner/getBannerByPosition", "address/getMrvFloorInformation", "eshop/getImgsByPosition",
        "zone/getListByZone", "searchmrv/searchByCatInShop4O2O", "search/searchByCatInShop4O2O", "product/info",
        "searchmrv/getRecommendSkus", "cart/query", "order/getCurrentSettlement", "zone/getRecommendListByZone",
        "gw/getRegister", "newUserInfo", "user/info", "search/searchNearestStores", "search/searchPopularGoods",
        "search/searchGoods", "order/getSkuList"}) {
    EXPECT_TRUE(handing.count(operation)) << operation << " handed out no address to the sweep";
  }
  for (const auto& [name, value] : peers.settings()) {
    // The version check's address is the name of a main-gateway operation,
    // sent there, never opened.
    if (name == "UPDATE_VERSION_URL") continue;
    std::vector<std::string> addresses;
    collectAddresses(Json(value), addresses);
    for (const auto& address : addresses) EXPECT_TRUE(isLoopback(hostOf(address))) << name << "=" << value;
  }
}

// A whole PNG: its signature, chunks whose CRCs hold, a header, and image
// data that inflates to the rows the header announces.
std::string pngProblem(const std::string& bytes) {
  if (bytes.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return "no PNG signature";
  const auto be32 = [&](size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
  };
  uint32_t width = 0, height = 0;
  std::string data;
  bool ended = false;
  for (size_t at = 8; at < bytes.size() && !ended;) {
    // Each chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC, hence 12
    // bytes beyond its length; the CRC covers the type and data.
    if (at + 12 > bytes.size()) return "a chunk is cut short";
    const uint32_t length = be32(at);
    if (at + 12 + length > bytes.size()) return "a chunk is cut short";
    const std::string type = bytes.substr(at + 4, 4);
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data() + at + 4), length + 4);
    if (crc != be32(at + 8 + length)) return type + " fails its CRC";
    // The header's first eight data bytes are the width and the height.
    if (type == "IHDR") width = be32(at + 8), height = be32(at + 12);
    // Image data may be split across several IDAT chunks and is joined in order before inflating.
    if (type == "IDAT") data += bytes.substr(at + 8, length);
    // The loop stops at IEND; any bytes after it are not read.
    ended = type == "IEND";
    at += 12 + length;
  }
  if (!ended) return "no IEND";
  if (width == 0 || height == 0) return "no size";
  // Rows are reckoned as one filter byte plus three bytes per pixel, that is 8-bit RGB without
  // interlacing: a 2 by 2 image needs 2 × (1 + 6) = 14 bytes, and data that inflates to more or
  // fewer fails the check.
  uLongf rowsSize = height * (1 + 3 * width);
  std::string rows(rowsSize, '\0');
  if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &rowsSize, reinterpret_cast<const Bytef*>(data.data()),
                 static_cast<uLong>(data.size())) != Z_OK ||
      rowsSize != rows.size()) {
    return "the image data does not inflate to its rows";
  }
  return "";
}

TEST_F(PeerAddresses, EveryPictureIsAWholeImageAndEveryPageHasItsTitle) {
  std::set<std::string> pictures;
  std::set<std::string> pages;
  for (const auto& [operation, addresses] : sweep()) {
    for (const auto& address : addresses) {
      // Pictures and pages are told apart only by their suffix; other addresses are not fetched.
      if (address.ends_with(".png")) pictures.insert(address);
      if (address.ends_with(".html")) pages.insert(address);
    }
  }
  for (const auto& [name, value] : peers.settings()) {
    // Setting values are taken whole, so only a setting that is itself an address ending in .html
    // counts as a page.
    if (value.ends_with(".html")) pages.insert(value);
  }
  // The lower bounds keep a sweep that found too little from passing with nothing fetched.
  ASSERT_GT(pictures.size(), 20u);
  ASSERT_GT(pages.size(), 10u);
  for (const auto& picture : pictures) {
    const auto got = fetch(picture);
    ASSERT_TRUE(got && got->ok()) << picture;
    EXPECT_EQ(got->value().status, 200) << picture;
    EXPECT_EQ(pngProblem(got->value().body), "") << picture;
  }
  for (const auto& page : pages) {
    const auto got = fetch(page);
    ASSERT_TRUE(got && got->ok()) << page;
    EXPECT_EQ(got->value().status, 200) << page;
    const std::string& body = got->value().body;
    const size_t open = body.find("<title>");
    const size_t close = body.find("</title>");
    // With both tags present, "<title>" is seven characters, so the closing tag must start past
    // open + 7: "<title>A</title>" has open 0 and close 8.
    ASSERT_TRUE(open != std::string::npos && close > open + 7) << page << ": " << body;
  }
}

}  // namespace
}  // namespace mirevo::testing
