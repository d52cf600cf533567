/*
 * Checks the login library's field codec at the byte level. Encoder tests fill a VQLoginTLVInfo,
 * encode a single field with VQLoginTLVEncoder::pushTLV, and compare against hand-laid bytes. Each
 * field is a 2-byte type, a 2-byte length and its value, and texts inside a value come after their
 * own 2-byte length. Other tests cover texts that are not UTF-8, texts past 64 KiB, a whole
 * password-login request from VQLoginService0x2x6, and the set of types VQLoginTLVFactory knows.
 * The rest cover how VQLoginTLVDecoder reads reply messages built with ReplyMessage, including
 * replies it must reject.
 */
#include <gtest/gtest.h>

#include <set>

#include "loginlib/VQLoginTLVDecoder.h"
#include "loginlib/VQLoginTLVEncoder.h"
#include "loginlib/VQLoginTLVFactory.h"
#include "loginlib/VQLoginTLVFields.h"
#include "loginlib/VQLoginServices.h"
#include "tests/loginlib/LoginTestSupport.h"

namespace mirevo {
namespace {

using testing::bytesOf;
using testing::captchaBlock;
using testing::errorBlock;
using testing::joined;
using testing::passwordLoginState;
using testing::ReplyMessage;
using testing::tokenBlock;

// A fresh encoder holds only the one field, so the result is exactly that field's type, length and
// value.
VQLoginBytes encodeField(int16_t type, const VQLoginTLVInfo& info) {
  VQLoginTLVEncoder encoder(info);
  encoder.pushTLV(type);
  return encoder.getData();
}

// name labels a failing case, fill sets only the state the field reads, and expected includes the
// field's type and length.
struct WrittenField {
  const char* name;
  int16_t type;
  std::function<void(VQLoginTLVInfo&)> fill;
  VQLoginBytes expected;
};

// Example lengths: account "ab" and password "xyz" give 2+2+2+3 = 9. An elapsed time of 1500 is
// written as the 4 bytes 0,0,0x05,0xDC, and reply code 255 as one byte, so the length is 5.
TEST(VQLoginTLVFields, EverySentFieldIsWrittenByteForByte) {
  // The empty-text client block has length 26: 2 for dbBufVer, 2 for appID, eight empty texts of 2
  // bytes each, 4 for getSig, and 2 for an empty sdkVersion. In the picture-refresh case the
  // answer "zz" is not written; a one-byte text takes its place.
  const std::vector<WrittenField> cases = {
      {"account and password", 0x2, [](auto& i) { i.account = "ab"; i.password = "xyz"; },
       bytesOf({0, 2, 0, 9, 0, 2, 'a', 'b', 0, 3, 'x', 'y', 'z'})},
      {"captcha picture refresh", 0x12, [](auto& i) { i.encryptKey = "k1"; i.refreshAuthCode = true; i.authCode = "zz"; },
       bytesOf({0, 0x12, 0, 7, 0, 2, 'k', '1', 0, 1, 0x30})},
      {"captcha answer", 0x12, [](auto& i) { i.encryptKey = "k1"; i.authCode = "abcd"; },
       bytesOf({0, 0x12, 0, 0x0A, 0, 2, 'k', '1', 0, 4, 'a', 'b', 'c', 'd'})},
      {"elapsed time and reply code", 0x13, [](auto& i) { i.elapsedTime = 1500; i.replyCode = 255; },
       bytesOf({0, 0x13, 0, 5, 0, 0, 0x05, 0xDC, 0xFF})},
      {"report type", 0x14, [](auto& i) { i.reportType = 3; }, bytesOf({0, 0x14, 0, 1, 3})},
      {"client block with empty texts", 0x8, [](auto& i) { i.dbBufVer = 2; i.appID = 121; i.getSig = 3; },
       bytesOf({0, 8, 0, 26, 0, 2, 0, 0x79, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0})},
      {"client block texts", 0x8,
       [](auto& i) { i.dbBufVer = 2; i.appID = 121; i.clientType = "apple"; i.getSig = 3; i.sdkVersion = "1.1.0"; },
       bytesOf({0, 8, 0, 36, 0, 2, 0, 0x79, 0, 5, 'a', 'p', 'p', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                0, 0, 0, 3, 0, 5, '1', '.', '1', '.', '0'})},
      {"missing pin", 0x10, [](auto&) {}, bytesOf({0, 0x10, 0, 0})},
      {"pin of non-ASCII text", 0x10, [](auto& i) { i.pin = "\xC3\xA9x"; }, bytesOf({0, 0x10, 0, 3, 0xC3, 0xA9, 'x'})},
      {"A2 ticket", 0xa, [](auto& i) { i.tgtA2 = bytesOf({1, 0xFE}); }, bytesOf({0, 0xa, 0, 2, 1, 0xFE})},
      {"token text", 0x11, [](auto& i) { i.token = "tk"; }, bytesOf({0, 0x11, 0, 2, 't', 'k'})},
      {"web address", 0x17, [](auto& i) { i.appToH5Url = "u"; }, bytesOf({0, 0x17, 0, 1, 'u'})},
      {"report account", 0x18, [](auto& i) { i.account = "a"; }, bytesOf({0, 0x18, 0, 1, 'a'})},
      {"phone number", 0x19, [](auto& i) { i.phoneNumber = "138"; }, bytesOf({0, 0x19, 0, 3, '1', '3', '8'})},
      {"message password", 0x1a, [](auto& i) { i.messagePwd = "42"; }, bytesOf({0, 0x1a, 0, 2, '4', '2'})},
      {"WeChat code", 0x1c, [](auto& i) { i.wxCode = "c"; }, bytesOf({0, 0x1c, 0, 1, 'c'})},
      {"QQ token and open id", 0x20, [](auto& i) { i.qqAccessToken = "at"; i.qqOpenID = "o"; },
       bytesOf({0, 0x20, 0, 7, 0, 2, 'a', 't', 0, 1, 'o'})},
      {"a type without a class appends nothing", 0x1f, [](auto&) {}, VQLoginBytes()},
  };
  // Each case starts from a default-constructed info, so every field not set by fill is zero or
  // empty.
  for (const auto& c : cases) {
    VQLoginTLVInfo info;
    c.fill(info);
    EXPECT_EQ(encodeField(c.type, info), c.expected) << c.name;
  }
}

// Each number is written as the hex digits of its bytes in reverse order: guidVersion 1 as 0100,
// and osVer 0x02010800 as 00080102. The GUID's length 32 (0x20) becomes 2000, followed by the GUID
// itself. 4+4+8+4+32 = 52 is the field length.
TEST(VQLoginTLVFields, DeviceBlockWritesByteReversedHexDigitsThenTheGuid) {
  VQLoginTLVInfo info;
  info.guidVersion = 1;
  info.terminalType = 2;
  info.osVer = 0x02010800;
  info.guid = "0123456789ABCDEF0123456789ABCDEF";
  const VQLoginBytes written = encodeField(0x4, info);
  const std::string expected = "0100" "0200" "00080102" "2000" + info.guid;
  ASSERT_EQ(written.size(), 4 + expected.size());
  EXPECT_EQ(written[2], 0);
  EXPECT_EQ(written[3], 52);
  EXPECT_EQ(std::string(written.begin() + 4, written.end()), expected);
  // On their own, appendShort and appendInt add lowercase hex in the value's usual digit order
  // after the prefix. -1 gives eight f's, its 32-bit two's complement.
  EXPECT_EQ(VQLoginTLV0x4::appendShort(0x1a2b, "x"), "x1a2b");
  EXPECT_EQ(VQLoginTLV0x4::appendInt(-1, ""), "ffffffff");
}

// A text that fails the UTF-8 check is written with length 0 and no bytes, and the field length
// shrinks to match. The bad account gives 2+0+2+3 = 7, and the bad GUID leaves 16 zero digits plus
// 0000 as its length, 20 in all.
TEST(VQLoginTLVFields, SentTextsThatAreNotUtf8GoOutEmpty) {
  const std::vector<WrittenField> cases = {
      {"account cut inside a sequence", 0x2, [](auto& i) { i.account = "\xC3"; i.password = "xyz"; },
       bytesOf({0, 2, 0, 7, 0, 0, 0, 3, 'x', 'y', 'z'})},
      {"GUID of a stray byte", 0x4, [](auto& i) { i.guid = "\xFF"; },
       joined({bytesOf({0, 4, 0, 20}), bytesOf("00000000000000000000")})},
      {"area cut inside a sequence", 0x8, [](auto& i) { i.area = "\xE5\x8C"; i.getSig = 3; },
       bytesOf({0, 8, 0, 26, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0})},
      {"overlong captcha key", 0x12, [](auto& i) { i.encryptKey = "\xC0\xAF"; i.authCode = "ab"; },
       bytesOf({0, 0x12, 0, 6, 0, 0, 0, 2, 'a', 'b'})},
      {"token of a continuation byte", 0x11, [](auto& i) { i.token = "\x80"; }, bytesOf({0, 0x11, 0, 0})},
      {"report account of a surrogate", 0x18, [](auto& i) { i.account = "\xED\xA0\x80"; }, bytesOf({0, 0x18, 0, 0})},
      {"QQ token cut inside a sequence", 0x20, [](auto& i) { i.qqAccessToken = "\xE4\xBA"; i.qqOpenID = "o"; },
       bytesOf({0, 0x20, 0, 5, 0, 0, 0, 1, 'o'})},
  };
  for (const auto& c : cases) {
    VQLoginTLVInfo info;
    c.fill(info);
    EXPECT_EQ(encodeField(c.type, info), c.expected) << c.name;
  }
}

// No field comes near 64 KiB, but one that did would still be written
// whole, its length parts keeping their low 16 bits.
TEST(VQLoginTLVFields, TextsPastSixtyFourKibibytesAreWrittenWhole) {
  const std::string text(70000, 'g');  // 70000 = 0x11170
  const VQLoginBytes textBytes = bytesOf(text);
  // The whole text is written, but each length keeps only its low 16 bits. The account field's
  // 70007 = 0x11177 is written as 0x1177. The device block's 20+70000 = 0x11184 becomes 0x1184,
  // with GUID length digits 7011. The client block's 26+70000 = 0x1118A becomes 0x118A.
  const std::vector<WrittenField> cases = {
      {"account and password", 0x2, [&](auto& i) { i.account = text; i.password = "xyz"; },
       joined({bytesOf({0, 2, 0x11, 0x77, 0x11, 0x70}), textBytes, bytesOf({0, 3, 'x', 'y', 'z'})})},
      {"device block", 0x4, [&](auto& i) { i.guid = text; },
       joined({bytesOf({0, 4, 0x11, 0x84}), bytesOf("0000000000000000" "7011"), textBytes})},
      {"client block", 0x8, [&](auto& i) { i.uuid = text; },
       joined({bytesOf({0, 8, 0x11, 0x8A, 0, 0, 0, 0}), VQLoginBytes(14), bytesOf({0x11, 0x70}), textBytes,
               bytesOf({0, 0, 0, 0, 0, 0})})},
      {"report account", 0x18, [&](auto& i) { i.account = text; }, joined({bytesOf({0, 0x18, 0x11, 0x70}), textBytes})},
  };
  for (const auto& c : cases) {
    VQLoginTLVInfo info;
    c.fill(info);
    EXPECT_EQ(encodeField(c.type, info), c.expected) << c.name;
  }
}

// The header matches ReplyMessage's 31-byte layout with seq 0x01020304 and status byte 0. The
// fields follow in the order 0x2, 0x4, 0x8, the order the end-to-end captcha test reads from a
// plain login.
TEST(VQLoginTLVEncoder, APasswordLoginIsWrittenByteForByte) {
  const VQLoginTLVInfo info = passwordLoginState();
  // The expected bytes are plain, so requestData yields the message with no ciphering applied.
  VQLoginService0x2x6 command(std::make_shared<VQLoginSharedTLVInfo>(info), 2, 6, 38);
  const VQLoginBytes expected = joined({
      // header: length 241, seq, commands 2/6, application 121, version 0x0111
      bytesOf({0, 0xF1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 2, 0, 6, 0, 0x79, 1, 0x11, 0}),
      bytesOf({0, 2, 0, 0x2A, 0, 0x11}), bytesOf(info.account), bytesOf({0, 0x15}), bytesOf(info.password),
      bytesOf({0, 4, 0, 0x34}), bytesOf("0100" "0200" "00080102" "2000"), bytesOf(info.guid),
      bytesOf({0, 8, 0, 0x68, 0, 2, 0, 0x79}), bytesOf({0, 5}), bytesOf("apple"), bytesOf({0, 3}), bytesOf("8.1"),
      bytesOf({0, 5}), bytesOf("1.0.0"), bytesOf({0, 8}), bytesOf("640*1136"), bytesOf({0, 6}), bytesOf("Mirevo"),
      bytesOf({0, 4}), bytesOf("WIFI"), bytesOf({0, 6}), bytesOf("北京"), bytesOf({0, 0x24}), bytesOf(info.uuid),
      bytesOf({0, 0, 0, 3}), bytesOf({0, 5}), bytesOf("1.1.0"),
  });
  // 241 = 31 header + 46 for 0x2 (4 + 2+17 + 2+21) + 56 for 0x4 (4 + 52) + 108 for 0x8 (4 + 104),
  // where 北京 counts as its 6 UTF-8 bytes.
  EXPECT_EQ(command.requestData(info), expected);
}

TEST(VQLoginTLVFactory, KnowsExactlyTheTwentyFourFieldTypes) {
  const std::set<int> known = {0x2, 0x3, 0x4, 0x8, 0xa, 0xe, 0xf, 0x10, 0x11, 0x12, 0x13, 0x14,
                               0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x20, 0x21};
  // Probing from -2 to 0x40 covers negatives, zero and gaps around the known types. Only the
  // listed 24 may yield a field, and each field's type must equal the one requested.
  for (int type = -2; type <= 0x40; ++type) {
    auto field = VQLoginTLVFactory::tlvWithType(static_cast<int16_t>(type));
    EXPECT_EQ(field != nullptr, known.count(type) == 1) << type;
    if (field) {
      EXPECT_EQ(field->type, type);
    }
  }
  // The type string is lowercase hex with no zero padding.
  EXPECT_EQ(VQLoginTLVFactory::tlvWithType(0x1d)->getTLVTypeString(), "0x1d");
  EXPECT_EQ(VQLoginTLVFactory::tlvWithType(0x2)->getTLVTypeString(), "0x2");
}

// Lays out a value for field 0x21: a length-prefixed text followed by one type byte, so ("ok", 2)
// is 5 bytes.
VQLoginBytes typedValue(std::string_view value, int8_t ntype) {
  VQLoginByteBuffer b;
  b.pushInt16(static_cast<int16_t>(value.size()));
  b.pushString(value);
  b.pushByte(static_cast<uint8_t>(ntype));
  return b.getBuffer();
}

// An empty optional means the decoder rejected the reply as a whole.
std::optional<VQLoginResponseInfo> decode(const VQLoginBytes& bytes) { return VQLoginTLVDecoder(bytes).getResponseInfo(); }

// With no fields, only the header's status and seq are filled in, and every text stays empty.
TEST(VQLoginTLVDecoder, AHeaderAloneGivesStatusAndSequenceOnly) {
  const auto info = decode(ReplyMessage(6, 0x11223344).bytes());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->status, 6);
  EXPECT_EQ(info->seq, 0x11223344);
  EXPECT_TRUE(info->errorMessage.empty());
  EXPECT_TRUE(info->pin.empty());
}

TEST(VQLoginTLVDecoder, ReadsEveryAcceptedFieldIntoTheRecord) {
  VQLoginByteBuffer intervals;
  // Field 0xe holds two 4-byte numbers: the refresh interval first, then the expired interval.
  intervals.pushInt32(3600);
  intervals.pushInt32(86400);
  const auto info = decode(ReplyMessage(0)
                               .field(0x3, errorBlock(1, 77, "int", "用户"))
                               .field(0xa, bytesOf({0xA2, 0x00, 0xFF}))
                               .field(0xe, intervals.getBuffer())
                               .field(0xf, captchaBlock("k9", bytesOf({0x89, 0x50, 0xFF})))
                               .field(0x10, "pin-1")
                               .field(0x11, bytesOf({0x01, 0x80}))
                               .field(0x15, bytesOf({0, 0, 0, 30}))
                               .field(0x17, "https://h5")
                               .field(0x1b, bytesOf({0, 0, 0, 120}))
                               .field(0x1d, tokenBlock("acc", 7200, "ref", "oid", "sc", 4))
                               .field(0x1e, "https://welcome")
                               .bytes());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->errorVersion, 1);
  EXPECT_EQ(info->errorCode, 77);
  EXPECT_EQ(info->errorMessage, "用户");
  EXPECT_EQ(info->tgtA2, bytesOf({0xA2, 0x00, 0xFF}));
  EXPECT_EQ(info->refreshInterval, 3600);
  EXPECT_EQ(info->expiredInterval, 86400);
  EXPECT_EQ(info->encryptKey, "k9");
  EXPECT_EQ(info->picData, bytesOf({0x89, 0x50, 0xFF}));
  EXPECT_EQ(info->pin, "pin-1");
  EXPECT_EQ(info->token, bytesOf({0x01, 0x80}));
  EXPECT_EQ(info->limitTime, 30);
  EXPECT_EQ(info->appToH5Url, "https://h5");
  EXPECT_EQ(info->messagePwdExpireTime, 120);
  EXPECT_EQ(info->accessToken, "acc");
  EXPECT_EQ(info->expireTime, 7200);
  EXPECT_EQ(info->refreshToken, "ref");
  EXPECT_EQ(info->openID, "oid");
  EXPECT_EQ(info->scope, "sc");
  EXPECT_EQ(info->unionType, 4);
  EXPECT_EQ(info->welcomeUrl, "https://welcome");
}

// Both 0x21 and 0x1d carry a type byte into unionType, and whichever comes later in the message
// wins. userInfo comes only from 0x21.
TEST(VQLoginTLVDecoder, TheLaterOfTheTwoTypedFieldsSetsTheUnionType) {
  const VQLoginBytes token = tokenBlock("acc", 7200, "ref", "oid", "sc", 4);
  const auto typedFirst = decode(ReplyMessage().field(0x21, typedValue("{}", 9)).field(0x1d, token).bytes());
  ASSERT_TRUE(typedFirst);
  EXPECT_EQ(typedFirst->unionType, 4);
  EXPECT_EQ(typedFirst->userInfo, "{}");
  const auto tokenFirst = decode(ReplyMessage().field(0x1d, token).field(0x21, typedValue("{}", 9)).bytes());
  ASSERT_TRUE(tokenFirst);
  EXPECT_EQ(tokenFirst->unionType, 9);
}

TEST(VQLoginTLVDecoder, AdvancesByTheLayoutNotByTheLengthField) {
  // A 0xe field whose length field says 20 still takes 4 + 8 bytes; the pin follows at once.
  VQLoginBytes interval = bytesOf({0, 0xe, 0, 20, 0, 0, 0, 1, 0, 0, 0, 2});
  // raw is needed because field() would write the true length, 8, instead of 20.
  auto info = decode(ReplyMessage().raw(interval).field(0x10, "p").bytes());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->refreshInterval, 1);
  EXPECT_EQ(info->pin, "p");

  // 0x3 with inner lengths 3 and 6 takes 4 + 17 bytes; 0x21 with a 2-byte value takes 4 + 5.
  info = decode(ReplyMessage().field(0x3, errorBlock(1, 77, "abc", "sixsix")).field(0x21, typedValue("ok", 2)).field(0x10, "q").bytes());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->errorMessage, "sixsix");
  EXPECT_EQ(info->userInfo, "ok");
  EXPECT_EQ(info->unionType, 2);
  EXPECT_EQ(info->pin, "q");
}

// Each case must make decoding fail as a whole rather than return a partial record.
TEST(VQLoginTLVDecoder, RejectsRepliesItCannotReadSafely) {
  struct Case {
    const char* name;
    VQLoginBytes bytes;
  };
  // A bare header is 31 bytes, so the first case keeps 30 of them.
  const VQLoginBytes header = ReplyMessage().bytes();
  auto with = [&](const VQLoginBytes& tail) {
    VQLoginBytes b = header;
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  };
  // Lengths are signed 16-bit values: 0xFFFE is -2, and the inner 0x80,0x00 after version and code
  // is negative. Type -3 is refused as well. 0x2 is refused because the factory knows it but only
  // requests carry it, and 0x99 is refused even after a good field.
  const std::vector<Case> cases = {
      {"cut inside the header", VQLoginBytes(header.begin(), header.begin() + 30)},
      {"empty", {}},
      {"unknown type after a pin", ReplyMessage().field(0x10, "p").field(0x99, "x").bytes()},
      {"a type only requests carry", ReplyMessage().field(0x2, bytesOf({0, 0, 0, 0})).bytes()},
      {"negative type", ReplyMessage().field(-3, "x").bytes()},
      {"a lone type byte", with(bytesOf({0}))},
      {"type without length", with(bytesOf({0, 0x10, 0}))},
      {"text longer than the data", with(bytesOf({0, 0x10, 0, 9, 'a'}))},
      {"negative text length", with(bytesOf({0, 0x10, 0xFF, 0xFE, 'a'}))},
      {"negative inner length", ReplyMessage().field(0x3, bytesOf({0, 1, 0, 1, 0x80, 0x00})).bytes()},
      {"inner length past the end", ReplyMessage().field(0xf, bytesOf({0, 40, 'k'})).bytes()},
      {"interval cut short", with(bytesOf({0, 0xe, 0, 8, 0, 0, 0, 1}))},
      {"token block missing its type byte", with(bytesOf({0, 0x21, 0, 2, 0, 0}))},
  };
  // Each message names its case if that case decodes successfully.
  for (const auto& c : cases) EXPECT_FALSE(decode(c.bytes)) << c.name;
}

TEST(VQLoginTLVDecoder, MalformedUtf8GivesNoTextButKeepsReading) {
  // The pin's bytes are not valid UTF-8, so the pin comes out empty, but the length still moves
  // the reader on to the 0x17 field.
  const auto info = decode(ReplyMessage().field(0x10, bytesOf({0xC3, 0x28})).field(0x17, "next").bytes());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->pin, "");
  EXPECT_EQ(info->appToH5Url, "next");
}

}  // namespace
}  // namespace mirevo
