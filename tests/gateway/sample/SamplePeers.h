#pragma once

#include "tests/gateway/GeocoderServer.h"
#include "tests/gateway/LoginServer.h"
#include "tests/gateway/LoopbackServer.h"
#include "tests/gateway/MainGatewayServer.h"
#include "tests/gateway/PictureServer.h"
#include "tests/gateway/ProductGatewayServer.h"
#include "tests/gateway/PushServer.h"
#include "tests/gateway/StatsCollectorServer.h"
#include "tests/gateway/WebCashierServer.h"
#include "tests/gateway/sample/SampleWorld.h"

namespace mirevo::testing {

// Every loopback peer, serving one sample world: what `make run` starts and
// what the road tests walk against. Tests may still script any peer.
class SamplePeers {
 public:
  // What the peers keep of the requests they receive: every one, for tests
  // to read, or only the latest, for `make run`, whose peers serve for hours.
  enum class Records { Every, Recent };
  // How many of its latest requests each peer keeps with Records::Recent.
  static constexpr size_t kRecentRecords = 200;

  explicit SamplePeers(Records records = Records::Every);
  ~SamplePeers();
  SamplePeers(const SamplePeers&) = delete;
  SamplePeers& operator=(const SamplePeers&) = delete;

  // Every peer's settings, in the order `make run` prints them.
  Fields settings() const;
  // What the application runs with against these peers, as `make run`
  // starts it: every peer's settings, the device's first place and zone, and
  // the test accounts of the order and takeaway requests left unset.
  Fields applicationSettings() const;
  // Points this process's client at every peer.
  void useAll() const { useSettings(settings()); }

  SampleWorld world;
  ProductGatewayServer productGateway;
  MainGatewayServer mainGateway;
  LoginServer login;
  StatsCollectorServer collector;
  PushServer push;
  GeocoderServer geocoder;
  PictureServer pictures;
  WebCashierServer cashier;

 private:
  void keepRecentRecords();
};

// Installs the sample world's services on the peers; each part of the world
// (accounts, address book, stores, cart, orders, …) adds its line here.
void installSampleServices(SamplePeers& peers);

}  // namespace mirevo::testing
