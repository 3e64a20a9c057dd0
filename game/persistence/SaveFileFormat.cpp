#include "persistence/SaveFileFormat.h"

#include "engine/core/FileRead.h"
#include "persistence/AES.h"
#include "persistence/Base64.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <array>
#include <cmath>
#include <bit>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

// The seven members, in record order; index = position on disk.
constexpr std::array<std::string_view, 7> kMembers = {
    "_stringVal", "_intVal", "_boolVal", "_floatVal", "_longVal", "_doubleVal", "_jsonStringVal"};

// --- MessagePack writer (big-endian, the compact forms) -------------------------------------

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void MapHeader(size_t n) {
    if (n <= 15) {
      Byte(0x80 | n);
    } else if (n <= 0xffff) {
      Byte(0xde);
      Be(static_cast<uint16_t>(n));
    } else {
      Byte(0xdf);
      Be(static_cast<uint32_t>(n));
    }
  }
  void Str(std::string_view s) {
    size_t n = s.size();
    if (n <= 31) {
      Byte(0xa0 | n);
    } else if (n <= 0xff) {
      Byte(0xd9);
      Byte(n);
    } else if (n <= 0xffff) {
      Byte(0xda);
      Be(static_cast<uint16_t>(n));
    } else {
      Byte(0xdb);
      Be(static_cast<uint32_t>(n));
    }
    out_.append(s);
  }
  void Value(const std::string& s) { Str(s); }
  void Value(bool b) { Byte(b ? 0xc3 : 0xc2); }
  void Value(int32_t v) { Value(static_cast<int64_t>(v)); }
  void Value(int64_t v) {
    if (v >= 0 && v <= 127) {
      Byte(static_cast<size_t>(v));
    } else if (v >= -32 && v < 0) {
      Byte(static_cast<uint8_t>(static_cast<int8_t>(v)));
    } else if (v >= INT8_MIN && v <= INT8_MAX) {
      Byte(0xd0);
      Byte(static_cast<uint8_t>(static_cast<int8_t>(v)));
    } else if (v >= INT16_MIN && v <= INT16_MAX) {
      Byte(0xd1);
      Be(static_cast<uint16_t>(static_cast<int16_t>(v)));
    } else if (v >= INT32_MIN && v <= INT32_MAX) {
      Byte(0xd2);
      Be(static_cast<uint32_t>(static_cast<int32_t>(v)));
    } else {
      Byte(0xd3);
      Be(static_cast<uint64_t>(v));
    }
  }
  void Value(float f) {
    Byte(0xca);
    Be(std::bit_cast<uint32_t>(f));
  }
  void Value(double d) {
    Byte(0xcb);
    Be(std::bit_cast<uint64_t>(d));
  }

  template <class T>
  void Dictionary(std::string_view name, const BinaryData::Dictionary<T>& dict) {
    Str(name);
    MapHeader(dict.size());
    for (const auto& [key, value] : dict) {
      Str(key);
      Value(value);
    }
  }

 private:
  void Byte(size_t b) { out_.push_back(static_cast<char>(static_cast<uint8_t>(b))); }
  template <class U>
  void Be(U v) {
    for (int shift = (sizeof(U) - 1) * 8; shift >= 0; shift -= 8) Byte(static_cast<uint8_t>(v >> shift));
  }
  std::string& out_;
};

// --- MessagePack reader: nlohmann's parser feeding this handler ------------------------------
// The handler accepts exactly one shape, a map of (at most) the seven members, each a map of
// text keys to scalars of the member's type; anything else stops the parse, so nesting can
// never run deep.

class RecordSax {
 public:
  using json = nlohmann::json;
  explicit RecordSax(BinaryData& out) : out_(out) {}

  bool null() { return Fail("null value"); }
  bool boolean(bool v) {
    if (member_ != 2) return Fail("boolean in a dictionary of another type");
    return Put(out_._boolVal, v);
  }
  bool number_integer(json::number_integer_t v) { return Integer(v); }
  bool number_unsigned(json::number_unsigned_t v) {
    if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return Fail("integer out of range");
    return Integer(static_cast<int64_t>(v));
  }
  bool number_float(json::number_float_t v, const json::string_t&) {
    if (member_ == 3) {
      // Only float32 values are ever written here; a wider one is a foreign record.
      if (std::isfinite(v) && static_cast<double>(static_cast<float>(v)) != v) return Fail("float out of range");
      return Put(out_._floatVal, static_cast<float>(v));
    }
    if (member_ == 5) return Put(out_._doubleVal, v);
    return Fail("float in a dictionary of another type");
  }
  bool string(json::string_t& v) {
    if (member_ == 0) return Put(out_._stringVal, std::move(v));
    if (member_ == 6) return Put(out_._jsonStringVal, std::move(v));
    return Fail("text in a dictionary of another type");
  }
  bool binary(json::binary_t&) { return Fail("binary value"); }
  bool start_array(size_t) { return Fail("array"); }
  bool end_array() { return Fail("array"); }

  bool start_object(size_t) {
    if (depth_ == 0) {
      depth_ = 1;
      return true;
    }
    if (depth_ == 1 && member_ >= 0 && !inDictionary_) {
      depth_ = 2;
      inDictionary_ = true;
      return true;
    }
    return Fail("nested map");
  }
  bool key(json::string_t& k) {
    if (depth_ == 1) {
      for (size_t i = 0; i < kMembers.size(); ++i) {
        if (k == kMembers[i]) {
          if (seen_[i]) return Fail(fmt::format("member {0} appears twice", k));
          seen_[i] = true;
          member_ = static_cast<int>(i);
          inDictionary_ = false;
          return true;
        }
      }
      return Fail("unknown member");
    }
    pendingKey_ = std::move(k);
    havePendingKey_ = true;
    return true;
  }
  bool end_object() {
    if (depth_ == 2) {
      depth_ = 1;
      member_ = -1;
      return true;
    }
    if (depth_ == 1) {
      depth_ = 0;
      done_ = true;
      return true;
    }
    return Fail("unbalanced map");
  }
  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& e) {
    if (error_.empty()) error_ = fmt::format("MessagePack error at byte {0}: {1}", position, e.what());
    return false;
  }

  bool done() const { return done_; }
  const std::string& error() const { return error_; }

 private:
  bool Integer(int64_t v) {
    if (member_ == 1) {
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return Fail("integer out of 32-bit range");
      return Put(out_._intVal, static_cast<int32_t>(v));
    }
    if (member_ == 4) return Put(out_._longVal, v);
    return Fail("integer in a dictionary of another type");
  }
  template <class T, class V>
  bool Put(BinaryData::Dictionary<T>& dict, V&& v) {
    if (depth_ != 2 || !havePendingKey_) return Fail("value outside a dictionary");
    havePendingKey_ = false;
    auto [it, inserted] = dict.try_emplace(std::move(pendingKey_), std::forward<V>(v));
    if (!inserted) return Fail("a key appears twice");
    return true;
  }
  bool Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }

  BinaryData& out_;
  int depth_ = 0;
  int member_ = -1;
  bool inDictionary_ = false;
  bool seen_[kMembers.size()] = {};
  std::string pendingKey_;
  bool havePendingKey_ = false;
  bool done_ = false;
  std::string error_;
};

void PutLe(std::string& out, size_t at, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
uint64_t GetLe(std::string_view in, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
  return v;
}

std::array<unsigned char, SaveFileFormat::kChecksumBytes> Sha256(std::string_view bytes) {
  std::array<unsigned char, SaveFileFormat::kChecksumBytes> digest{};
  unsigned int n = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &n, EVP_sha256(), nullptr) != 1 || n != digest.size())
    throw std::runtime_error("SHA-256 failed");
  return digest;
}

SaveFileFormat::Decoded Failure(SaveFileFormat::Fault fault, std::string detail) {
  SaveFileFormat::Decoded d;
  d.fault = fault;
  d.detail = std::move(detail);
  return d;
}

}  // namespace

std::string_view SaveFileFormat::Describe(Fault fault) {
  switch (fault) {
    case Fault::None: return "readable";
    case Fault::Unreadable: return "the file cannot be read";
    case Fault::TooLarge: return "the file is far too large to be a save";
    case Fault::Empty: return "the file is empty";
    case Fault::NotCipherText: return "the file is not cipher text (not Base64)";
    case Fault::CipherFailed: return "the file does not decipher with this key";
    case Fault::NotBase64: return "the deciphered text is not Base64";
    case Fault::Truncated: return "the record is cut short";
    case Fault::BadMagic: return "the contents are not a save record";
    case Fault::NewerVersion: return "the record was written by a newer format";
    case Fault::BadChecksum: return "the record's checksum does not match";
    case Fault::BadRecord: return "the record's dictionaries do not decode";
  }
  return "unknown";
}

std::string SaveFileFormat::EncodePayload(const BinaryData& data) {
  std::string out;
  Writer w(out);
  w.MapHeader(kMembers.size());
  w.Dictionary(kMembers[0], data._stringVal);
  w.Dictionary(kMembers[1], data._intVal);
  w.Dictionary(kMembers[2], data._boolVal);
  w.Dictionary(kMembers[3], data._floatVal);
  w.Dictionary(kMembers[4], data._longVal);
  w.Dictionary(kMembers[5], data._doubleVal);
  w.Dictionary(kMembers[6], data._jsonStringVal);
  return out;
}

std::string SaveFileFormat::WrapPayload(std::string_view payload, uint16_t version, uint16_t flags) {
  if (payload.size() > std::numeric_limits<uint32_t>::max()) throw std::length_error("save record too large");
  std::string out(kHeaderBytes, '\0');
  std::memcpy(out.data(), kMagic.data(), kMagic.size());
  PutLe(out, 4, version, 2);
  PutLe(out, 6, flags, 2);  // none are defined in version 1
  PutLe(out, 8, payload.size(), 4);
  out.append(payload);
  auto digest = Sha256(out);
  out.append(reinterpret_cast<const char*>(digest.data()), digest.size());
  return out;
}

std::string SaveFileFormat::EncodeRecord(const BinaryData& data) { return WrapPayload(EncodePayload(data)); }

std::string SaveFileFormat::EncodeBuffer(const BinaryData& data) {
  std::string buffer = EncodeRecord(data);
  buffer.resize(std::bit_ceil(std::max(buffer.size(), kMinBuffer)), '\0');
  return buffer;
}

std::string SaveFileFormat::EncodeText(const BinaryData& data) { return Base64::Encode(EncodeBuffer(data)); }

std::string SaveFileFormat::EncodeFile(const BinaryData& data, std::string_view key) {
  std::string file = AES::Encrypt(EncodeText(data), key);
  // Never write what the reader would refuse at the next start.
  if (file.size() > kMaxFileBytes) throw std::length_error(fmt::format("the save would be {0} bytes, over the limit", file.size()));
  return file;
}

SaveFileFormat::Decoded SaveFileFormat::DecodePayload(std::string_view payload) {
  Decoded d;
  RecordSax sax(d.data);
  bool parsed = nlohmann::json::sax_parse(payload.begin(), payload.end(), &sax, nlohmann::json::input_format_t::msgpack, true);
  if (!parsed || !sax.done()) {
    return Failure(Fault::BadRecord, sax.error().empty() ? std::string("incomplete record") : sax.error());
  }
  return d;
}

SaveFileFormat::Decoded SaveFileFormat::DecodeBuffer(std::string_view bytes) {
  if (bytes.empty()) return Failure(Fault::Empty, "no record bytes");
  if (bytes.size() < kHeaderBytes) {
    return Failure(bytes.substr(0, std::min(bytes.size(), kMagic.size())) == kMagic.substr(0, std::min(bytes.size(), kMagic.size()))
                       ? Fault::Truncated : Fault::BadMagic,
                   fmt::format("{0} bytes, shorter than the record header", bytes.size()));
  }
  if (bytes.substr(0, kMagic.size()) != kMagic) return Failure(Fault::BadMagic, "no record magic");
  uint64_t version = GetLe(bytes, 4, 2);
  uint64_t flags = GetLe(bytes, 6, 2);
  uint64_t length = GetLe(bytes, 8, 4);
  if (version == 0) return Failure(Fault::BadMagic, "format version 0");
  if (length > bytes.size() - kHeaderBytes || bytes.size() - kHeaderBytes - length < kChecksumBytes) {
    return Failure(Fault::Truncated, fmt::format("record announces {0} payload bytes, buffer holds {1}", length, bytes.size()));
  }
  // Every version keeps this frame, so the checksum is tested first: a damaged version field
  // reads as damage, and only an intact record from a newer build reads as newer.
  std::string_view covered = bytes.substr(0, kHeaderBytes + length);
  auto digest = Sha256(covered);
  if (std::memcmp(digest.data(), bytes.data() + covered.size(), digest.size()) != 0)
    return Failure(Fault::BadChecksum, "SHA-256 of the record does not match");
  if (version > kVersion) return Failure(Fault::NewerVersion, fmt::format("format version {0}, this build reads up to {1}", version, kVersion));
  if (flags != 0) return Failure(Fault::BadMagic, fmt::format("unknown flags {0:#x}", flags));
  return DecodePayload(bytes.substr(kHeaderBytes, length));
}

SaveFileFormat::Decoded SaveFileFormat::DecodeText(std::string_view base64) {
  if (base64.empty()) return Failure(Fault::Empty, "deciphered text is empty");
  auto bytes = Base64::Decode(base64);
  if (!bytes) return Failure(Fault::NotBase64, "deciphered text is not Base64");
  return DecodeBuffer(*bytes);
}

SaveFileFormat::Decoded SaveFileFormat::DecodeFile(std::string_view fileText, std::string_view key) {
  if (fileText.empty()) return Failure(Fault::Empty, "0 bytes");
  if (fileText.size() > kMaxFileBytes) return Failure(Fault::TooLarge, fmt::format("{0} bytes", fileText.size()));
  AES::DecryptFault why = AES::DecryptFault::None;
  auto plain = AES::TryDecrypt(fileText, key, &why);
  if (!plain) {
    if (why == AES::DecryptFault::NotBase64) return Failure(Fault::NotCipherText, "file text is not Base64");
    return Failure(Fault::CipherFailed, "wrong key, bad block length or bad padding");
  }
  return DecodeText(*plain);
}

SaveFileFormat::Decoded SaveFileFormat::ReadFile(const std::filesystem::path& file, std::string_view key, std::string* fileText) {
  engine::LimitedRead read = engine::ReadFileLimited(file, kMaxFileBytes);
  if (read.status == engine::LimitedRead::Status::TooLarge) return Failure(Fault::TooLarge, read.detail);
  if (!read.ok()) return Failure(Fault::Unreadable, read.detail);
  Decoded d = DecodeFile(read.text, key);
  if (fileText) *fileText = std::move(read.text);
  return d;
}
