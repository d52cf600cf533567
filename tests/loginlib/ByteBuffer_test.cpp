/*
 * Checks the login byte buffer and the TLV header built on it. Integers go in big-endian. Reads at
 * an offset return nullopt rather than run past the end. Texts are appended only when they are
 * well-formed UTF-8, and replacements touch only bytes already present. The writer and header
 * tests show how a request frame is built: the fields first, then the length and command words
 * patched in at fixed offsets.
 */
#include <gtest/gtest.h>

#include "loginlib/VQLoginByteBuffer.h"
#include "loginlib/VQLoginTLVHeader.h"
#include "tests/loginlib/LoginTestSupport.h"

namespace mirevo {
namespace {

using testing::bytesOf;

TEST(VQLoginByteBuffer, PushesIntegersBigEndian) {
  VQLoginByteBuffer buffer;
  buffer.pushInt16(0x1234);
  buffer.pushInt32(1);
  buffer.pushInt64(0x0102030405060708);
  buffer.pushByte(0xFF);
  EXPECT_EQ(buffer.getBuffer(), bytesOf({0x12, 0x34, 0, 0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF}));
  // The int16 and int32 take six bytes, so the int64 starts at offset 6.
  EXPECT_EQ(buffer.popInt64(6), 0x0102030405060708);
}

TEST(VQLoginByteBuffer, ReadsSignedValuesAndNeverPastTheEnd) {
  const VQLoginByteBuffer buffer(bytesOf({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}));
  // Reads are signed: FF FE as a 16-bit value is -2, and bytes 2 to 5, all FF, give -1. A single
  // byte comes back unsigned.
  EXPECT_EQ(buffer.popInt16AtLoc(0), -2);
  EXPECT_EQ(buffer.popInt32AtLoc(2), -1);
  EXPECT_EQ(buffer.popByteAtLoc(0), 255);
  EXPECT_EQ(buffer.popInt32AtLoc(3), std::nullopt);
  EXPECT_EQ(buffer.popInt64(0), std::nullopt);
  EXPECT_EQ(buffer.popByteAtLoc(6), std::nullopt);
  // At the very end there is no byte but there is an empty run of data; one past the end is
  // refused.
  EXPECT_EQ(buffer.popDataAtLoc(6), VQLoginBytes());
  EXPECT_EQ(buffer.popDataAtLoc(7), std::nullopt);
  EXPECT_EQ(buffer.popDataAtLoc(4, 3), std::nullopt);
  // An offset near SIZE_MAX is refused even though offset plus length wraps around.
  EXPECT_EQ(buffer.popDataAtLoc(SIZE_MAX, 2), std::nullopt);
}

TEST(VQLoginByteBuffer, WritesTextsAsUtf8AndRejectsMalformedOnes) {
  VQLoginByteBuffer buffer;
  buffer.pushString("");
  EXPECT_EQ(buffer.getLength(), 0u);
  buffer.pushString("\xC3\xA9");
  EXPECT_EQ(buffer.getBuffer(), bytesOf({0xC3, 0xA9}));
  buffer.pushString("\xC3");  // cut-off sequence: appended as nothing
  buffer.pushString("\xED\xA0\x80");  // a surrogate
  EXPECT_EQ(buffer.getLength(), 2u);
  EXPECT_EQ(buffer.popStringAtLoc(0), "\xC3\xA9");
  // Byte 1 alone is a continuation byte with no lead, and three bytes from 0 run past the two-byte
  // end.
  EXPECT_EQ(buffer.popStringAtLoc(1, 1), std::nullopt);
  EXPECT_EQ(buffer.popStringAtLoc(0, 3), std::nullopt);
}

// A writer is given the size of what it will write; given too little it
// grows the buffer, given too much it hands the rest back.
TEST(VQLoginByteWriter, KeepsExactlyWhatItWroteWhateverTheSizeGiven) {
  // The writes total 17 bytes (2 + 8 + 2 + 4 + 1), so the first three sizes are too small and 40
  // is too large.
  for (const size_t room : {0u, 3u, 15u, 40u}) {
    VQLoginByteBuffer buffer(bytesOf({0xAA}));
    {
      VQLoginByteWriter out(buffer, room);
      out.pushInt16(0x1234);
      out.pushInt64(0x0102030405060708);
      out.pushData(std::string_view("ab"));
      out.pushInt32(-2);
      out.pushByte(0xFF);
    }
    // This is checked only once the writer's block has closed. The 0xAA in front shows earlier
    // data is kept, and -2 ends up as FF FF FF FE.
    EXPECT_EQ(buffer.getBuffer(), bytesOf({0xAA, 0x12, 0x34, 1, 2, 3, 4, 5, 6, 7, 8, 'a', 'b', 0xFF, 0xFF, 0xFF, 0xFE, 0xFF}))
        << room;
  }
}

TEST(VQLoginByteBuffer, ReplacesInPlaceOnlyWithinTheData) {
  VQLoginByteBuffer buffer(bytesOf({0, 0, 0, 0, 0}));
  // Bytes 1 and 2 take 01 02, then the int32 at 1 overwrites bytes 1 to 4 with FF.
  EXPECT_TRUE(buffer.replaceWithInt16(0x0102, 1));
  EXPECT_TRUE(buffer.replaceWithInt32(-1, 1));
  // Offset 2 would need bytes 2 to 5 of a five-byte buffer; a refused replacement writes nothing.
  EXPECT_FALSE(buffer.replaceWithInt32(7, 2));
  EXPECT_FALSE(buffer.replaceWithInt16(7, 4));
  EXPECT_EQ(buffer.getBuffer(), bytesOf({0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(VQLoginTLVHeader, RequestHeaderIsPatchedAfterTheFields) {
  VQLoginTLVInfo info;
  info.seq = 0x01020304;
  info.appID = 121;
  info.headerVersion = 273;
  VQLoginTLVHeader header;
  header.fillHeaderWithTLVInfo(info);
  VQLoginByteBuffer buffer;
  header.encodeWithBuffer(buffer);
  ASSERT_EQ(buffer.getLength(), 31u);
  for (int i = 0; i < 10; ++i) buffer.pushByte(0xAA);
  // The length is patched after the body so it counts both: 31 + 10 = 41, the 0x00 0x29 expected
  // at the front.
  buffer.replaceWithInt16(static_cast<int16_t>(buffer.getLength()), VQLoginTLVHeader::kLenOffset);
  buffer.replaceWithInt16(2, VQLoginTLVHeader::kMainCmdOffset);
  buffer.replaceWithInt16(6, VQLoginTLVHeader::kSubCmdOffset);
  const VQLoginBytes head(buffer.getBuffer().begin(), buffer.getBuffer().begin() + 31);
  EXPECT_EQ(head, bytesOf({0x00, 0x29, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0, 0x00, 0x02, 0x00,
                         0x06, 0x00, 0x79, 0x01, 0x11, 0x00}));
}

TEST(VQLoginTLVHeader, ReadsAReplyHeaderWhateverItsLengthFieldSays) {
  VQLoginByteBuffer buffer(bytesOf({0x7F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xCA, 0xFE, 0xBA, 0xBE, 0, 0, 0, 0,
                                  0, 2, 0, 6, 0, 0x79, 1, 0x11, 0x06}));
  VQLoginTLVHeader header;
  // The length field claims 0x7FFF bytes in a 31-byte buffer and decoding still succeeds; the last
  // byte becomes the status.
  ASSERT_EQ(header.decodeFromBuffer(buffer, 0), 0);
  EXPECT_EQ(header.status, 6);
  EXPECT_EQ(header.seq, static_cast<int32_t>(0xCAFEBABE));
  EXPECT_EQ(header.len, 0x7FFF);

  // Four bytes are fewer than the 31 a header needs.
  VQLoginByteBuffer shortBuffer(bytesOf({0, 0x1F, 0, 0}));
  EXPECT_EQ(header.decodeFromBuffer(shortBuffer, 0), kVQLoginTLVUnreadable);
}

}  // namespace
}  // namespace mirevo
