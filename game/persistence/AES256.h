#pragma once
// A second text cipher (AES-CBC, no padding, Base64 cipher text). Nothing in the game calls it;
// it stays for tools and server exchanges. Every failure is logged and gives the empty text.
#include <string>
#include <string_view>

class AES256 {
 public:
  // Key and initial-vector texts, read from the settings (AES256.key, AES256.iv) each time.
  static std::string key();
  static std::string iv();

  static std::string encrypt(std::string_view text, std::string_view keyText, std::string_view ivText);
  static std::string decrypt(std::string_view cipherText, std::string_view keyText, std::string_view ivText);
  static std::string encrypt(std::string_view text, std::string_view keyText) { return encrypt(text, keyText, iv()); }
  static std::string decrypt(std::string_view cipherText, std::string_view keyText) { return decrypt(cipherText, keyText, iv()); }
  static std::string encrypt(std::string_view text) { return encrypt(text, key(), iv()); }
  static std::string decrypt(std::string_view cipherText) { return decrypt(cipherText, key(), iv()); }
};
