// The save record's readers after the cipher. The first byte picks the layer the rest is fed
// to: 0 the padded buffer, 1 a MessagePack payload wrapped in a valid header and checksum (so
// the dictionary reader is reached at all), 2 the Base64 text. Whatever decodes must encode
// and decode again to the same record.
#include "persistence/SaveFileFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  SaveFileFormat::Decoded d;
  switch (data[0] % 3) {
    case 0: d = SaveFileFormat::DecodeBuffer(rest); break;
    case 1: d = SaveFileFormat::DecodeBuffer(SaveFileFormat::WrapPayload(rest)); break;
    default: d = SaveFileFormat::DecodeText(rest); break;
  }
  if (!d.ok()) {
    if (d.detail.empty()) std::abort();  // every refusal says why
    return 0;
  }
  auto again = SaveFileFormat::DecodeBuffer(SaveFileFormat::EncodeBuffer(d.data));
  if (!again.ok() || !(again.data == d.data)) std::abort();
  return 0;
}
