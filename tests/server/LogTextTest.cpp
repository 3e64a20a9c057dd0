#include "server/LogText.h"

#include <gtest/gtest.h>

namespace {

TEST(LogText, KeepsPrintableAsciiAndEscapesEverythingElse) {
  struct Case {
    std::string in;
    const char* out;
  };
  const Case cases[] = {
      {"plain text 123 ~!", "plain text 123 ~!"},
      {"caf\xC3\xA9", "caf\\u00e9"},
      {"a\xE2\x80\xAE" "b", "a\\u202eb"},          // right-to-left override
      {"line\nnext\r\t\x1B[31m", "line\\u000anext\\u000d\\u0009\\u001b[31m"},
      {std::string("nul\0x", 5), "nul\\u0000x"},
      {"\x7F\xC2\x85", "\\u007f\\u0085"},
      {"\xF0\x9F\x92\x8E", "\\U0001f48e"},
      {"say \"hi\" \\o/", "say \\\"hi\\\" \\\\o/"},
      {"\xFF\xC3", "\\xff\\xc3"},                  // not UTF-8; cut short
      {"\xC0\xAF", "\\xc0\\xaf"},                  // overlong
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},          // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(LogText(c.in), c.out) << c.in;
}

TEST(LogText, CutsAfterTheGivenNumberOfCodePoints) {
  EXPECT_EQ(LogText("abcdef", 3), "abc...");
  EXPECT_EQ(LogText("abc", 3), "abc");
  EXPECT_EQ(LogText("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\\u00e9\\u00e9...");
  EXPECT_EQ(LogText(std::string(200, 'x')).size(), 83u);
}

}  // namespace
