#pragma once

#include <optional>
#include <string>

#include "platform/sys/Json.h"

namespace mirevo::testing {

class SamplePeers;

namespace sample {
// The maker account's payment password, asked for whenever assets pay part
// of an order under confirmation.
inline constexpr const char* kPaymentPassword = "123456";
// The refusal of an order whose payment password is wrong.
inline constexpr const char* kWrongPasswordMessage = "支付密码错误";
}  // namespace sample

// The main gateway's order confirmation on the sample world, one state per
// pin of the maker account (under "orderConfirmation"): two sellers with
// one-hour and ordinary goods of the catalogue (one promoted, its promotion
// counted into "orderPromotionDiscount"), online payment and cash on delivery, the
// one-hour option, two usable Kiro券 beside an unusable one, two Tavi券 of
// 满99 limited to the supermarket's goods (which come to 84.60, so neither
// fits: a coupon with a threshold fits when the goods it covers reach it,
// one without by its flag, and one that does not fit is listed unusable
// and refused), four Korvo卡 (the server works out what each takes off),
// 200 usable beans worth 2.00 and a payment password. Coupons and cards are
// dated from the world's day (the servers' clock), with one expired coupon
// (listed as unusable) and one expired card, which are refused, as are a
// spent coupon and a card with nothing left; the card list offers only the
// cards an order can use, and any still applied. Every change recomputes
// "orderPrice"; a second coupon is refused; each operation checks where its
// caller puts "pin" (the request body or a field beside it); an order
// using assets needs "userPayPWD", the MD5 of the password.
// A placed order goes, to the address it was confirmed for, into the order
// book of the account the maker account is bound to, where the orders tab
// lists it; paid online, it awaits its payment there, with a step "已付款"
// ahead, or stands at that step when its assets paid it in full. It uses
// up what it was given (the coupon is spent and gone, each card's balance
// falls by what it paid, the beans are spent), noted beside the
// confirmation so that a kept world remembers it.
void installOrderConfirmationService(SamplePeers& peers);

// The confirmation state of a pin as a new session finds it.
Json sampleOrderConfirmation();

namespace sample {
// Whether a coupon fits an order: one with a threshold ("满99") when the
// goods it covers, after their promotions, reach it; one without by the
// flag it was issued with.
bool couponFits(std::optional<double> threshold, double coveredGoods, bool issuedUsable);

// Gives back, once, what a confirmed order of the order book `bookPin`
// used up, when it is cancelled: its coupon, its cards' payments and its
// beans. Any other order gives nothing. Called under the world's lock.
void giveBackWhatAnOrderUsed(Json& world, const std::string& bookPin, const std::string& orderId);
}  // namespace sample

}  // namespace mirevo::testing
