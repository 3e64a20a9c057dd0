/*
 * Turns the typed dictionaries into the text of a save file and back. Writing nests the steps:
 * payload, framed record, zero-padded buffer, Base64 text, cipher text. Reading peels the same
 * layers from the outside in, each decoder handing its result to the next, and the first layer
 * that fails decides the fault returned. The functions share no state beyond the constants of the
 * header, so a layer can be encoded or decoded on its own.
 */
#include "persistence/SaveFileFormat.h"

#include "engine/core/FileRead.h"
#include "persistence/AES.h"
#include "persistence/Base64.h"
#include "persistence/MessagePack.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace {

// Writes the low bytes of v, least significant first, whatever the byte order of the machine: 300
// in two bytes becomes 0x2c 0x01. The string must already reach at + bytes, as nothing here grows
// it.
void PutLe(std::string& out, size_t at, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
uint64_t GetLe(std::string_view in, size_t at, int bytes) {
  uint64_t v = 0;
  // The cast to uint8_t keeps a byte such as 0xff from being sign-extended over the higher bytes,
  // and widening before the shift keeps its bits.
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
  return v;
}

std::array<unsigned char, SaveFileFormat::kChecksumBytes> Sha256(std::string_view bytes) {
  std::array<unsigned char, SaveFileFormat::kChecksumBytes> digest{};
  unsigned int n = 0;
  // A failed digest throws, so the zero-filled array is never returned as if it were a checksum.
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &n, EVP_sha256(), nullptr) != 1 || n != digest.size())
    throw std::runtime_error("SHA-256 failed");
  return digest;
}

// Builds a result with default data, so a caller never gets half-decoded dictionaries along with a
// fault.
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
  // Reached only by a value outside the enumeration; without a default label, compilers can warn
  // when a new Fault has no case.
  return "unknown";
}

std::string SaveFileFormat::EncodePayload(const BinaryData& data) { return MessagePack::Encode(data); }

std::string SaveFileFormat::WrapPayload(std::string_view payload, uint16_t version, uint16_t flags) {
  // The header keeps the length in four bytes, so a longer payload would be recorded with its high
  // bits cut off.
  if (payload.size() > std::numeric_limits<uint32_t>::max()) throw std::length_error("save record too large");
  std::string out(kHeaderBytes, '\0');
  std::memcpy(out.data(), kMagic.data(), kMagic.size());
  PutLe(out, 4, version, 2);
  PutLe(out, 6, flags, 2);  // none are defined in version 1
  PutLe(out, 8, payload.size(), 4);
  out.append(payload);
  // The digest is taken before it is appended and so covers header and payload only, the same
  // range DecodeBuffer hashes.
  auto digest = Sha256(out);
  out.append(reinterpret_cast<const char*>(digest.data()), digest.size());
  return out;
}

std::string SaveFileFormat::EncodeRecord(const BinaryData& data) { return WrapPayload(EncodePayload(data)); }

std::string SaveFileFormat::EncodeBuffer(const BinaryData& data) {
  std::string buffer = EncodeRecord(data);
  // A 100-byte payload makes a record of 12 + 100 + 32 = 144 bytes, padded to 256; a 300-byte one
  // makes 344, padded to 512. A size that is already a power of two stays.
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
  std::string error;
  // Decode may have filled part of d.data before it failed; Failure starts from a new Decoded and
  // drops that.
  if (!MessagePack::Decode(payload, d.data, error)) return Failure(Fault::BadRecord, std::move(error));
  return d;
}

SaveFileFormat::Decoded SaveFileFormat::DecodeBuffer(std::string_view bytes) {
  if (bytes.empty()) return Failure(Fault::Empty, "no record bytes");
  // Too short for the fields below, so only the bytes present are compared with the magic: "DS"
  // reads as a cut record, "XY" as something else entirely.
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
  // The first test must come first: it ensures that the subtraction in the second cannot wrap. In
  // a 256-byte buffer 244 bytes follow the header, so a length of 212 leaves exactly 32 for the
  // checksum and passes, while 213 is refused.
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
  // Tested after the version, so a newer record that uses flags is reported as newer and not as
  // foreign.
  if (flags != 0) return Failure(Fault::BadMagic, fmt::format("unknown flags {0:#x}", flags));
  // Cutting at the announced length keeps the checksum and the zero padding away from the
  // MessagePack decoder.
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
  // Only a text that is not Base64 gets its own fault; the other causes share CipherFailed.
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
  // Moved only after decoding, which views this text. The caller gets it even when decoding
  // failed, but not when the read itself did.
  if (fileText) *fileText = std::move(read.text);
  return d;
}
