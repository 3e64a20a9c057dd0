#pragma once
// The layers of "data.bin", from the outside in:
//   1. the text cipher's output (AES-ECB with PKCS #7 padding, Base64) of
//   2. a Base64 text of
//   3. a buffer: the record of layer 4 followed by zero bytes up to a power of two, where
//   4. the record is a header (magic, format version, payload length), the dictionaries as
//      MessagePack (persistence/MessagePack.h), and a SHA-256 of both.
// docs/save-format.md has the byte layout and how to take a file apart by hand.
#include "persistence/BinaryData.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class SaveFileFormat {
 public:
  static constexpr std::string_view kMagic = "DSAV";
  static constexpr uint16_t kVersion = 1;
  static constexpr size_t kHeaderBytes = 12;
  static constexpr size_t kChecksumBytes = 32;
  static constexpr size_t kMinBuffer = 256;
  // A save of a few hundred entries is tens of kilobytes; anything near this is not ours.
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;

  // Why a file or buffer could not be read, outermost layer first.
  enum class Fault {
    None,
    Unreadable,     // the file system refused
    TooLarge,       // longer than kMaxFileBytes
    Empty,          // no bytes at all
    NotCipherText,  // layer 1 is not Base64
    CipherFailed,   // wrong key, bad block length or bad padding
    NotBase64,      // layer 2 is not Base64
    Truncated,      // layer 3 is shorter than the record it announces
    BadMagic,       // not a save record
    NewerVersion,   // written by a newer format than this build reads
    BadChecksum,    // the record's bytes were changed
    BadRecord,      // the checksum holds but the dictionaries do not decode
  };
  static std::string_view Describe(Fault fault);

  struct Decoded {
    BinaryData data;
    Fault fault = Fault::None;
    std::string detail;  // what exactly was wrong, for logs and the inspector
    bool ok() const { return fault == Fault::None; }
  };

  // Layer 4: header, MessagePack dictionaries, checksum.
  static std::string EncodeRecord(const BinaryData& data);
  // Layer 3: the record padded with zero bytes.
  static std::string EncodeBuffer(const BinaryData& data);
  // Layer 2: the Base64 text of layer 3.
  static std::string EncodeText(const BinaryData& data);
  // Layer 1: the whole file. Throws AES::BadKey for a key of the wrong length, and
  // std::length_error for a record whose file would exceed kMaxFileBytes.
  static std::string EncodeFile(const BinaryData& data, std::string_view key);

  // Each reader accepts its layer and everything inside it; trailing bytes after the record
  // are ignored. None of them throws for bad input (a bad key length still throws AES::BadKey).
  static Decoded DecodePayload(std::string_view messagePack);
  static Decoded DecodeBuffer(std::string_view bytes);
  static Decoded DecodeText(std::string_view base64);
  static Decoded DecodeFile(std::string_view fileText, std::string_view key);
  // Reads and decodes a file (its size is checked before it is read). When fileText is given,
  // it receives the file's text as read.
  static Decoded ReadFile(const std::filesystem::path& file, std::string_view key, std::string* fileText = nullptr);

  // Wraps a payload into a record with a valid header and checksum (tools and fuzzing).
  static std::string WrapPayload(std::string_view messagePack, uint16_t version = kVersion, uint16_t flags = 0);
  static std::string EncodePayload(const BinaryData& data);
};
