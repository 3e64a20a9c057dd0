// The payload's bytes stay as they are: every value keeps the form it has always been written
// in (the integer forms are in SaveFileFormatTest), and the reader takes what another
// MessagePack writer makes of the same dictionaries.
#include "persistence/MessagePack.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Bytes as "ca 7f c0 00 00".
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s;
  // The unsigned type matters: as a signed char, a byte from 0x80 up would be negative and index
  // outside the digits.
  for (unsigned char b : bytes) {
    if (!s.empty()) s += ' ';
    s += kDigits[b >> 4];
    s += kDigits[b & 15];
  }
  return s;
}

// Each case fills one dictionary and looks for the exact bytes of the form it expects. In these,
// "a1 6b" is the one-character key "k", and "a8 5f 62 6f 6f 6c 56 61 6c" is the eight-character
// name "_boolVal", so what follows is the value or the map header. The lengths sit on both sides
// of each change of form, such as 31 and 32 characters for texts, or 15 and 16 entries for maps.
TEST(MessagePack, FloatsTextsAndMapsKeepTheirForms) {
  using F = std::numeric_limits<float>;
  using D = std::numeric_limits<double>;
  struct Case {
    const char* name;
    std::function<void(BinaryData&)> fill;
    const char* bytes;  // found in the payload: the value under its key "k", or a member's map header
  };
  const Case cases[] = {
      {"float", [](BinaryData& d) { d._floatVal["k"] = 0.1f; }, "a1 6b ca 3d cc cc cd"},
      {"float minus zero", [](BinaryData& d) { d._floatVal["k"] = -0.0f; }, "a1 6b ca 80 00 00 00"},
      // A packaged writer would widen these two to float 64.
      {"float infinity", [](BinaryData& d) { d._floatVal["k"] = F::infinity(); }, "a1 6b ca 7f 80 00 00"},
      {"float NaN", [](BinaryData& d) { d._floatVal["k"] = F::quiet_NaN(); }, "a1 6b ca 7f c0 00 00"},
      // ... and narrow this one to float 32, as it fits.
      {"double that fits a float", [](BinaryData& d) { d._doubleVal["k"] = 1.5; }, "a1 6b cb 3f f8 00 00 00 00 00 00"},
      {"double", [](BinaryData& d) { d._doubleVal["k"] = 0.1; }, "a1 6b cb 3f b9 99 99 99 99 99 9a"},
      {"double NaN", [](BinaryData& d) { d._doubleVal["k"] = D::quiet_NaN(); }, "a1 6b cb 7f f8 00 00 00 00 00 00"},
      {"true", [](BinaryData& d) { d._boolVal["k"] = true; }, "a1 6b c3"},
      {"false", [](BinaryData& d) { d._boolVal["k"] = false; }, "a1 6b c2"},
      {"the longest fixstr", [](BinaryData& d) { d._stringVal["k"] = std::string(31, 'x'); }, "a1 6b bf 78"},
      {"the shortest str 8", [](BinaryData& d) { d._stringVal["k"] = std::string(32, 'x'); }, "a1 6b d9 20 78"},
      {"the longest str 8", [](BinaryData& d) { d._stringVal["k"] = std::string(255, 'x'); }, "a1 6b d9 ff 78"},
      {"the shortest str 16", [](BinaryData& d) { d._stringVal["k"] = std::string(256, 'x'); }, "a1 6b da 01 00 78"},
      {"the longest str 16", [](BinaryData& d) { d._jsonStringVal["k"] = std::string(65535, 'x'); }, "a1 6b da ff ff 78"},
      {"the shortest str 32", [](BinaryData& d) { d._jsonStringVal["k"] = std::string(65536, 'x'); }, "a1 6b db 00 01 00 00 78"},
      {"a long key", [](BinaryData& d) { d._boolVal[std::string(40, 'q')] = true; }, "d9 28 71"},
      {"the fullest fixmap",
       [](BinaryData& d) {
         // The number makes every key different, so the map really holds 15 entries and its header
         // is 80 + 0f = 8f.
         for (int i = 0; i < 15; ++i) d._boolVal["k" + std::to_string(i)] = true;
       },
       "a8 5f 62 6f 6f 6c 56 61 6c 8f"},
      {"the smallest map 16",
       [](BinaryData& d) {
         for (int i = 0; i < 16; ++i) d._boolVal["k" + std::to_string(i)] = true;
       },
       "a8 5f 62 6f 6f 6c 56 61 6c de 00 10"},
      {"the fullest map 16",
       [](BinaryData& d) {
         // 65535 is the largest count two bytes can hold (ff ff); one entry more needs the
         // four-byte count of the next case.
         for (int i = 0; i < 65535; ++i) d._boolVal["k" + std::to_string(i)] = true;
       },
       "a8 5f 62 6f 6f 6c 56 61 6c de ff ff"},
      {"the smallest map 32",
       [](BinaryData& d) {
         for (int i = 0; i < 65536; ++i) d._boolVal["k" + std::to_string(i)] = true;
       },
       "a8 5f 62 6f 6f 6c 56 61 6c df 00 01 00 00"},
  };
  for (const Case& c : cases) {
    BinaryData d;
    c.fill(d);
    const std::string payload = MessagePack::Encode(d);
    // The message is cut to 200 characters because the largest maps would print hundreds of
    // thousands of bytes.
    EXPECT_NE(Hex(payload).find(c.bytes), std::string::npos) << c.name << ": " << Hex(payload).substr(0, 200);
    BinaryData back;
    std::string error;
    ASSERT_TRUE(MessagePack::Decode(payload, back, error)) << c.name << ": " << error;
    // The round trip is compared as encoded bytes, not as dictionaries, since a NaN is unequal
    // even to itself.
    EXPECT_EQ(MessagePack::Encode(back), payload) << c.name;
  }
}

// The leading 87 is a map of seven members. Each then has its name with a length prefix (aa for
// the ten characters of "_stringVal") and 80, an empty map. Empty dictionaries are thus written
// out, not skipped, and a change in the order of the members fails here.
TEST(MessagePack, EmptyDictionariesAreSevenEmptyMapsInRecordOrder) {
  EXPECT_EQ(Hex(MessagePack::Encode(BinaryData{})),
            "87 aa 5f 73 74 72 69 6e 67 56 61 6c 80 a7 5f 69 6e 74 56 61 6c 80 a8 5f 62 6f 6f 6c 56 61 6c 80 "
            "a9 5f 66 6c 6f 61 74 56 61 6c 80 a8 5f 6c 6f 6e 67 56 61 6c 80 aa 5f 64 6f 75 62 6c 65 56 61 6c 80 "
            "ae 5f 6a 73 6f 6e 53 74 72 69 6e 67 56 61 6c 80");
}

TEST(MessagePack, ReadsWhatAnotherWriterMakesOfTheSameDictionaries) {
  // nlohmann's writer: members in its own order, unsigned forms for positive integers, float 32
  // for a double that fits one.
  BinaryData d;
  // 200 needs the unsigned 8-bit form and 70000 the unsigned 32-bit one, so the reader has to
  // accept both for a signed 32-bit member.
  d._intVal["small"] = 200;
  d._intVal["large"] = 70000;
  d._longVal["huge"] = int64_t{1} << 40;
  d._longVal["negative"] = -5;
  d._doubleVal["half"] = 0.5;
  d._floatVal["third"] = 1.0f / 3.0f;
  d._boolVal["yes"] = true;
  d._stringVal["name"] = "drill";
  // There is no "_jsonStringVal" here, so the reader must also take a payload that lacks a member
  // and leave that dictionary empty. The half arrives as float 32 and has to be widened into the
  // double dictionary.
  const nlohmann::json j = {{"_doubleVal", {{"half", 0.5}}},   {"_longVal", {{"huge", int64_t{1} << 40}, {"negative", -5}}},
                            {"_intVal", {{"small", 200}, {"large", 70000}}}, {"_floatVal", {{"third", 1.0f / 3.0f}}},
                            {"_boolVal", {{"yes", true}}},     {"_stringVal", {{"name", "drill"}}}};
  const auto bytes = nlohmann::json::to_msgpack(j);
  const std::string payload(bytes.begin(), bytes.end());
  // Were the two payloads equal, decoding this one would prove nothing about other writers.
  ASSERT_NE(payload, MessagePack::Encode(d)) << "the other writer's forms differ from ours";
  BinaryData back;
  std::string error;
  ASSERT_TRUE(MessagePack::Decode(payload, back, error)) << error;
  EXPECT_TRUE(back == d);
}

}  // namespace
