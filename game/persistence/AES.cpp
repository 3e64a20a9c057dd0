/*
 * Turns text into Base64 cipher text and back through OpenSSL's EVP calls. Both directions choose
 * the cipher by the key's length and then run init, update and final in that order; final handles
 * the padding block. TryDecrypt does the actual deciphering and reports the reason for a failure,
 * which Decrypt turns into an exception or the _error text.
 */
#include "persistence/AES.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "persistence/Base64.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace {

// The key's bytes are used as they are, without hashing or stretching, so the length alone picks
// the variant: 16 bytes AES-128, 24 AES-192, 32 AES-256.
const EVP_CIPHER* EcbCipher(size_t keyBytes) {
  switch (keyBytes) {
    case 16: return EVP_aes_128_ecb();
    case 24: return EVP_aes_192_ecb();
    case 32: return EVP_aes_256_ecb();
    default: throw AES::BadKey("the cipher key must be 16, 24 or 32 bytes");
  }
}

using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// EVP takes int lengths; leave room for the padding block.
constexpr size_t kMaxBytes = INT_MAX - 64;

}  // namespace

std::string AES::aesKey() { return engine::Settings::Get().GetString("AES.aesKey"); }

std::string AES::Encrypt(std::string_view text, std::string_view key) {
  const EVP_CIPHER* cipher = EcbCipher(key.size());
  if (text.size() > kMaxBytes) throw std::length_error("text too long for the cipher");
  CtxPtr ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  // Padding adds 1 to 16 bytes: 5 bytes of text become 16, and 16 become 32. One extra block is
  // therefore enough, and the resize below cuts off what was not written.
  std::string out(text.size() + 16, '\0');
  int len1 = 0, len2 = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr) != 1 ||
      EVP_EncryptUpdate(ctx.get(), o, &len1, reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), o + len1, &len2) != 1) {
    throw std::runtime_error("AES encipherment failed");
  }
  out.resize(static_cast<size_t>(len1 + len2));
  return Base64::Encode(out);
}

std::optional<std::string> AES::TryDecrypt(std::string_view cipherText, std::string_view key, DecryptFault* why) {
  // BadKey is thrown from here too, before the cipher text is looked at.
  const EVP_CIPHER* cipher = EcbCipher(key.size());
  auto fail = [why](DecryptFault f) -> std::optional<std::string> {
    if (why) *why = f;
    return std::nullopt;
  };
  auto bytes = Base64::Decode(cipherText);
  if (!bytes) return fail(DecryptFault::NotBase64);
  // Even an empty text enciphers to one full block, so zero bytes or a partial block cannot come
  // from Encrypt.
  if (bytes->empty() || bytes->size() % 16 != 0 || bytes->size() > kMaxBytes) return fail(DecryptFault::CipherFailed);
  CtxPtr ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  std::string out(bytes->size() + 16, '\0');
  int len1 = 0, len2 = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (!ctx ||
      EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr) != 1 ||
      EVP_DecryptUpdate(ctx.get(), o, &len1, reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<int>(bytes->size())) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), o + len1, &len2) != 1) {
    return fail(DecryptFault::CipherFailed);
  }
  out.resize(static_cast<size_t>(len1 + len2));
  if (why) *why = DecryptFault::None;
  return out;
}

std::string AES::Decrypt(std::string_view cipherText, std::string_view key) {
  DecryptFault why = DecryptFault::None;
  auto out = TryDecrypt(cipherText, key, &why);
  if (out) return std::move(*out);
  if (why == DecryptFault::NotBase64) throw NotBase64("cipher text is not Base64");
  engine::log::Warning("AES decipherment failed");
  return std::string(_error);
}
