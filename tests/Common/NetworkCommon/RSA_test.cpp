/*
 * Tests the RSA helper against a gateway key-exchange peer that holds its own private key and
 * deciphers with OpenSSL. It covers how encrypt1 cuts text into '|'-joined pieces, how peer keys
 * are stored under keychain tags, how public-key headers are parsed and DER lengths written, how
 * the application's own key pair exports and round-trips, and how keys are taken from
 * certificates. The fixture adds the peer's public key through the shared RSA instance before any
 * encryption, so key storage comes first in every cipher test. Cipher texts are checked by the
 * peer or by OpenSSL directly, so format claims are tested from outside the code under test.
 */
#include "Common/NetworkCommon/RSA.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "Common/codec/Base64.h"
#include "platform/sys/Keychain.h"
#include "platform/sys/Singleton.h"
#include "tests/gateway/GatewayKeyExchange.h"
#include "tests/gateway/SelfSignedCertificate.h"

namespace mirevo {
namespace {

using testing::GatewayKeyExchange;

// Counts the '|'-joined pieces of a cipher text. An empty text has none; any other text has one
// more piece than separators, so "a|b|c" gives 3.
size_t piecesOf(const std::string& cipherText) {
  return cipherText.empty() ? 0 : static_cast<size_t>(std::count(cipherText.begin(), cipherText.end(), '|')) + 1;
}

// A peer with a key of its own, read back by OpenSSL alone.
class RsaWithPeer : public ::testing::Test {
 public:
  // Adds the owner's public key text under the tag through the shared RSA instance and returns the
  // stored key. A failed add records a non-fatal failure and yields a default RSAKey, so the test
  // goes on and fails later at encryption.
  RSAKey peerKey(GatewayKeyExchange& owner, const std::string& tag = "hbWtcfpngo618") {
    const auto key = RSA::sharedRSA().addPeerPublicKey(tag, owner.publicKeyText());
    EXPECT_TRUE(key);
    return key.value_or(RSAKey{});
  }

  // gtest builds the fixture anew for each test, so every test gets a fresh peer and key.
  GatewayKeyExchange peer;
};

// pieces is the expected count of '|'-separated cipher pieces for text; it is zero only for the
// empty text.
struct PieceCase {
  const char* name;
  std::string text;
  size_t pieces;
};

// Names the case in gtest output instead of printing the long texts.
void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.name; }

class RsaPieces : public RsaWithPeer, public ::testing::WithParamInterface<PieceCase> {};

// A 1024-bit key gives a 128-byte block. Text is cut at 100 units, so 100 'x' make one piece and
// 101 make two.
TEST_P(RsaPieces, CutAtOneHundredUnitsAndEachDeciphersWithItsZeroByte) {
  const auto& c = GetParam();
  const auto key = peerKey(peer);
  EXPECT_EQ(key.blockSize(), 128u);
  const auto cipher = RSA::encrypt1(c.text, key);
  ASSERT_TRUE(cipher.ok()) << cipher.error().message;
  EXPECT_EQ(piecesOf(cipher.value()), c.pieces);
  // Pieces must stay on one line, so no piece's base64 may carry a newline.
  EXPECT_EQ(cipher.value().find('\n'), std::string::npos);
  // An empty text yields no pieces, so there is nothing for the peer to decipher.
  if (c.pieces > 0) {
    // The peer checks and takes off each piece's zero byte.
    EXPECT_EQ(peer.decipherPieces(cipher.value()), c.text);
  }
}

// HundredNinetyNine still fits two pieces of at most 100 units. PairAtTheCut has 99 units before
// the two-unit pair, so the pair would take units 100 and 101. ChineseThatFits is 30 letters plus
// four characters, 34 units, so it stays in one piece even though its UTF-8 bytes number more.
INSTANTIATE_TEST_SUITE_P(
    Lengths, RsaPieces,
    ::testing::Values(PieceCase{"Empty", "", 0}, PieceCase{"OneChar", "a", 1},
                      PieceCase{"Hundred", std::string(100, 'x'), 1},
                      PieceCase{"HundredAndOne", std::string(101, 'x'), 2},
                      PieceCase{"HundredNinetyNine", std::string(199, 'x'), 2},
                      // The pair of code units would straddle the cut: it goes whole into the second.
                      PieceCase{"PairAtTheCut", std::string(99, 'x') + "😀" + "y", 2},
                      PieceCase{"ChineseThatFits", std::string(30, 'a') + "国贸大厦", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Each piece must also fit one RSA block. One oversize piece fails the whole call, not just that
// piece.
TEST_F(RsaWithPeer, PieceBeyondOneBlockFailsTheWholeText) {
  const auto key = peerKey(peer);
  std::string wide;
  for (int i = 0; i < 100; ++i) wide += "国";  // 300 bytes and the zero byte
  // Cut at 100 units, the first piece is "ok" plus 98 wide characters, 2 + 294 = 296 bytes, far
  // beyond one block. The call therefore fails, even though the 6-byte second piece would fit.
  const auto cipher = RSA::encrypt1("ok" + wide, key);
  EXPECT_FALSE(cipher.ok());
  // encrypt does not cut. 116 bytes plus the zero byte make 117, the most PKCS #1 v1.5 padding
  // leaves in a 128-byte block (128 minus 11), so one byte more fails.
  EXPECT_FALSE(RSA::encrypt(wide, key).ok());
  EXPECT_TRUE(RSA::encrypt(std::string(116, 'a'), key).ok()) << "117 bytes fit a 1024-bit block";
  EXPECT_FALSE(RSA::encrypt(std::string(117, 'a'), key).ok());
}

// Adding under a tag already in use must overwrite the stored key. A cipher made with the returned
// key therefore opens only with the newer peer's private key.
TEST_F(RsaWithPeer, StoringUnderATagInUseReplacesTheOldKey) {
  GatewayKeyExchange other;
  peerKey(other, "peer");
  const auto fresh = peerKey(peer, "peer");
  const auto cipher = RSA::encrypt1("envelope", fresh);
  ASSERT_TRUE(cipher.ok());
  EXPECT_EQ(peer.decipherPieces(cipher.value()), "envelope") << "the new key, not the stale one";
  EXPECT_FALSE(other.decipherPieces(cipher.value()));
  // Removal must clear the entry in the keychain itself, so the check reads the keychain directly
  // rather than going through RSA.
  RSA::sharedRSA().removePeerPublicKey("peer");
  EXPECT_FALSE(sys::Keychain::shared().key("peer"));
}

// Empty text, text that is not base64, and base64 of two raw bytes that hold no key must each make
// the add fail. None of them may leave a keychain entry under the tag.
TEST(RsaPeerKeys, TextsThatHoldNoKeyStoreNothing) {
  for (const std::string& text : {std::string(), std::string("not base64!"), codec::base64Encode(std::string("\xCF\x00", 2))}) {
    EXPECT_FALSE(RSA::sharedRSA().addPeerPublicKey("peer", text)) << text;
  }
  EXPECT_FALSE(sys::Keychain::shared().key("peer"));
  // A default RSAKey, which is what peerKey returns on failure, cannot encrypt.
  EXPECT_FALSE(RSA::encrypt("a", RSAKey{}).ok());
}

// ---------------------------------------------------------------- the header

Bytes complemented(Bytes bytes) {
  // calcComplement edits in place, which is why the argument is taken by value and returned.
  RSA::calcComplement(bytes);
  return bytes;
}

// spoil, when set, damages the built header before it is encoded. parses says whether
// parsePublicKey must still recover the payload.
struct HeaderCase {
  const char* name;
  size_t payload;  // bytes of the key inside
  std::function<void(Bytes&)> spoil;
  bool parses;
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class RsaHeaders : public ::testing::TestWithParam<HeaderCase> {};

// Wraps a known payload in a SubjectPublicKeyInfo and optionally spoils it. It then complements
// and base64-encodes the result and expects parsePublicKey to strip the header and return exactly
// the payload, or nothing for a spoiled one.
TEST_P(RsaHeaders, StripFindsTheKeyAfterShortAndLongLengths) {
  const auto& c = GetParam();
  Bytes payload(c.payload);
  // i*7 truncated to a byte gives 0, 7, 14, ... and wraps past 255, so the payload is not constant
  // and an offset error shows.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7);
  Bytes info = RSA::subjectPublicKeyInfo(payload);
  if (c.spoil) c.spoil(info);
  const auto text = codec::base64Encode(complemented(info));
  const auto parsed = RSA::parsePublicKey(text);
  EXPECT_EQ(parsed.has_value(), c.parses);
  if (c.parses) {
    EXPECT_EQ(*parsed, payload);
  }
}

// Payloads of 40, 140 and 270 bytes push the lengths into the short form, one length byte and two
// length bytes. Spoiled cases keep 40 bytes, so the outer length fits its one short byte and the
// "2 +" offsets skip the outer tag and that byte.
INSTANTIATE_TEST_SUITE_P(
    Forms, RsaHeaders,
    ::testing::Values(
        HeaderCase{"ShortLengths", 40, nullptr, true},
        HeaderCase{"OneLengthByte", 140, nullptr, true},
        HeaderCase{"TwoLengthBytes", 270, nullptr, true},
        HeaderCase{"NoSequence", 40, [](Bytes& b) { b[0] = 0x31; }, false},
        HeaderCase{"OtherAlgorithm", 40, [](Bytes& b) { b[2 + 10] = 0x02; }, false},
        HeaderCase{"NoBitString", 40, [](Bytes& b) { b[2 + 15] = 0x04; }, false},
        HeaderCase{"NoUnusedBitsByte", 40, [](Bytes& b) { b[2 + 17] = 0x01; }, false},
        HeaderCase{"CutInTheIdentifier", 40, [](Bytes& b) { b.resize(10); }, false},
        HeaderCase{"CutBeforeTheKey", 40, [](Bytes& b) { b.resize(2 + 17); }, false},
        HeaderCase{"LengthBeyondTheData", 40, [](Bytes& b) { b[1] = 0xFF; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct LengthCase {
  size_t length;
  Bytes der;
};

// Up to 127 the length is one byte. Above that, a first byte 0x80 plus the count of length bytes
// is followed by the length big-endian in the fewest bytes: 256 needs two, so 0x82 0x01 0x00.
TEST(RsaDer, LengthsTakeTheFewestBytes) {
  const LengthCase cases[] = {{0, {0x00}},
                              {127, {0x7F}},
                              {128, {0x81, 0x80}},
                              {255, {0x81, 0xFF}},
                              {256, {0x82, 0x01, 0x00}},
                              {65535, {0x82, 0xFF, 0xFF}},
                              {65536, {0x83, 0x01, 0x00, 0x00}}};
  for (const auto& c : cases) EXPECT_EQ(RSA::derLength(c.length), c.der) << c.length;
}

// ---------------------------------------------------------------- the own key pair

std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> readBack(const std::string& base64, bool privateKey) {
  // Bad base64 becomes an empty DER, which the d2i calls reject, so readBack returns a null
  // pointer.
  const auto der = GatewayKeyExchange::unbase64(base64).value_or("");
  const auto* cursor = reinterpret_cast<const unsigned char*>(der.data());
  // Private texts are read as a bare RSA private key, public texts as SubjectPublicKeyInfo. The
  // d2i calls advance the cursor they are given, hence the separate pointer.
  EVP_PKEY* key = privateKey ? d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &cursor, static_cast<long>(der.size()))
                             : d2i_PUBKEY(nullptr, &cursor, static_cast<long>(der.size()));
  return {key, EVP_PKEY_free};
}

// Before any pair exists, export and one-block encryption both fail. Afterwards the exports must
// be single-line base64 that OpenSSL reads as the two halves of one 1024-bit pair.
TEST(RsaKeyPair, ExportsReadBackByOpenSsl) {
  EXPECT_FALSE(RSA::getX509FormattedPublicKey()) << "nothing kept yet";
  EXPECT_FALSE(RSA::encryptRSAWithPublicKey1("x"));
  ASSERT_TRUE(RSA::generateKeyPair());

  const auto publicText = RSA::getX509FormattedPublicKey();
  const auto privateText = RSA::getPEMFormattedPrivateKey();
  ASSERT_TRUE(publicText && privateText);
  EXPECT_EQ(publicText->find('\n'), std::string::npos);
  const auto publicKey = readBack(*publicText, false);
  const auto privateKey = readBack(*privateText, true);
  ASSERT_TRUE(publicKey) << "a SubjectPublicKeyInfo OpenSSL reads";
  ASSERT_TRUE(privateKey) << "a PKCS #1 private key OpenSSL reads";
  EXPECT_EQ(EVP_PKEY_get_bits(publicKey.get()), 1024);
  // EVP_PKEY_eq returns 1 only when the public parts match, which ties both exports to one pair.
  EXPECT_EQ(EVP_PKEY_eq(publicKey.get(), privateKey.get()), 1);

  // One block with the public key, opened by OpenSSL and by the pair itself.
  const auto cipher = RSA::encryptRSAWithPublicKey1("配送地址");
  ASSERT_TRUE(cipher);
  EXPECT_EQ(RSA::decryptRSAWithPublicKey1(*cipher), "配送地址");
  const auto block = GatewayKeyExchange::unbase64(*cipher).value();
  // Decrypting with OpenSSL's own PKCS #1 padding shows the block is standard. The comparison
  // below shows a single block carries the text alone.
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(privateKey.get(), nullptr);
  // 128 bytes is one 1024-bit block and so the most plain text possible. length goes in as the
  // room available and comes back as the bytes written.
  std::string plain(128, '\0');
  size_t length = plain.size();
  ASSERT_EQ(EVP_PKEY_decrypt_init(context), 1);
  ASSERT_EQ(EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING), 1);
  ASSERT_EQ(EVP_PKEY_decrypt(context, reinterpret_cast<unsigned char*>(plain.data()), &length,
                             reinterpret_cast<const unsigned char*>(block.data()), block.size()),
            1);
  EVP_PKEY_CTX_free(context);
  plain.resize(length);
  EXPECT_EQ(plain, "配送地址") << "no zero byte on a single block";
  // A short text that is no cipher block must fail to decrypt rather than yield text.
  EXPECT_FALSE(RSA::decryptRSAWithPublicKey1("AAAA"));
}

// The exported public key text survives a singleton reset, so it is kept outside the singletons.
// The pair used for encrypting does not survive.
TEST(RsaKeyPair, KeptKeysOutliveTheProcessesHold) {
  ASSERT_TRUE(RSA::generateKeyPair());
  const auto exported = RSA::getX509FormattedPublicKey();
  sys::resetSingletonsForTesting();  // as a new run of the application
  EXPECT_FALSE(RSA::encryptRSAWithPublicKey1("x")) << "the pair is held by the run that made it";
  EXPECT_EQ(RSA::getX509FormattedPublicKey(), exported);
  EXPECT_FALSE(RSA::sharedRSA().encryptRSAWithPublicKey("x")) << "the instance key is never filled";
}

// ---------------------------------------------------------------- certificates

std::string derOf(X509* cert) {
  // Given a null pointer, i2d_X509 allocates the buffer itself. A negative length means failure,
  // so it is clamped to zero and gives an empty string.
  unsigned char* der = nullptr;
  const int length = i2d_X509(cert, &der);
  std::string out(reinterpret_cast<const char*>(der), static_cast<size_t>(std::max(length, 0)));
  OPENSSL_free(der);
  return out;
}

// A self-signed certificate of a fresh RSA key, as DER.
std::string selfSignedRsaCertificate() {
  // The key is 1024 bits so the extracted key's block size is 128, as the test checks. The
  // certificate is valid for one hour from now, with issuer set equal to subject and signed with
  // SHA-256.
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(1024));
  X509* cert = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), 0);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("gw.test"), -1, -1, 0);
  X509_set_issuer_name(cert, X509_get_subject_name(cert));
  X509_sign(cert, key, EVP_sha256());
  // The DER is copied out before the certificate and key are freed.
  std::string der = derOf(cert);
  X509_free(cert);
  EVP_PKEY_free(key);
  return der;
}

// Trust evaluation fails, yet the RSA key is still extracted and usable. Texts, paths and names
// that are not certificates yield no key.
TEST(RsaCertificates, SelfSignedCertificateIsNotTrustedButGivesItsRsaKey) {
  const std::string certificate = selfSignedRsaCertificate();
  const auto trust = RSA::getTrustFromCertificatePubString(certificate);
  EXPECT_FALSE(trust.trusted) << "no chain to a trusted root";
  const auto key = RSA::getPublicKeyRefWithPubString(certificate);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->blockSize(), 128u);
  EXPECT_TRUE(RSA::encrypt("a", *key).ok());

  EXPECT_FALSE(RSA::getTrustFromCertificatePubString("not a certificate").publicKey);
  EXPECT_FALSE(RSA::getTrustFromCertificate("/no/such/file.der").publicKey);
  EXPECT_FALSE(RSA::getPublicKeyRef("no-such-certificate", "der"));
}

TEST(RsaCertificates, CertificateOfAnotherKindGivesNoKey) {
  testing::SelfSignedCertificate made;  // an elliptic-curve key
  // The helper writes PEM, so it is read and converted to DER to match what
  // getPublicKeyRefWithPubString takes in the RSA case.
  FILE* file = std::fopen(made.certificatePath().c_str(), "r");
  ASSERT_TRUE(file);
  X509* cert = PEM_read_X509(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  ASSERT_TRUE(cert);
  const std::string certificate = derOf(cert);
  X509_free(cert);
  EXPECT_FALSE(RSA::getPublicKeyRefWithPubString(certificate));
}

TEST(RsaText, RemoveRNDropsEveryLineBreak) {
  // Both \r and \n are dropped wherever they appear, including a lone \r at the end.
  EXPECT_EQ(RSA::removeRN("ab\r\ncd\ne\r"), "abcde");
}

}  // namespace
}  // namespace mirevo
