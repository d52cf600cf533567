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
  buffer.pushInt16(len);
  buffer.pushInt64(uid);
  buffer.pushInt32(partion);
  buffer.pushInt32(seq);
  buffer.pushInt32(clientIP);
  buffer.pushInt16(mainCmd);
  buffer.pushInt16(subCmd);
  buffer.pushInt16(appID);
  buffer.pushInt16(version);
  buffer.pushByte(status);
  return 0;
}

int VQLoginTLVHeader::decodeFromBuffer(const VQLoginByteBuffer& buffer, size_t loc) {
  if (!buffer.holds(loc, kLength)) return kVQLoginTLVUnreadable;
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
