/*
 * Copies a client's request state into the fixed login header and moves the header to and from its
 * 31-byte wire form. fillHeaderWithTLVInfo leaves the length and both command fields at 0.
 * encodeWithBuffer writes the ten fields in wire order, and decodeFromBuffer reads them back from
 * fixed offsets.
 */
#include "loginlib/VQLoginTLVHeader.h"

namespace mirevo {

void VQLoginTLVHeader::fillHeaderWithTLVInfo(const VQLoginTLVInfo& info) {
  len = 0;
  uid = info.uid;
  partion = info.partion;
  seq = info.seq;
  clientIP = info.clientIP;
  mainCmd = 0;
  subCmd = 0;
  appID = info.appID;
  version = info.headerVersion;
  status = 0;
}

int VQLoginTLVHeader::encodeWithBuffer(VQLoginByteBuffer& buffer) {
  VQLoginByteWriter out(buffer, kLength);
  out.pushInt16(len);
  out.pushInt64(uid);
  out.pushInt32(partion);
  out.pushInt32(seq);
  out.pushInt32(clientIP);
  out.pushInt16(mainCmd);
  out.pushInt16(subCmd);
  out.pushInt16(appID);
  out.pushInt16(version);
  out.pushByte(status);
  return 0;
}

int VQLoginTLVHeader::decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) {
  // Checked once up front, so every read below stays inside the 31 bytes.
  if (!buffer.holds(loc, kLength)) return kVQLoginTLVUnreadable;
  // Offsets follow from the field sizes: 2+8+4+4+4+2+2+2+2 puts status at 30, the last of 31
  // bytes.
  len = *buffer.popInt16AtLoc(loc);
  uid = *buffer.popInt64(loc + 2);
  partion = *buffer.popInt32AtLoc(loc + 10);
  seq = *buffer.popInt32AtLoc(loc + 14);
  clientIP = *buffer.popInt32AtLoc(loc + 18);
  mainCmd = *buffer.popInt16AtLoc(loc + 22);
  subCmd = *buffer.popInt16AtLoc(loc + 24);
  appID = *buffer.popInt16AtLoc(loc + 26);
  version = *buffer.popInt16AtLoc(loc + 28);
  status = *buffer.popByteAtLoc(loc + 30);
  return 0;
}

}  // namespace mirevo
