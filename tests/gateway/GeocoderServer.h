#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "tests/gateway/LoopbackServer.h"
#include "tests/gateway/ReplyHolds.h"

namespace mirevo::testing {

// The loopback reverse geocoder ("/ws/geocoder/v1/"): it checks "get_poi=0"
// and its key, and answers for the sample places (GCJ-02): 国贸大厦 with a
// landmark, SOHO现代城 with only a recommended address, 中关村广场 without
// a district; anywhere else status 1. Tests script other answers.
class GeocoderServer {
 public:
  static constexpr const char* kPath = "/ws/geocoder/v1/";
  static constexpr const char* kSampleKey = "LOOPB-ACKGE-OCODE-RKEY0-12345-ABCDE";

  enum class Script { Normal, NumericStatus, NotJson, Delay, Drop, NoAddress };

  GeocoderServer();
  ~GeocoderServer();
  GeocoderServer(const GeocoderServer&) = delete;
  GeocoderServer& operator=(const GeocoderServer&) = delete;

  // GEOCODER_URL and GEOCODER_KEY.
  Fields settings() const;
  void useAsGeocoder() const { useSettings(settings()); }

  // Later answers: as the sample has them, with "status" as the number 0,
  // a body that is no JSON, held for `delay`, cut off mid-body, or "status"
  // "0" with an empty address (a place the service cannot name).
  void script(Script how, std::chrono::milliseconds delay = std::chrono::milliseconds(0));

  // Keeps each later answer (made when its request arrives) on the wire
  // until `release()`; `waitingReplies` counts those held now.
  void hold() { holds_.hold(kPath); }
  void release() { holds_.release(kPath); }
  size_t waitingReplies() const { return holds_.waiting(kPath); }

  std::vector<RecordedRequest> requests() const { return server_.requests(kPath); }
  bool waitForRequests(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(30)) const {
    return server_.waitForRequests(count, timeout);
  }
  // Keeps only the latest `bound` records, for a server that runs long.
  void keepRecentRecords(size_t bound) { server_.setRecordBound(bound); }

  // The sample answer for a "location" text ("lat,lng").
  static std::string answerFor(const std::string& location, bool numericStatus);

  void stop() {
    holds_.releaseAll();
    server_.stop();
  }

 private:
  Reply serve(const RecordedRequest& request) const;

  LoopbackServer server_;
  mutable ReplyHolds holds_;
  mutable std::mutex mutex_;
  Script script_ = Script::Normal;
  std::chrono::milliseconds delay_{0};
};

}  // namespace mirevo::testing
