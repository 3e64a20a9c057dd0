/*
 * Frames the text of a save file as a single line and takes it apart again. Encode and
 * FromFileText build head, body and check digits in that order, because the digits are computed
 * over what is already there. Decode runs the other way and from the outside in: white space,
 * head, check digits, version, then the body through SaveFileFormat. The order decides which fault
 * is reported, since the first test that fails ends the decoding.
 */
#include "persistence/SaveCode.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <array>
#include <cctype>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

SaveCode::Decoded Fail(SaveCode::Fault fault, std::string detail) {
  SaveCode::Decoded d;
  d.fault = fault;
  d.detail = std::move(detail);
  return d;
}

}  // namespace

std::string_view SaveCode::Describe(Fault fault) {
  switch (fault) {
    case Fault::None: return "a save code";
    case Fault::Empty: return "empty";
    case Fault::NotACode: return "not a save code";
    case Fault::Truncated: return "cut short";
    case Fault::Damaged: return "damaged";
    case Fault::NewerVersion: return "made by a newer version of the game";
    case Fault::OtherKey: return "made by another build of the game (another cipher key)";
  }
  return "unknown";
}

std::string SaveCode::CheckDigits(std::string_view headAndBody) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int n = 0;
  EVP_Digest(headAndBody.data(), headAndBody.size(), digest.data(), &n, EVP_sha256(), nullptr);
  std::string hex;
  // Each digest byte gives two digits, so 12 digits take the first 6 of the 32 bytes; kCheckDigits
  // has to stay even.
  for (size_t i = 0; i < kCheckDigits / 2; ++i) hex += fmt::format("{:02x}", digest[i]);
  return hex;
}

std::string SaveCode::FromFileText(std::string_view fileText) {
  std::string code = fmt::format("{0}{1}.", kPrefix, kVersion);
  code.append(fileText);
  // The digits are computed before the dot is appended, so they cover "DS1." and the body but not
  // the dot in front of them. Decode hashes up to the last dot for the same reason.
  code += '.' + CheckDigits(code);
  return code;
}

std::string SaveCode::Encode(const BinaryData& data, std::string_view key) { return FromFileText(SaveFileFormat::EncodeFile(data, key)); }

SaveCode::Decoded SaveCode::Decode(std::string_view text, std::string_view key) {
  // Tested on the raw text before anything is copied; the factor of two leaves room for white
  // space, and the exact limit follows once that is gone.
  if (text.size() > kMaxCodeBytes * 2) return Fail(Fault::NotACode, fmt::format("{0} bytes, far more than a save holds", text.size()));
  std::string code;
  code.reserve(text.size());
  for (char c : text) {
    if (!IsSpace(c)) code += c;
  }
  if (code.empty()) return Fail(Fault::Empty, "no text");
  if (code.size() > kMaxCodeBytes) return Fail(Fault::NotACode, fmt::format("{0} characters, more than a save holds", code.size()));

  // The head: "DS", the version's digits, a dot. A text that stops inside it is cut short.
  const std::string_view c = code;
  if (c.size() < kPrefix.size()) {
    // A lone "D" counts as cut short, while "X" is no code at all.
    return kPrefix.substr(0, c.size()) == c ? Fail(Fault::Truncated, "only the start of the head") : Fail(Fault::NotACode, "no \"DS\" at the start");
  }
  if (c.substr(0, kPrefix.size()) != kPrefix) return Fail(Fault::NotACode, "no \"DS\" at the start");
  size_t p = kPrefix.size();
  while (p < c.size() && std::isdigit(static_cast<unsigned char>(c[p]))) ++p;
  if (p == c.size()) return Fail(Fault::Truncated, "the code ends in its head");
  // "DS." has no digits and "DSx" no dot after them, so neither is a code. At most six digits
  // pass, which keeps the version sum below at 999999 or less, well inside an int.
  if (p == kPrefix.size() || c[p] != '.' || p - kPrefix.size() > 6) return Fail(Fault::NotACode, "no version after \"DS\"");
  const size_t bodyStart = p + 1;

  // The check digits follow the last dot; without them the end is missing.
  const size_t lastDot = c.rfind('.');
  // In "DS1.abc" the last dot is the head's own, at 3, just before bodyStart at 4: the text stops
  // somewhere in the body.
  if (lastDot < bodyStart) return Fail(Fault::Truncated, "the check digits are missing");
  const std::string_view check = c.substr(lastDot + 1);
  for (char ch : check) {
    if (!IsHex(ch)) return Fail(Fault::Damaged, "the check digits are not hexadecimal");
  }
  if (check.size() < kCheckDigits) return Fail(Fault::Truncated, fmt::format("{0} of {1} check digits", check.size(), kCheckDigits));
  if (check.size() > kCheckDigits) return Fail(Fault::Damaged, fmt::format("{0} check digits, not {1}", check.size(), kCheckDigits));
  std::string expected = CheckDigits(c.substr(0, lastDot));
  for (size_t i = 0; i < kCheckDigits; ++i) {
    // The expected digits are lower case, so a code whose check digits were typed in capitals
    // still matches.
    if (std::tolower(static_cast<unsigned char>(check[i])) != expected[i]) return Fail(Fault::Damaged, "the check digits do not match");
  }

  // Whole as written: only now do the version and the inside count.
  int version = 0;
  for (size_t i = kPrefix.size(); i < bodyStart - 1; ++i) version = version * 10 + (c[i] - '0');
  if (version > kVersion) return Fail(Fault::NewerVersion, fmt::format("code version {0}; this build reads {1}", version, kVersion));
  if (version < 1) return Fail(Fault::Damaged, fmt::format("code version {0}", version));
  const std::string_view body = c.substr(bodyStart, lastDot - bodyStart);
  if (body.find('.') != std::string_view::npos) return Fail(Fault::Damaged, "a dot inside the save");

  SaveFileFormat::Decoded inner = SaveFileFormat::DecodeFile(body, key);
  if (inner.ok()) {
    Decoded d;
    d.data = std::move(inner.data);
    return d;
  }
  using F = SaveFileFormat::Fault;
  std::string detail = fmt::format("{0} ({1})", SaveFileFormat::Describe(inner.fault), inner.detail);
  switch (inner.fault) {
    case F::NewerVersion: return Fail(Fault::NewerVersion, std::move(detail));
    // The text is exactly what its maker wrote; a cipher that fails on it had another key.
    case F::CipherFailed:
    // The check digits matched, so these three faults are put down to the key and not to a changed
    // character.
    case F::NotBase64:
    case F::BadMagic: return Fail(Fault::OtherKey, std::move(detail));
    default: return Fail(Fault::Damaged, std::move(detail));
  }
}
