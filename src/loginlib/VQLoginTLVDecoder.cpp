/*
 * Turns one deciphered reply into a response record. The header is read first, then fields one
 * after another until the data ends; each is made by the factory from its type, decoded at atLoc
 * and copied into the record. Any failed step returns no record, so a partial record is never
 * handed back.
 */
#include "loginlib/VQLoginTLVDecoder.h"

#include "loginlib/VQLoginTLVFactory.h"
#include "loginlib/VQLoginTLVFields.h"

namespace mirevo {
namespace {

// Copies a reply field's values into the record; false for a field type no
// reply may carry.
bool copyInto(VQLoginResponseInfo& info, const VQLoginTLVBase& field) {
  // Each case casts to the class the factory makes for that type, so type codes here and in the
  // factory must stay in step.
  switch (field.type) {
    case 0x3: {
      const auto& f = static_cast<const VQLoginTLV0x3&>(field);
      info.errorVersion = f.errorVersion;
      info.errorCode = f.errorCode;
      info.errorMessage = f.userError;
      break;
    }
    case 0xa: info.tgtA2 = static_cast<const VQLoginTLV0xa&>(field).tgtA2; break;
    case 0xe: {
      const auto& f = static_cast<const VQLoginTLV0xe&>(field);
      info.refreshInterval = f.refreshInterval;
      info.expiredInterval = f.expiredInterval;
      break;
    }
    case 0xf: {
      const auto& f = static_cast<const VQLoginTLV0xf&>(field);
      info.encryptKey = f.encryptKey;
      info.picData = f.picData;
      break;
    }
    case 0x10: info.pin = static_cast<const VQLoginTLV0x10&>(field).pin(); break;
    case 0x11: info.token = static_cast<const VQLoginTLV0x11&>(field).token; break;
    case 0x15: info.limitTime = static_cast<const VQLoginTLV0x15&>(field).limitTime; break;
    case 0x17: info.appToH5Url = static_cast<const VQLoginTLV0x17&>(field).url(); break;
    case 0x1b: info.messagePwdExpireTime = static_cast<const VQLoginTLV0x1b&>(field).messagePwdExpireTime; break;
    case 0x1d: {
      const auto& f = static_cast<const VQLoginTLV0x1d&>(field);
      info.accessToken = f.accessToken;
      info.expireTime = f.expireTime;
      info.refreshToken = f.refreshToken;
      info.openID = f.openID;
      info.scope = f.scope;
      info.unionType = f.ntype;
      break;
    }
    case 0x1e: info.welcomeUrl = static_cast<const VQLoginTLV0x1e&>(field).url(); break;
    case 0x21: {
      const auto& f = static_cast<const VQLoginTLV0x21&>(field);
      info.userInfo = f.nvalue;
      // Both 0x1d and 0x21 set unionType, so whichever comes later in the reply wins.
      info.unionType = f.ntype;
      break;
    }
    default: return false;
  }
  return true;
}

}  // namespace

std::optional<VQLoginResponseInfo> VQLoginTLVDecoder::getResponseInfo() {
  VQLoginResponseInfo info;
  auto header = VQLoginTLVFactory::tlvHeader();
  if (header->decodeFromBuffer(buffer, atLoc) != 0) return std::nullopt;
  info.status = header->status;
  info.seq = header->seq;
  // The cursor moves past the header by the length the header reports.
  atLoc += header->getHeaderLength();

  const size_t length = buffer.getLength();
  while (atLoc < length) {
    // The type is only peeked: each field's decoder reads its type and length again from atLoc.
    const auto type = buffer.popInt16AtLoc(atLoc);
    if (!type) return std::nullopt;
    auto field = VQLoginTLVFactory::tlvWithType(*type);
    // A type the factory has no class for gives no field and ends the read.
    if (!field || field->decodeFromBuffer(buffer, atLoc) != 0) return std::nullopt;
    // Skips 4 type-and-length bytes plus the value length the field computes from what it read;
    // for 0xe that is 4 + 8 = 12 bytes.
    atLoc += 4 + field->getTLVLength();
    // Types the factory makes but no reply may carry, such as 0x2, are refused only after
    // decoding.
    if (!copyInto(info, *field)) return std::nullopt;
  }
  return info;
}

}  // namespace mirevo
