/*
 * Tests which peer addresses may use plain HTTP: only loopback hosts may, while HTTPS passes for
 * any host in these cases. plainHttpRefusal returns a reason when it refuses an address.
 * refusedInEnvironment applies the same check to an environ-style list, returning one text per
 * refused entry and logging each at Error level.
 */
#include "platform/sys/PeerAddresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/Log.h"

namespace mirevo::sys {
namespace {

TEST(PeerAddresses, PlainHttpOnlyToThisMachine) {
  struct Case {
    const char* address;
    bool refused;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/client?functionId=", false},
      {"http://localhost:1/", false},
      {"HTTP://LocalHost/", false},
      {"http://[::1]:9000/log.gif", false},
      {"https://gw.mirevo.com/client?functionId=", false},
      {"https://192.168.1.100/", false},
      {"http://192.168.1.100:8080", true},
      {"http://gw.mirevo.com/", true},
      {"http://127.0.0.1.example.com/", true},
      {"http://localhost@evil.example/", true},
      {"http://127.0.0.2/", true},
      {"http://", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PeerAddresses::plainHttpRefusal(c.address).has_value(), c.refused) << c.address;
  }
}

TEST(PeerAddresses, EnvironmentPeersAreCheckedAndEachRefusalLoggedOnce) {
  std::vector<std::string> lines;
  // Collects only Error lines, to count the refusals that were logged.
  Log::setSinkForTesting([&](Log::Level level, const std::string& line) {
    if (level == Log::Level::Error) lines.push_back(line);
  });
  std::string entries[] = {
      "MIREVO_PRODUCT_GATEWAY_URL=http://127.0.0.1:4000/client?functionId=",
      "MIREVO_PUSH_SERVICE_URL=http://push.example.com",
      "MIREVO_CA_FILE=/tmp/ca.pem",
      "OTHER_URL=http://elsewhere.example.com",
      "MIREVO_STATISTICS_COLLECTOR_URL=http://10.0.0.5:80",
  };
  // A null-terminated array of pointers into entries, laid out like environ; entries must outlive
  // the call.
  std::vector<char*> environment;
  for (auto& entry : entries) environment.push_back(entry.data());
  environment.push_back(nullptr);

  const auto refused = PeerAddresses::refusedInEnvironment(environment.data());
  ASSERT_EQ(refused.size(), 2u);
  // Each refusal starts with the name without MIREVO_, then = and the value, then a colon before
  // the reason; rfind at 0 checks that prefix.
  EXPECT_EQ(refused[0].rfind("PUSH_SERVICE_URL = http://push.example.com: ", 0), 0u) << refused[0];
  EXPECT_EQ(refused[1].rfind("STATISTICS_COLLECTOR_URL = http://10.0.0.5:80: ", 0), 0u) << refused[1];
  // One Error line was logged per refusal.
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace mirevo::sys
