#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/sys/Json.h"
#include "tests/gateway/MainGatewayServer.h"
#include "tests/gateway/ProductGatewayServer.h"
#include "tests/gateway/sample/SampleWorld.h"

namespace mirevo::testing {

// The body of "order/submitOrder" as the supermarket checkout sends it for
// a settlement's token, paid on delivery.
inline Json supermarketOrderBody(const std::string& addressId, const Json& unique, const std::string& cartUuid,
                                 const std::string& discountCode = "") {
  Json body{{"addressId", addressId},
            {"produceStationNo", sample::kSupermarketStoreId},
            {"deliveryType", 1},
            {"orderPayType", 1},
            {"unique", unique},
            {"signatureKey", cartUuid},
            {"orderAgingType", 1},
            {"orderInvoiceOpenMark", 0}};
  if (!discountCode.empty()) body["discountCode"] = discountCode;
  return body;
}

// The whole reply of a product-gateway operation for the sample account
// (null when no handler answers it).
inline Json accountReply(const ProductGatewayServer& gateway, const std::string& operation, Json body,
                         const std::string& method = "POST", Fields fields = {}) {
  GatewayCall call;
  call.raw.method = method;
  call.body = std::move(body);
  call.fields = std::move(fields);
  call.fields.emplace_back("mrvPin", sample::kAccountPin);
  const auto reply = gateway.answerInternally(operation, call);
  EXPECT_TRUE(reply) << operation;
  return reply ? Json::parse(reply->body) : Json();
}

// The lower-case MD5 of the maker account's payment password, as the older
// order confirmation sends it with an order that assets pay part of.
inline constexpr const char* kPaymentPasswordMd5 = "e10adc3949ba59abbe56e057f20f883e";

// The whole reply of an operation of the older order confirmation for the
// maker account, its pin beside the body or inside it, as each page puts it.
inline Json confirmationReply(const MainGatewayServer& gateway, const std::string& operation, Json body,
                              bool pinInBody = false) {
  MainGatewayCall call;
  call.operation = operation;
  if (pinInBody) {
    body["pin"] = sample::kMakerPin;
  } else {
    call.fields = {{"pin", sample::kMakerPin}};
  }
  call.body = std::move(body);
  const auto reply = gateway.answerInternally(operation, call);
  return reply ? Json::parse(reply->body) : Json();
}

// The coupon `id` of the confirmation's coupon lists (a reply's "result"),
// with "listedIn" naming the list that holds it ("couponList" or
// "notCanUsedCouponList"); an empty object when neither does.
inline Json listedCoupon(const Json& lists, const std::string& id) {
  for (const char* list : {"couponList", "notCanUsedCouponList"}) {
    for (auto entry : lists.value(list, Json::array())) {
      if (entry.value("id", "") != id) continue;
      entry["listedIn"] = list;
      return entry;
    }
  }
  return Json::object();
}

// The gift card `id` of a card list (a reply's "result"); an empty object
// when it is not listed.
inline Json listedCard(const Json& cards, const std::string& id) {
  for (const auto& entry : cards.value("giftCards", Json::array())) {
    if (entry.value("id", "") == id) return entry;
  }
  return Json::object();
}

// The gift card `id` as the maker account's confirmation keeps it in the
// world, offered by the card list or not; an empty object when it has none.
inline Json storedCard(Json& world, const std::string& id) {
  for (const auto& entry : world["orderConfirmation"][sample::kMakerPin]["giftCards"]) {
    if (entry.value("id", "") == id) return entry;
  }
  return Json::object();
}

}  // namespace mirevo::testing
