#pragma once
// A whole save as one line of text a player can copy to another machine:
//   "DS" <version> "." <the text of data.bin> "." <12 hex digits>
// The middle part is the save file exactly as SaveFileFormat writes it (cipher, format,
// version, SHA-256 inside), and the check digits are the start of the SHA-256 of everything
// before them, so a code that was cut short, mistyped or pasted into the wrong place is told
// apart before anything is deciphered. Every version keeps this frame; only what the middle
// part holds may change, so an older build can tell a newer code from a damaged one.
//
// White space anywhere (a code wrapped by a mail or chat program) is ignored.
#include "persistence/BinaryData.h"
#include "persistence/SaveFileFormat.h"

#include <cstddef>
#include <string>
#include <string_view>

class SaveCode {
 public:
  static constexpr std::string_view kPrefix = "DS";
  static constexpr int kVersion = 1;
  static constexpr size_t kCheckDigits = 12;
  // A save file may be 16 MiB; its code a little more. Anything longer is not a code.
  static constexpr size_t kMaxCodeBytes = SaveFileFormat::kMaxFileBytes + 64;
  // A file holding a code (savecode.txt) is read up to this: room for the code and white space
  // around it, as a text editor or a paste may leave.
  static constexpr size_t kMaxCodeFileBytes = kMaxCodeBytes * 2;
  // The file an export writes into the document folder (and an import reads when the
  // clipboard is empty).
  static constexpr std::string_view kFileName = "savecode.txt";

  // Why a text is not a code this build can import, each with its own message.
  enum class Fault {
    None,
    Empty,         // nothing but white space
    NotACode,      // does not start like one, or far too long
    Truncated,     // the end is missing (the check digits or more)
    Damaged,       // a character is changed, missing or added
    NewerVersion,  // a newer build made it (its code frame or its save record)
    OtherKey,      // whole, but enciphered with another key (another build of the game)
  };
  static std::string_view Describe(Fault fault);

  struct Decoded {
    BinaryData data;
    Fault fault = Fault::None;
    std::string detail;  // what exactly was wrong, for logs and the save tool
    bool ok() const { return fault == Fault::None; }
  };

  // Throws like SaveFileFormat::EncodeFile (a bad key length, a record too large).
  static std::string Encode(const BinaryData& data, std::string_view key);
  // The code of a save file's text as it is on disk.
  static std::string FromFileText(std::string_view fileText);
  // Never throws for bad input (a bad key length still throws AES::BadKey).
  static Decoded Decode(std::string_view text, std::string_view key);

  // The check digits of a code's head and body (lower-case hex), for tools and tests.
  static std::string CheckDigits(std::string_view headAndBody);
};
