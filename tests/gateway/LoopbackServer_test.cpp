// What a loopback peer costs and how many it serves at once: threads only as
// connections come, and a screen's burst of connections served together.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/gateway/LoopbackServer.h"

namespace mirevo::testing {
namespace {

using namespace std::chrono_literals;

size_t threadsOfThisProcess() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

// A socket connected to `port`, or -1 when nothing takes the connection.
int connectedSocket(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  ::close(fd);
  return -1;
}

// One GET on a connection of its own, as a client that closes it after the
// reply; the whole answer as received, empty when the peer could not be reached.
std::string fetchOnANewConnection(int port, const std::string& path) {
  const int fd = connectedSocket(port);
  if (fd < 0) return "";
  std::string answer;
  const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return answer;
}

TEST(LoopbackServer, APeerStartsAThreadForAConnectionOnlyWhenOneComes) {
  // The thread sanitizer's runtime starts a thread of its own beside the
  // first one the process starts: let it do so before counting.
  std::thread([] {}).join();
  const size_t before = threadsOfThisProcess();
  LoopbackServer server;
  server.reply("/ping", Reply::text("pong"));
  EXPECT_LE(threadsOfThisProcess(), before + 1) << "a peer nobody talks to waits on its listener alone";

  EXPECT_NE(fetchOnANewConnection(server.port(), "/ping").find("pong"), std::string::npos);
  EXPECT_LE(threadsOfThisProcess(), before + 2) << "one connection takes one worker";
}

// However soon after its start a peer stops (its accept loop may not have
// begun yet), the stop ends, and a connection the peer holds sees its end.
TEST(LoopbackServer, AStoppedPeerEndsAndHangsUpHoweverSoonItStops) {
  for (const bool idleConnectionOpen : {false, true}) {
    SCOPED_TRACE(idleConnectionOpen ? "with an idle connection open" : "stopped at once");
    for (int round = 0; round < 50; ++round) {
      int idle = -1;
      {
        LoopbackServer server;
        if (idleConnectionOpen) idle = connectedSocket(server.port());
      }
      if (!idleConnectionOpen) continue;
      ASSERT_GE(idle, 0) << "round " << round;
      pollfd end{idle, POLLIN, 0};
      EXPECT_EQ(::poll(&end, 1, 30'000), 1) << "round " << round << ": the connection was left open";
      char byte;
      EXPECT_LE(::recv(idle, &byte, 1, 0), 0) << "round " << round;
      ::close(idle);
    }
  }
}

TEST(LoopbackServer, ABurstOfConnectionsIsServedAtOnce) {
  // Each reply waits until every request of the burst has arrived: only a
  // peer that serves them all at once answers "together".
  constexpr size_t kBurst = 16;
  std::mutex mutex;
  std::condition_variable arrived;
  size_t count = 0;
  LoopbackServer server;
  server.handle("/picture", [&](const RecordedRequest&) {
    std::unique_lock lock(mutex);
    ++count;
    arrived.notify_all();
    const bool together = arrived.wait_for(lock, 20s, [&] { return count == kBurst; });
    return Reply::text(together ? "together" : "alone");
  });

  std::vector<std::string> answers(kBurst);
  std::vector<std::thread> clients;
  for (size_t i = 0; i < kBurst; ++i) {
    clients.emplace_back([&, i] { answers[i] = fetchOnANewConnection(server.port(), "/picture"); });
  }
  for (auto& client : clients) client.join();
  for (size_t i = 0; i < kBurst; ++i) {
    EXPECT_NE(answers[i].find("together"), std::string::npos) << "connection " << i << ": " << answers[i];
  }
}

}  // namespace
}  // namespace mirevo::testing
