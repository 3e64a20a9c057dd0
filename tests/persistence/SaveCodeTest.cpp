// A save code carries a whole save as one line; every way a code can go wrong on its way from
// one machine to another has its own fault, and none of them yields a record.
#include "persistence/AES.h"
#include "persistence/Base64.h"
#include "persistence/SaveCode.h"
#include "persistence/SaveFileFormat.h"
#include "tests/persistence/SaveTestFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One entry in each of four value types; the 30-digit text would not fit a 64-bit integer, so it
// must travel as text.
BinaryData Sample() {
  BinaryData d;
  d._intVal["lvDatalv"] = 7;
  d._stringVal["currencygold"] = "123456789012345678901234567890";
  d._boolVal["gameDataalreadyUse"] = true;
  d._floatVal["x"] = 0.5f;
  return d;
}

struct SaveCodeTest : ::testing::Test {
  SaveTestFolder folder;
  std::string key = AES::aesKey();
  std::string code = SaveCode::Encode(Sample(), key);
};

TEST_F(SaveCodeTest, ACodeIsOneLineThatGivesTheSameRecordBackEvenWhenWrapped) {
  EXPECT_EQ(code.find_first_of(" \n\r\t"), std::string::npos);
  EXPECT_EQ(code.rfind("DS1.", 0), 0u);
  auto d = SaveCode::Decode(code, key);
  ASSERT_TRUE(d.ok()) << d.detail;
  EXPECT_EQ(d.data, Sample());
  // As a mail program might pass it on: broken into lines, indented, a line feed at the end.
  std::string wrapped;
  // Every 60 characters get an indent and a CRLF, so Decode has to drop white space inside the
  // code as well as around it.
  for (size_t i = 0; i < code.size(); i += 60) wrapped += "  " + code.substr(i, 60) + "\r\n";
  EXPECT_TRUE(SaveCode::Decode(wrapped, key).ok());
  // The code of a file is the file's own text inside the frame.
  EXPECT_EQ(SaveCode::FromFileText(SaveFileFormat::EncodeFile(Sample(), key)), code);
}

TEST_F(SaveCodeTest, EveryWayACodeGoesWrongHasItsOwnFault) {
  using F = SaveCode::Fault;
  // Always yields a different character: an 'A' becomes 'B', anything else becomes 'A'.
  auto changed = [](std::string c, size_t at) {
    c[at] = c[at] == 'A' ? 'B' : 'A';
    return c;
  };
  // Whole and correctly framed, so only deciphering can fail.
  auto otherKey = [] {
    std::string k = "another-key-of-32-bytes-length!!";
    return SaveCode::Encode(Sample(), k);
  };
  // Builds a code whose check digits match its content, so that the version is the only thing
  // wrong. The digits cover head and body, but not the dot before them.
  auto framed = [](std::string head, std::string_view body) {
    std::string c = head + std::string(body);
    return c + "." + SaveCode::CheckDigits(c);
  };
  // Strips the 4 characters of "DS1." and the last 13, which are a dot and 12 check digits.
  const std::string body = code.substr(4, code.size() - 4 - 13);
  const std::pair<const char*, std::function<std::string()>> cases[] = {
      {"empty", [] { return std::string(); }},
      {"white space only", [] { return std::string(" \n\t "); }},
      {"not a code", [] { return std::string("hello, this is my game"); }},
      {"another prefix", [&] { return "XS1." + code.substr(4); }},
      {"cut inside the head", [] { return std::string("D"); }},
      {"cut after the head", [&] { return code.substr(0, 4); }},
      {"cut in the middle", [&] { return code.substr(0, code.size() / 2); }},
      {"cut in the check digits", [&] { return code.substr(0, code.size() - 5); }},
      {"cut just before the check digits", [&] { return code.substr(0, code.size() - 12); }},
      {"a character changed in the body", [&] { return changed(code, code.size() / 2); }},
      {"a character changed in the head", [&] { return "DS7" + code.substr(3); }},
      {"a character changed in the check", [&] { return changed(code, code.size() - 1); }},
      {"a character missing in the body", [&] { return code.substr(0, 100) + code.substr(101); }},
      {"a character added", [&] { return code.substr(0, 100) + "Q" + code.substr(100); }},
      {"a newer code version", [&] { return framed("DS2.", body); }},
      {"a newer record version", [&] {
         // Here the frame is the current one and the newer version sits inside the encrypted
         // record, so it shows only after deciphering.
         std::string record = SaveFileFormat::WrapPayload(SaveFileFormat::EncodePayload(Sample()), SaveFileFormat::kVersion + 1);
         std::string text = AES::Encrypt(Base64::Encode(record), key);
         return SaveCode::FromFileText(text);
       }},
      {"made with another key", otherKey},
  };
  // Matched to the cases by position; the assertion below checks the number, not the order. "D" is
  // Truncated because it begins a valid head. "DS7" with the old check digits is Damaged, while
  // "DS2." with matching ones is NewerVersion. A character lost from the body is Damaged, not
  // Truncated, as the end of the code is still there.
  const F expected[] = {F::Empty,     F::Empty,     F::NotACode,  F::NotACode,  F::Truncated, F::Truncated,
                        F::Truncated, F::Truncated, F::Truncated, F::Damaged,   F::Damaged,   F::Damaged,
                        F::Damaged,   F::Damaged,   F::NewerVersion, F::NewerVersion, F::OtherKey};
  static_assert(std::size(cases) == std::size(expected));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].first);
    auto d = SaveCode::Decode(cases[i].second(), key);
    EXPECT_EQ(d.fault, expected[i]) << SaveCode::Describe(d.fault) << ": " << d.detail;
    // Whatever the fault, the caller gets an empty record and never a partly read one.
    EXPECT_TRUE(d.data.Empty());
  }
}

}  // namespace
