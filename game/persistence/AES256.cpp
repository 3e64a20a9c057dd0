/*
 * Encrypts and decrypts text with AES in CBC mode, carrying the cipher text as Base64. Both
 * directions go through Run, which checks the sizes and drives OpenSSL; encrypt encodes its
 * result, and decrypt decodes before calling it. No state is kept between calls.
 */
#include "persistence/AES256.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "persistence/Base64.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>

namespace {

// The key length in bytes picks the AES variant; null for another length lets Run refuse it.
const EVP_CIPHER* CbcCipher(size_t keyBytes) {
  switch (keyBytes) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: return nullptr;
  }
}

std::optional<std::string> Run(bool encrypt, std::string_view in, std::string_view keyText, std::string_view ivText) {
  const EVP_CIPHER* cipher = CbcCipher(keyText.size());
  if (!cipher) {
    engine::log::Error("AES256: the key must be 16, 24 or 32 bytes");
    return std::nullopt;
  }
  if (ivText.size() != 16) {
    engine::log::Error("AES256: the initial vector must be 16 bytes");
    return std::nullopt;
  }
  // Padding is switched off below, so OpenSSL would fail in the final step on a part block. A
  // 20-byte text is refused here, a 32-byte one passes.
  if (in.size() % 16 != 0) {
    engine::log::Error("AES256: without padding the input must be a multiple of 16 bytes");
    return std::nullopt;
  }
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  // One spare block, as EVP may ask for that much room. For 32 bytes in, the buffer is 48 and the
  // resize cuts it back to len1 + len2 = 32.
  std::string out(in.size() + 16, '\0');
  int len1 = 0, len2 = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  const auto* k = reinterpret_cast<const unsigned char*>(keyText.data());
  const auto* v = reinterpret_cast<const unsigned char*>(ivText.data());
  bool ok = ctx && EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, v, encrypt ? 1 : 0) == 1 &&
            EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1 &&
            EVP_CipherUpdate(ctx.get(), o, &len1, reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) == 1 &&
            EVP_CipherFinal_ex(ctx.get(), o + len1, &len2) == 1;
  if (!ok) {
    engine::log::Error("AES256: cipher operation failed");
    return std::nullopt;
  }
  out.resize(static_cast<size_t>(len1 + len2));
  return out;
}

}  // namespace

std::string AES256::key() { return engine::Settings::Get().GetString("AES256.key"); }
std::string AES256::iv() { return engine::Settings::Get().GetString("AES256.iv"); }

std::string AES256::encrypt(std::string_view text, std::string_view keyText, std::string_view ivText) {
  auto out = Run(true, text, keyText, ivText);
  // A 16-byte text comes back as 24 Base64 characters.
  return out ? Base64::Encode(*out) : std::string();
}

std::string AES256::decrypt(std::string_view cipherText, std::string_view keyText, std::string_view ivText) {
  auto bytes = Base64::Decode(cipherText);
  if (!bytes) {
    engine::log::Error("AES256: cipher text is not Base64");
    return {};
  }
  auto out = Run(false, *bytes, keyText, ivText);
  return out ? *out : std::string();
}
