// A whole "data.bin" as the store reads it, under the build's key setting. The first byte
// picks: odd feeds the rest as the file itself; even enciphers it first, so the fuzzer also
// explores what lies behind a cipher text that deciphers.
#include "BuildKey.h"
#include "persistence/AES.h"
#include "persistence/SaveFileFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string& key = BuildKey();
  auto d = (data[0] & 1) ? SaveFileFormat::DecodeFile(rest, key) : SaveFileFormat::DecodeFile(AES::Encrypt(rest, key), key);
  if (d.ok()) {
    auto again = SaveFileFormat::DecodeFile(SaveFileFormat::EncodeFile(d.data, key), key);
    if (!again.ok() || !(again.data == d.data)) std::abort();
  } else if (d.detail.empty()) {
    std::abort();
  }
  return 0;
}
