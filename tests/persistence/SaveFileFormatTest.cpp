/*
 * Checks the save format layer by layer: a record with header, payload and checksum is padded with
 * zeros, written as Base64, encrypted and written as Base64 again. The first tests encode one set
 * of awkward values, decode it and take the file apart with other readers. The damage tests then
 * edit or rebuild records, sometimes with a matching checksum, and expect a particular fault, so
 * they also pin down which check answers first. The last test fixes the exact bytes for integers
 * at the edges of each width.
 */
#include "persistence/AES.h"
#include "persistence/Base64.h"
#include "persistence/SaveFileFormat.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

using Fault = SaveFileFormat::Fault;
// 32 characters, a length the cipher accepts; the outer layer test shows that a five-character key
// throws instead of giving a fault.
const std::string kKey = "0123456789abcdef0123456789abcdef";

// Entries are named by their position in the arrays, and the tests look some of them up: "f1" is
// -0.0f, "f8" is NaN, "i12" is INT32_MAX and "l6" is INT64_MIN. Add new values at the end, or
// those lookups hit other numbers.
BinaryData Tricky() {
  BinaryData d;
  using F = std::numeric_limits<float>;
  using D = std::numeric_limits<double>;
  const float floats[] = {0.1f, -0.0f, F::denorm_min(), F::min(), F::max(), F::lowest(), F::infinity(), -F::infinity(),
                          F::quiet_NaN(), 16777217.0f, 1.0f / 3.0f};
  for (size_t i = 0; i < std::size(floats); ++i) d._floatVal["f" + std::to_string(i)] = floats[i];
  const double doubles[] = {0.1, -0.0, D::denorm_min(), D::max(), D::lowest(), D::infinity(), D::quiet_NaN(), 1.5, 1e300};
  for (size_t i = 0; i < std::size(doubles); ++i) d._doubleVal["d" + std::to_string(i)] = doubles[i];
  const int32_t ints[] = {0, 1, -1, 127, 128, -32, -33, 255, 256, -129, 65535, 65536, INT32_MAX, INT32_MIN};
  for (size_t i = 0; i < std::size(ints); ++i) d._intVal["i" + std::to_string(i)] = ints[i];
  // The added or subtracted 1 is 64 bits wide, so the sum is computed in 64 bits; in plain int it
  // would overflow.
  const int64_t longs[] = {0, -1, INT32_MAX + int64_t{1}, INT32_MIN - int64_t{1}, UINT32_MAX, INT64_MAX, INT64_MIN};
  for (size_t i = 0; i < std::size(longs); ++i) d._longVal["l" + std::to_string(i)] = longs[i];
  d._boolVal["yes"] = true;
  d._boolVal["no"] = false;
  d._stringVal[""] = "";
  // The lengths 7 and 3 are spelled out because building a string from a bare literal stops at the
  // first zero byte, which would leave "nul" and "a".
  d._stringVal[std::string("nul\0key", 7)] = std::string("a\0b", 3);
  d._stringVal["\xff\xfe not UTF-8"] = "\xc3\x28 \x80\x81";
  d._stringVal["korean"] = "\xea\xb3\xa8\xeb\x93\x9c";
  d._stringVal["long"] = std::string(70000, 'x');  // str32
  d._stringVal["mid"] = std::string(300, 'y');     // str16
  d._jsonStringVal["stays"] = "{}";
  return d;
}

TEST(SaveFileFormat, EveryValueRoundTripsBitForBit) {
  BinaryData d = Tricky();
  // Together with the 14 integers already there this makes 70014 entries, more than the 65535 a
  // map with a 16-bit count can hold.
  for (int i = 0; i < 70000; ++i) d._intVal["many" + std::to_string(i)] = i * 31;  // map32
  auto decoded = SaveFileFormat::DecodeFile(SaveFileFormat::EncodeFile(d, kKey), kKey);
  ASSERT_TRUE(decoded.ok()) << decoded.detail;
  // The data holds NaN, which is unequal to itself under the plain float comparison, so this can
  // pass only if BinaryData's == treats NaN in its own way.
  EXPECT_TRUE(decoded.data == d);
  // -0.0f equals 0.0f when compared as a number, so the sign is checked in the bits: 0x80000000 is
  // the sign bit alone.
  EXPECT_EQ(std::bit_cast<uint32_t>(decoded.data._floatVal["f1"]), 0x80000000u);
  EXPECT_TRUE(std::isnan(decoded.data._floatVal["f8"]));
  EXPECT_TRUE(SaveFileFormat::DecodeFile(SaveFileFormat::EncodeFile(BinaryData{}, kKey), kKey).data.Empty());
}

// Peels one encoded file from the outside in, comparing each layer with what the matching encode
// function gives, then reads the payload with an independent MessagePack library.
TEST(SaveFileFormat, FileIsBuiltFromTheDescribedLayers) {
  BinaryData d = Tricky();
  std::string file = SaveFileFormat::EncodeFile(d, kKey);
  // 1: one line of Base64 cipher text.
  EXPECT_EQ(file.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), std::string::npos);
  // 2: the plain text is Base64 as well.
  std::string text = AES::Decrypt(file, kKey);
  EXPECT_EQ(text, SaveFileFormat::EncodeText(d));
  auto buffer = Base64::Decode(text);
  ASSERT_TRUE(buffer);
  // 3: the record, then zero bytes up to a power of two.
  std::string record = SaveFileFormat::EncodeRecord(d);
  EXPECT_TRUE(std::has_single_bit(buffer->size()));
  EXPECT_GE(buffer->size(), record.size());
  EXPECT_EQ(buffer->substr(0, record.size()), record);
  // When the record fills the buffer exactly there is nothing to search, and the result is npos as
  // well, so the check holds with or without padding.
  EXPECT_EQ(buffer->find_first_not_of('\0', record.size()), std::string::npos);
  // 4: magic, version, payload length, MessagePack that any reader understands, SHA-256.
  EXPECT_EQ(record.substr(0, 4), "DSAV");
  EXPECT_EQ(record[4], 1);
  // The length is stored low byte first: 2c 01 00 00 gives 0x2c + 0x01 * 256 = 300. Each char goes
  // through uint8_t so that a byte of 0x80 or more does not spread its sign over the higher bits,
  // and the top byte is widened to unsigned before it is shifted by 24.
  uint32_t length = static_cast<uint8_t>(record[8]) | static_cast<uint8_t>(record[9]) << 8 |
                    static_cast<uint8_t>(record[10]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(record[11])) << 24;
  EXPECT_EQ(record.size(), SaveFileFormat::kHeaderBytes + length + SaveFileFormat::kChecksumBytes);
  // from_msgpack refuses leftover bytes by default, so this also proves that the length field ends
  // exactly where the payload does.
  auto j = nlohmann::json::from_msgpack(record.substr(SaveFileFormat::kHeaderBytes, length));
  EXPECT_EQ(j.size(), 7u);
  EXPECT_EQ(j["_intVal"]["i12"], INT32_MAX);
  EXPECT_EQ(j["_longVal"]["l6"], INT64_MIN);
  EXPECT_EQ(j["_jsonStringVal"]["stays"], "{}");
  // Readers ignore whatever follows the record.
  std::string padded = record + "trailing bytes that are not zero";
  EXPECT_TRUE(SaveFileFormat::DecodeBuffer(padded).data == d);
}

std::string Pack(const nlohmann::json& j) {
  auto bytes = nlohmann::json::to_msgpack(j);
  return std::string(bytes.begin(), bytes.end());
}

// A record whose header was edited, with its checksum made to match again: what another build
// could have written on purpose.
std::string Resealed(std::string record) {
  // The length is read from the record itself, so an edit must leave bytes 8 to 11 intact;
  // otherwise the digest would cover the wrong range and land in the wrong place.
  uint32_t length = static_cast<uint8_t>(record[8]) | static_cast<uint8_t>(record[9]) << 8 |
                    static_cast<uint8_t>(record[10]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(record[11])) << 24;
  size_t covered = SaveFileFormat::kHeaderBytes + length;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  // The checksum covers header and payload together, which is why an edited version or flags byte
  // needs a new one.
  EVP_Digest(record.data(), covered, digest, &n, EVP_sha256(), nullptr);
  record.replace(covered, n, reinterpret_cast<const char*>(digest), n);
  return record;
}

// Pairs the same edit with and without a repaired checksum. Version 2 with a matching checksum is
// a newer build's record, while the same byte with the old checksum is damage, so the decoder may
// not report a newer version before the checksum has matched. Version 0 is refused as bad magic
// even with a stale checksum.
TEST(SaveFileFormat, DamagedBuffersAreToldApart) {
  const std::string good = SaveFileFormat::EncodeRecord(Tricky());
  auto with = [&](size_t at, char c) {
    std::string s = good;
    s[at] = c;
    return s;
  };
  struct Case {
    const char* name;
    std::string bytes;
    Fault fault;
  };
  // Offset 4 is the version, 6 the flags and 11 the top byte of the length, where 0x7f claims more
  // than two billion bytes. WrapPayload adds a matching header and checksum, so those cases get
  // past the outer checks and fail in the payload. 0.1 has no exact 32-bit form and is packed as a
  // 64-bit float. The cut after 10 bytes falls inside the name "_stringVal", and 0x91 opens a
  // one-element array, here 100000 deep.
  const Case cases[] = {
      {"empty", "", Fault::Empty},
      {"shorter than the header", "DSA", Fault::Truncated},
      {"foreign bytes", std::string(64, 'Q'), Fault::BadMagic},
      {"version 0", with(4, 0), Fault::BadMagic},
      // A newer build's record is intact; a version field hit by damage is damage.
      {"newer version", SaveFileFormat::WrapPayload(Pack(nlohmann::json::object()), 2), Fault::NewerVersion},
      {"newer version with flags of its own", Resealed(with(4, 2).replace(6, 1, 1, '\x01')), Fault::NewerVersion},
      {"version field damaged", with(4, 2), Fault::BadChecksum},
      {"unknown flags", Resealed(with(6, 1)), Fault::BadMagic},
      {"flags field damaged", with(6, 1), Fault::BadChecksum},
      {"cut short", good.substr(0, good.size() - 1), Fault::Truncated},
      {"length beyond the buffer", with(11, '\x7f'), Fault::Truncated},
      {"one payload byte changed", with(40, good[40] ^ 1), Fault::BadChecksum},
      {"checksum byte changed", with(good.size() - 1, good.back() ^ 0x80), Fault::BadChecksum},
      {"payload not a map", SaveFileFormat::WrapPayload(Pack(nlohmann::json::array({1, 2}))), Fault::BadRecord},
      {"scalar payload", SaveFileFormat::WrapPayload(Pack(5)), Fault::BadRecord},
      {"unknown member", SaveFileFormat::WrapPayload(Pack({{"_other", nlohmann::json::object()}})), Fault::BadRecord},
      {"member not a map", SaveFileFormat::WrapPayload(Pack({{"_intVal", 3}})), Fault::BadRecord},
      {"wrong value type", SaveFileFormat::WrapPayload(Pack({{"_boolVal", {{"k", 1}}}})), Fault::BadRecord},
      {"text in integers", SaveFileFormat::WrapPayload(Pack({{"_intVal", {{"k", "1"}}}})), Fault::BadRecord},
      {"int beyond 32 bits", SaveFileFormat::WrapPayload(Pack({{"_intVal", {{"k", int64_t{1} << 40}}}})), Fault::BadRecord},
      {"long beyond 64 bits", SaveFileFormat::WrapPayload(Pack({{"_longVal", {{"k", UINT64_MAX}}}})), Fault::BadRecord},
      {"double in floats", SaveFileFormat::WrapPayload(Pack({{"_floatVal", {{"k", 0.1}}}})), Fault::BadRecord},
      {"nested map", SaveFileFormat::WrapPayload(Pack({{"_stringVal", {{"k", {{"deeper", 1}}}}}})), Fault::BadRecord},
      {"null value", SaveFileFormat::WrapPayload(Pack({{"_stringVal", {{"k", nullptr}}}})), Fault::BadRecord},
      {"trailing payload bytes", SaveFileFormat::WrapPayload(Pack(nlohmann::json::object()) + "x"), Fault::BadRecord},
      {"cut payload", SaveFileFormat::WrapPayload(Pack({{"_stringVal", {{"k", "value"}}}}).substr(0, 10)), Fault::BadRecord},
      {"deep nesting", SaveFileFormat::WrapPayload(std::string(100000, '\x91')), Fault::BadRecord},
  };
  for (const auto& c : cases) {
    auto d = SaveFileFormat::DecodeBuffer(c.bytes);
    EXPECT_EQ(d.fault, c.fault) << c.name << ": " << d.detail;
    EXPECT_FALSE(d.detail.empty()) << c.name;
  }
  // A duplicate member or key cannot come out of a map-building encoder; splice one by hand:
  // fixmap(2) "_intVal" {} "_intVal" {}.
  std::string twice = "\x82\xa7_intVal\x80\xa7_intVal\x80";
  EXPECT_EQ(SaveFileFormat::DecodePayload(twice).fault, Fault::BadRecord);
  // The repeat now sits inside one member: "_intVal" holds "k" as 1 and again as 2. It must be
  // refused, not settled by letting one of the two values win.
  std::string dupKey = "\x81\xa7_intVal\x82\xa1k\x01\xa1k\x02";
  EXPECT_EQ(SaveFileFormat::DecodePayload(dupKey).fault, Fault::BadRecord);
  // Missing members read as empty dictionaries.
  auto partial = SaveFileFormat::DecodePayload(Pack({{"_intVal", {{"k", 7}}}}));
  ASSERT_TRUE(partial.ok()) << partial.detail;
  EXPECT_EQ(partial.data._intVal.at("k"), 7);
}

TEST(SaveFileFormat, OuterLayersReportTheirOwnFaults) {
  BinaryData d;
  d._intVal["k"] = 1;
  const std::string file = SaveFileFormat::EncodeFile(d, kKey);
  EXPECT_EQ(SaveFileFormat::DecodeFile("", kKey).fault, Fault::Empty);
  // Even one trailing newline is refused, so a file that an editor has re-saved with a line end no
  // longer decodes.
  EXPECT_EQ(SaveFileFormat::DecodeFile(file + "\n", kKey).fault, Fault::NotCipherText);
  // This key is also 32 bytes long, so it passes the length check and the failure comes from the
  // decryption.
  EXPECT_EQ(SaveFileFormat::DecodeFile(file, "another key of thirty-two bytes!").fault, Fault::CipherFailed);
  EXPECT_EQ(SaveFileFormat::DecodeFile(AES::Encrypt("plain words", kKey), kKey).fault, Fault::NotBase64);
  EXPECT_EQ(SaveFileFormat::DecodeFile(AES::Encrypt("", kKey), kKey).fault, Fault::Empty);
  // 'A' is a valid Base64 character, so the size is what gets this text refused, not its content.
  EXPECT_EQ(SaveFileFormat::DecodeFile(std::string(SaveFileFormat::kMaxFileBytes + 4, 'A'), kKey).fault, Fault::TooLarge);
  EXPECT_THROW(SaveFileFormat::DecodeFile(file, "short"), AES::BadKey);
}

// Bytes as "d1 00 80".
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s;
  // The bytes are taken as unsigned so that the shift gives an index from 0 to 15: 0xd1 becomes 13
  // and 1, written "d1". A negative char would index before the table.
  for (unsigned char b : bytes) {
    if (!s.empty()) s += ' ';
    s += kDigits[b >> 4];
    s += kDigits[b & 15];
  }
  return s;
}

// The bytes that stand for one value: the payload of a record holding only `value` under "k"
// in `member`, less what surrounds it (the same as around a zero, which takes one byte).
std::string ValueBytes(std::string_view member, const BinaryData& value, const BinaryData& zero) {
  const std::string payload = SaveFileFormat::EncodePayload(value);
  // MessagePack puts a string of up to 31 bytes behind the single byte 0xa0 plus its length, so
  // "_intVal" starts with a7. Then 81 opens a map with one entry, and a1 with "k" is its key.
  const std::string before = std::string(1, static_cast<char>(0xa0 | member.size())) + std::string(member) + "\x81\xa1k";
  const size_t at = payload.find(before);
  if (at == std::string::npos) return "<no value>";
  const size_t start = at + before.size();
  // The zero record has the same layout with a value of one byte, so what remains after that byte
  // is the tail both payloads share. For 128 the payload is two bytes longer than the zero one,
  // which leaves three bytes: d1 00 80.
  const size_t after = SaveFileFormat::EncodePayload(zero).size() - start - 1;
  return payload.substr(start, payload.size() - after - start);
}

TEST(SaveFileFormat, EachIntegerTakesTheSmallestSignedFormThatHoldsIt) {
  struct Case {
    int64_t value;
    const char* bytes;
  };
  // 0 to 127 and -32 to -1 fit in the type byte itself; beyond that d0, d1, d2 and d3 announce
  // signed values of 8, 16, 32 and 64 bits, high byte first. 128 does not fit in a signed byte, so
  // it takes the 16-bit form although an unsigned byte could hold it.
  const Case cases[] = {
      {0, "00"},
      {127, "7f"},  // the last positive fixint
      {128, "d1 00 80"},
      {255, "d1 00 ff"},
      {256, "d1 01 00"},
      {-1, "ff"},
      {-32, "e0"},  // the last negative fixint
      {-33, "d0 df"},
      {-128, "d0 80"},  // the int 8 edge
      {-129, "d1 ff 7f"},
      {32767, "d1 7f ff"},  // the int 16 edges
      {32768, "d2 00 00 80 00"},
      {-32768, "d1 80 00"},
      {-32769, "d2 ff ff 7f ff"},
      {65535, "d2 00 00 ff ff"},
      {65536, "d2 00 01 00 00"},
      {INT32_MAX, "d2 7f ff ff ff"},  // the int 32 edges
      {INT32_MIN, "d2 80 00 00 00"},
      {INT32_MAX + int64_t{1}, "d3 00 00 00 00 80 00 00 00"},
      {INT32_MIN - int64_t{1}, "d3 ff ff ff ff 7f ff ff ff"},
      {INT64_MAX, "d3 7f ff ff ff ff ff ff ff"},
      {INT64_MIN, "d3 80 00 00 00 00 00 00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const bool fits32 = c.value >= INT32_MIN && c.value <= INT32_MAX;
    BinaryData asLong, zeroLong;
    asLong._longVal["k"] = c.value;
    zeroLong._longVal["k"] = 0;
    EXPECT_EQ(Hex(ValueBytes("_longVal", asLong, zeroLong)), c.bytes);
    auto back = SaveFileFormat::DecodePayload(SaveFileFormat::EncodePayload(asLong));
    ASSERT_TRUE(back.ok()) << back.detail;
    EXPECT_EQ(back.data._longVal["k"], c.value);
    EXPECT_EQ(nlohmann::json::from_msgpack(SaveFileFormat::EncodePayload(asLong))["_longVal"]["k"].get<int64_t>(), c.value)
        << "any MessagePack reader gets the same number";
    // Larger values exist only as longs; the cast below would turn them into other numbers.
    if (!fits32) continue;
    BinaryData asInt, zeroInt;
    asInt._intVal["k"] = static_cast<int32_t>(c.value);
    zeroInt._intVal["k"] = 0;
    // The same expected bytes serve both members, so the width follows from the value and not from
    // the member that holds it.
    EXPECT_EQ(Hex(ValueBytes("_intVal", asInt, zeroInt)), c.bytes);
    back = SaveFileFormat::DecodePayload(SaveFileFormat::EncodePayload(asInt));
    ASSERT_TRUE(back.ok()) << back.detail;
    EXPECT_EQ(back.data._intVal["k"], c.value);
  }
}

}  // namespace
