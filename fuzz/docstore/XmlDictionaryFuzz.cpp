// The XML dictionary's reader. Whatever it reads must write and read again to the same pairs,
// unless it holds a text XML cannot carry, which the writer refuses.
#include "persistence/SerializableDictionary.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Dictionary = SerializableDictionary<std::string, int>;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Dictionary d;
  try {
    d = Dictionary::FromXml(text);
  } catch (const XmlError&) {
    return 0;
  }
  std::string xml;
  try {
    xml = d.ToXml();
  } catch (const XmlError&) {
    return 0;
  }
  try {
    if (Dictionary::FromXml(xml) != d) std::abort();
  } catch (const XmlError&) {
    std::abort();
  }
  return 0;
}
