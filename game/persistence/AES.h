#pragma once
// The text cipher: AES in ECB mode with PKCS #7 padding, cipher text in Base64.
// Every enciphered file and resource of the game goes through it with one key text.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class AES {
 public:
  // The result of a failed decipherment.
  static constexpr std::string_view _error = "error";

  // The key text, read from the settings each time (AES.aesKey); never logged.
  static std::string aesKey();

  // Thrown for a key whose UTF-8 length is not 16, 24 or 32 bytes.
  struct BadKey : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
  };
  // Thrown by Decrypt for cipher text that is not Base64: the caller decides what that means.
  struct NotBase64 : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  static bool ValidKeyLength(size_t bytes) { return bytes == 16 || bytes == 24 || bytes == 32; }

  static std::string Encrypt(std::string_view text, std::string_view key);
  // "error" when the decipherment fails (wrong key, bad length, bad padding).
  static std::string Decrypt(std::string_view cipherText, std::string_view key);

  // Like Decrypt, but tells a failure apart from a text that happens to read "error", and
  // neither throws for non-Base64 input nor logs.
  enum class DecryptFault { None, NotBase64, CipherFailed };
  static std::optional<std::string> TryDecrypt(std::string_view cipherText, std::string_view key,
                                               DecryptFault* why = nullptr);
};
