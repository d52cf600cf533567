/*
 * Checks that HttpResponseCache keeps Permanent entries in one file across a new cache on that
 * file, while Session entries last only as long as the cache object. Entry age is measured in wall
 * time, damaged files are moved aside, and encodeFile and decodeFile must round-trip records and
 * reject any malformed input. The fixture feeds each cache clocks it controls, and restart
 * replaces a cache to stand in for a new process. The last test drives the same persistence
 * through CurlHttpClient's cacheFile option.
 */
#include "platform/sys/HttpResponseCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/sys/AppPaths.h"
#include "platform/sys/CurlHttpClient.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::sys {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

HttpResponse reply(std::string body, HttpFields headers = {}) {
  HttpResponse r;
  r.status = 200;
  r.body = std::move(body);
  r.headers = std::move(headers);
  return r;
}

// Caches that share one file, as the client does across restarts, on clocks
// the test moves.
class HttpResponseCacheTest : public ::testing::Test {
 protected:
  // Both clocks read the fixture's atomics, with wall time offset from a fixed base, so advance
  // moves both clocks and restart can zero one of them.
  std::unique_ptr<HttpResponseCache> open() {
    return std::make_unique<HttpResponseCache>(HttpResponseCache::Options{
        [this] { return Nanos(monotonic.load()); },
        [this] { return WallTime(std::chrono::seconds(1'700'000'000)) + Nanos(wall.load()); },
        file});
  }
  // A restart: a new process starts its monotonic clock anew.
  std::unique_ptr<HttpResponseCache> restart(std::unique_ptr<HttpResponseCache>& cache) {
    // The old cache is destroyed before the new one reads the file, so the new one sees whatever
    // the old one wrote.
    cache.reset();
    // Wall time is kept, so only calendar time can carry an entry's age across the restart.
    monotonic = 0;
    return open();
  }
  void advance(Seconds d) {
    monotonic += toNanos(d).count();
    wall += toNanos(d).count();
  }
  static std::string contents(const fs::path& path) {
    return AppPaths::readFile(path).value_or("");
  }

  std::atomic<int64_t> monotonic{0};
  std::atomic<int64_t> wall{0};
  fs::path file = testing::testDataDirectory() / "ResponseCache.cbor";
};

TEST_F(HttpResponseCacheTest, PermanentEntriesSurviveARestartAndSessionEntriesDoNot) {
  auto cache = open();
  cache->store("https://gw/client.action?functionId=a", reply("{\"a\":1}", {{"X-Kind", "post"}}),
               60s, HttpCacheStorage::Permanent);
  cache->store("https://gw/client.action?functionId=b", reply("{\"b\":2}"), 60s,
               HttpCacheStorage::Session);

  cache = restart(cache);
  const auto kept = cache->lookup("https://gw/client.action?functionId=a");
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->fromCache);
  EXPECT_EQ(kept->status, 200);
  EXPECT_EQ(kept->body, "{\"a\":1}");
  EXPECT_EQ(kept->headers, (HttpFields{{"X-Kind", "post"}}));
  EXPECT_FALSE(cache->lookup("https://gw/client.action?functionId=b"));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(HttpResponseCacheTest, PermanentEntriesAgeInCalendarTimeAcrossRestarts) {
  auto cache = open();
  cache->store("k", reply("x"), 10s, HttpCacheStorage::Permanent);
  // Nine seconds pass before the restart zeroes the monotonic clock, so a lookup that still
  // succeeds and then fails one second later shows age comes from wall time, and that an entry is
  // gone once its age equals its ten-second lifetime.
  advance(9s);
  cache = restart(cache);
  EXPECT_TRUE(cache->lookup("k")) << "nine seconds old of ten";
  advance(1s);
  EXPECT_FALSE(cache->lookup("k"));
  cache = restart(cache);
  EXPECT_FALSE(cache->lookup("k"));
}

TEST_F(HttpResponseCacheTest, ReplacingOrRemovingAPermanentEntryReachesTheFile) {
  auto cache = open();
  cache->store("replaced", reply("old"), 60s, HttpCacheStorage::Permanent);
  cache->store("removed", reply("old"), 60s, HttpCacheStorage::Permanent);
  cache->store("kept", reply("kept"), 60s, HttpCacheStorage::Permanent);
  // Storing a key again as Session takes the permanent entry out of the file, and storing with a
  // zero lifetime leaves nothing to find after the restart.
  cache->store("replaced", reply("new"), 60s, HttpCacheStorage::Session);
  cache->store("removed", reply("none"), 0s, HttpCacheStorage::Permanent);

  cache = restart(cache);
  EXPECT_FALSE(cache->lookup("replaced"));
  EXPECT_FALSE(cache->lookup("removed"));
  EXPECT_TRUE(cache->lookup("kept"));

  cache->clear();
  // After clear, flush deletes the file rather than writing an empty one.
  cache->flush();
  EXPECT_FALSE(fs::exists(file)) << "an empty cache keeps no file";
  cache = restart(cache);
  EXPECT_FALSE(cache->lookup("kept"));
}

TEST_F(HttpResponseCacheTest, DamagedFileIsMovedAsideAndANewOneStarted) {
  // The first 20 bytes of a valid encoding form a file that is cut short.
  const std::string damaged =
      HttpResponseCache::encodeFile({{"k", reply("body"), 0, 60}}).substr(0, 20);
  ASSERT_TRUE(AppPaths::writeFileAtomically(file, damaged));

  auto cache = open();
  EXPECT_FALSE(cache->lookup("k"));
  fs::path aside = file;
  aside += ".corrupt";
  EXPECT_EQ(contents(aside), damaged) << "kept for inspection";

  // With the damaged file moved aside, the next permanent store writes a new file at the original
  // path.
  cache->store("k", reply("fresh"), 60s, HttpCacheStorage::Permanent);
  cache = restart(cache);
  ASSERT_TRUE(cache->lookup("k"));
  EXPECT_EQ(cache->lookup("k")->body, "fresh");
}

TEST_F(HttpResponseCacheTest, FileKeepsBinaryBodiesAndRefusesAnythingButAWholeFile) {
  const std::string binary("\x00\xff{\x80\"", 5);
  const std::vector<HttpCacheRecord> records{
      {"a", reply(binary, {{"Content-Type", "application/json"}, {"X", ""}}), 1'700'000'000'000,
       432000},
      {"b", reply(""), 5, 0.5}};
  const std::string encoded = HttpResponseCache::encodeFile(records);
  // The round trip must keep bodies with NUL and high bytes, empty header values and a fractional
  // lifetime.
  EXPECT_EQ(HttpResponseCache::decodeFile(encoded), records);

  std::string deep;
  for (int i = 0; i < 100000; ++i) deep.push_back('\x81');  // arrays of one, nested
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each case must decode to nothing: input that is empty or cut short, whole files with bytes
  // after them, a changed byte in an empty file's encoding, JSON text, 100000 levels of nesting,
  // and a stated size larger than the input.
  const Case refused[] = {
      {"empty", ""},
      {"cut short", encoded.substr(0, encoded.size() - 1)},
      {"trailing bytes", encoded + "x"},
      {"another version", HttpResponseCache::encodeFile({}).replace(9, 1, "\x02")},
      {"JSON text", R"({"version":1,"entries":[]})"},
      {"deep nesting", deep},
      {"a size beyond the file", std::string("\xbb\x67\x74\x65\x6e\x74\x72\x69\x65", 9)},
  };
  for (const auto& c : refused) EXPECT_FALSE(HttpResponseCache::decodeFile(c.bytes)) << c.what;
}

TEST(HttpClientCache, PermanentEntryOfTheClientSurvivesANewClient) {
  const fs::path file = testing::testDataDirectory() / "client-cache.cbor";
  auto options = [&] {
    CurlHttpClient::Options o;
    o.cacheFile = file;
    return o;
  };
  auto client = std::make_unique<CurlHttpClient>(options());
  client->storeCachedResponse("post-key", reply("{\"n\":1}"), 432000s, HttpCacheStorage::Permanent);
  // Stored without a storage argument, this entry is missing after the client is replaced, so it
  // is not kept in the file.
  client->storeCachedResponse("get-key", reply("{\"n\":2}"), 432000s);
  client.reset();

  client = std::make_unique<CurlHttpClient>(options());
  ASSERT_TRUE(client->cachedResponse("post-key"));
  EXPECT_EQ(client->cachedResponse("post-key")->body, "{\"n\":1}");
  EXPECT_FALSE(client->cachedResponse("get-key"));
}

}  // namespace
}  // namespace mirevo::sys
