/*
 * Runs the request parser on plain strings, with no socket or server involved. Parse turns method,
 * path, content type and body into a variant that holds either one kind of request or a refusal
 * with a status and a reason. CheckFraming looks at the raw head instead and decides whether the
 * length of the body can be read in only one way, while DecodeForm and EncodeForm are the form
 * coding by itself. Most cases sit in tables, and the calls share no state, so rows can be added
 * or moved freely.
 */
#include "server/RequestParser.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

constexpr const char* kForm = "application/x-www-form-urlencoded";
// A report that is complete and valid, so that the row using it with PUT can only be refused for
// its method.
const std::string kReport = "reportId=r-1&userID=u&version=1.0&name=currencygold&kind=int&count=1";

// Fixes all but the body, for the tests that vary only the fields of a report.
RequestParser::Parsed ParseReport(const std::string& body) { return RequestParser::Parse("POST", "/banDoubt", kForm, body); }

// Each row is meant to break one rule, and where it breaks several the expected status fixes their
// order. GET /timestamp without a content type is 405 and not 415, so the method is checked before
// the type; DELETE / is 404, so an unknown path wins over a wrong method.
TEST(RequestParser, RefusesEachBadRequestWithItsStatusAndOneLineReason) {
  struct Case {
    const char* method;
    const char* path;
    const char* contentType;
    std::string body;
    int status;
    const char* reason;  // a part of the expected reason
  };
  // One character over the limit of 64, as longName is one over its 128.
  const std::string longId(65, 'a');
  const std::string longName(129, 'n');
  // The field rules apply to decoded values: a%2Fb is refused for its slash and %2B1 for its plus
  // sign. The bytes that are no UTF-8 are of three kinds: FF occurs in no character, C0 AF is an
  // overlong slash, and ED A0 80 is a surrogate. The last count is one more than an int64_t holds.
  // In the row about too many fields, timestamp and a to p make 17.
  const Case cases[] = {
      {"GET", "/timestamp", "", "", 405, "/timestamp takes POST"},
      {"PUT", "/banDoubt", kForm, kReport, 405, "/banDoubt takes POST"},
      {"POST", "/health", kForm, "", 405, "/health takes GET"},
      {"post", "/timestamp", kForm, "timestamp=timestamp", 405, "takes POST"},
      {"POST", "/timestamp/", kForm, "timestamp=timestamp", 404, "no such endpoint"},
      {"POST", "/TimeStamp", kForm, "timestamp=timestamp", 404, "no such endpoint"},
      {"POST", "/timestamp", "", "timestamp=timestamp", 415, "application/x-www-form-urlencoded"},
      {"POST", "/timestamp", "text/plain", "timestamp=timestamp", 415, "content type"},
      {"POST", "/timestamp", "application/x-www-form-urlencodedx", "timestamp=timestamp", 415, "content type"},
      {"POST", "/timestamp", kForm, std::string(4097, 'a'), 413, "4096 bytes"},
      {"POST", "/timestamp", kForm, "", 400, "missing field timestamp"},
      {"POST", "/timestamp", kForm, "timestamp=now", 400, "field timestamp must be \"timestamp\""},
      {"POST", "/timestamp", kForm, "timestamp=timestamp&timestamp=timestamp", 400, "given more than once"},
      {"POST", "/timestamp", kForm, "timestamp=timestamp&lang=e%ZZ", 400, "malformed %-escape"},
      {"POST", "/timestamp", kForm, "timestamp=timestamp&lang=%4", 400, "malformed %-escape"},
      {"POST", "/timestamp", kForm, "timestamp=timestamp&lang=en%0A", 400, "field lang"},
      {"POST", "/timestamp", kForm, "timestamp=timestamp&lang=" + std::string(17, 'e'), 400, "field lang"},
      {"POST", "/timestamp", kForm, "timestamp=timestamp&isDev=yes", 400, "field isDev must be 0 or 1"},
      {"POST", "/timestamp", kForm, "timestamp=timestamp&a=1&b=2&c=3&d=4&e=5&f=6&g=7&h=8&i=9&j=10&k=11&l=12&m=13&n=14&o=15&p=16", 400, "more than 16 form fields"},
      {"POST", "/banDoubt", kForm, "userID=u&version=1&name=n&kind=int&count=1", 400, "missing field reportId"},
      {"POST", "/banDoubt", kForm, "reportId=&userID=u&version=1&name=n&kind=int&count=1", 400, "field reportId must be 1 to 64"},
      {"POST", "/banDoubt", kForm, "reportId=" + longId + "&userID=u&version=1&name=n&kind=int&count=1", 400, "field reportId"},
      {"POST", "/banDoubt", kForm, "reportId=a%2Fb&userID=u&version=1&name=n&kind=int&count=1", 400, "field reportId"},
      {"POST", "/banDoubt", kForm, "reportId=a&version=1&name=n&kind=int&count=1", 400, "missing field userID"},
      {"POST", "/banDoubt", kForm, "reportId=a&userID=%FF&version=1&name=n&kind=int&count=1", 400, "field userID is not plain UTF-8 text"},
      {"POST", "/banDoubt", kForm, "reportId=a&userID=%C0%AF&version=1&name=n&kind=int&count=1", 400, "field userID is not plain"},
      {"POST", "/banDoubt", kForm, "reportId=a&userID=%ED%A0%80&version=1&name=n&kind=int&count=1", 400, "field userID is not plain"},
      {"POST", "/banDoubt", kForm, "reportId=a&userID=a%00b&version=1&name=n&kind=int&count=1", 400, "field userID is not plain"},
      {"POST", "/banDoubt", kForm, "reportId=a&userID=u&version=&name=n&kind=int&count=1", 400, "field version is empty"},
      {"POST", "/banDoubt", kForm, "reportId=a&userID=u&version=" + std::string(33, '1') + "&name=n&kind=int&count=1", 400, "field version is longer than 32 characters"},
      {"POST", "/banDoubt", kForm, "reportId=a&userID=u&version=1&name=" + longName + "&kind=int&count=1", 400, "field name is longer than 128"},
      {"POST", "/banDoubt", kForm, "reportId=a&userID=u&version=1&name=n&kind=float&count=1", 400, "field kind must be int, long, bigint or string"},
      {"POST", "/banDoubt", kForm, "reportId=a&userID=u&version=1&name=n&kind=int&count=0", 400, "field count"},
      {"POST", "/banDoubt", kForm, "reportId=a&userID=u&version=1&name=n&kind=int&count=-1", 400, "field count"},
      {"POST", "/banDoubt", kForm, "reportId=a&userID=u&version=1&name=n&kind=int&count=%2B1", 400, "field count"},
      {"POST", "/banDoubt", kForm, "reportId=a&userID=u&version=1&name=n&kind=int&count=1x", 400, "field count"},
      {"POST", "/banDoubt", kForm, "reportId=a&userID=u&version=1&name=n&kind=int&count=9223372036854775808", 400, "field count"},
      {"POST", "/banDoubt", kForm, "reportId=a&userID=u&version=1&name=n&kind=int", 400, "missing field count"},
      {"DELETE", "/", "", "", 404, "no such endpoint"},
  };
  for (const auto& c : cases) {
    auto parsed = RequestParser::Parse(c.method, c.path, c.contentType, c.body);
    const auto* refusal = std::get_if<RequestParser::Refusal>(&parsed);
    // Only the start of the body goes into the message, since one row sends 4097 bytes.
    std::string what = std::string(c.method) + " " + c.path + " " + c.body.substr(0, 80);
    // Fatal, because the next lines dereference the pointer.
    ASSERT_NE(refusal, nullptr) << what;
    EXPECT_EQ(refusal->status, c.status) << what;
    // Compares a part of the reason, so the wording around it can change without touching the
    // table.
    EXPECT_NE(refusal->reason.find(c.reason), std::string::npos) << what << ": " << refusal->reason;
    EXPECT_EQ(refusal->reason.find('\n'), std::string::npos) << what;
    // HTTP wants an Allow header with a 405, so the refusal must name the allowed methods then,
    // and in no other case.
    EXPECT_EQ(!refusal->allow.empty(), c.status == 405) << what;
  }
}

TEST(RequestParser, TakesTheRequestsTheGameSends) {
  // A parameter after the media type is accepted, and the type is compared without regard to case.
  // The refused type ending in "urlencodedx" above shows that a mere prefix is not enough.
  auto t = RequestParser::Parse("POST", "/timestamp", "application/x-www-form-urlencoded; charset=UTF-8",
                                "timestamp=timestamp&lang=en&isDev=1");
  ASSERT_TRUE(std::holds_alternative<RequestParser::TimestampAsk>(t));
  EXPECT_EQ(std::get<RequestParser::TimestampAsk>(t).lang, "en");
  EXPECT_TRUE(std::get<RequestParser::TimestampAsk>(t).isDev);
  // Without lang and isDev, and with fields the server does not know (ignored).
  EXPECT_TRUE(std::holds_alternative<RequestParser::TimestampAsk>(
      RequestParser::Parse("POST", "/timestamp", "Application/X-WWW-Form-URLEncoded", "future=1&timestamp=timestamp")));
  EXPECT_TRUE(std::holds_alternative<RequestParser::HealthAsk>(RequestParser::Parse("GET", "/health", "", "")));
  EXPECT_TRUE(std::holds_alternative<RequestParser::HealthAsk>(RequestParser::Parse("HEAD", "/health", "", "")));

  // Values at the edge of what is allowed: all kinds of character a reportId may have, the largest
  // count, and an empty userID. A userID that is absent is refused, so empty and missing must stay
  // distinct.
  auto r = ParseReport(
      "reportId=Ab_9-z&userID=&version=1.2.0&name=drill%20lv%EC%A0%95&kind=bigint&count=9223372036854775807"
      "&lang=ko&isDev=0");
  // The reason is read only if the assertion fails. Otherwise r holds a Report, and this std::get
  // would throw.
  ASSERT_TRUE(std::holds_alternative<Report>(r)) << std::get<RequestParser::Refusal>(r).reason;
  const Report& report = std::get<Report>(r);
  EXPECT_EQ(report.reportId, "Ab_9-z");
  EXPECT_EQ(report.userID, "");
  EXPECT_EQ(report.name, "drill lv\xEC\xA0\x95");
  EXPECT_EQ(report.kind, "bigint");
  EXPECT_EQ(report.count, 9223372036854775807);
  EXPECT_EQ(report.lang, "ko");
  EXPECT_FALSE(report.isDev);
}

TEST(RequestParser, LimitsCountCharactersNotBytes) {
  // Each character takes nine bytes when escaped, so the name adds 128 * 9 = 1152 bytes to the
  // body, well below the 4096 at which the size and not the name would be refused.
  std::string name;
  for (int i = 0; i < 128; ++i) name += "%EC%A0%95";  // 128 characters, 384 bytes
  auto ok = ParseReport("reportId=a&userID=u&version=1&name=" + name + "&kind=int&count=1");
  EXPECT_TRUE(std::holds_alternative<Report>(ok));
  // A single ASCII letter makes it 129 characters. A limit in bytes would already have refused the
  // name above.
  auto tooLong = ParseReport("reportId=a&userID=u&version=1&name=" + name + "x&kind=int&count=1");
  EXPECT_TRUE(std::holds_alternative<RequestParser::Refusal>(tooLong));
}

TEST(RequestParser, FormDecodingAndEncodingRoundTrip) {
  struct Case {
    const char* body;
    RequestParser::Fields fields;
  };
  // The body is split at '&' and then at the first '=' before anything is unescaped, so %26 and
  // %3D stay part of a value and k=a=b has the value a=b. Empty pieces between two '&' are
  // dropped, and a name without '=' gets an empty value. The last row shows that decoding lets any
  // byte through; whether a field is proper text is decided later, in Parse.
  const Case cases[] = {
      {"", {}},
      {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
      {"a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
      {"flag&x=", {{"flag", ""}, {"x", ""}}},
      {"a+b=c+d%2Be", {{"a b", "c d+e"}}},
      {"k=%3D%26%25", {{"k", "=&%"}}},
      {"k=a=b", {{"k", "a=b"}}},
      {"%00=%ff", {{std::string("\0", 1), "\xff"}}},
  };
  for (const auto& c : cases) {
    RequestParser::Fields out;
    std::string why;
    ASSERT_TRUE(RequestParser::DecodeForm(c.body, out, &why)) << c.body;
    EXPECT_EQ(out, c.fields) << c.body;
    RequestParser::Fields again;
    // Compares the fields and not the text, because encoding need not give back the same body:
    // a=1&&b=2& loses its empty pieces.
    ASSERT_TRUE(RequestParser::DecodeForm(RequestParser::EncodeForm(out), again, &why));
    // A second, fresh target is used, so fields left over from the first decoding cannot make this
    // pass.
    EXPECT_EQ(again, out) << c.body;
  }
}

// If two programs on the way read a different length from the same head, one of them takes the
// rest of a body for a new request. So a doubtful head is refused even when its values agree, such
// as 19 given twice.
TEST(RequestParser, FramingOfTheBodyHasOneReadingOrIsRefused) {
  struct Case {
    std::string headers;  // after "POST /timestamp HTTP/1.1\r\n", without the empty line
    int status;           // 0: taken
    const char* reason;
    // Compared only for heads that are taken or get a 413; the values in the rows with 400 are not
    // checked.
    bool declaresBody;
  };
  // The size limit is inclusive and looks at the number, not its digits: 0004096 is taken, 4097 is
  // not. The long row of nines fits no 64-bit integer and must still give 413, so an overflow has
  // to count as too large and must not wrap round to a small length. A space before the colon is
  // refused too, since some readers would skip such a header and others would obey it.
  const Case cases[] = {
      {"Content-Length: 19\r\n", 0, "", true},
      {"content-length:19\r\n", 0, "", true},
      {"Content-Length: 0004096\r\n", 0, "", true},
      {"Transfer-Encoding: chunked\r\n", 0, "", true},
      {"Transfer-Encoding: Chunked \r\n", 0, "", true},
      {"Host: x\r\n", 0, "", false},
      {"Content-Length: 19\r\nContent-Length: 40\r\n", 400, "Content-Length given more than once", true},
      {"Content-Length: 19\r\ncontent-length: 19\r\n", 400, "Content-Length given more than once", true},
      {"Content-Length: 19, 19\r\n", 400, "Content-Length must be one number", true},
      {"Content-Length: +19\r\n", 400, "Content-Length must be one number", true},
      {"Content-Length: %31%39\r\n", 400, "Content-Length must be one number", true},
      {"Content-Length:\r\n", 400, "Content-Length must be one number", true},
      {"Content-Length : 19\r\n", 400, "malformed header name", false},
      {"Content-Length\t: 19\r\n", 400, "malformed header name", false},
      {"Host: x\r\n Content-Length: 19\r\n", 400, "folded header line", false},
      {"Content-Length: 19\r\nTransfer-Encoding: chunked\r\n", 400, "Content-Length together with Transfer-Encoding", true},
      {"Transfer-Encoding: chunked\r\nContent-Length: 0\r\n", 400, "together", true},
      {"Transfer-Encoding: gzip, chunked\r\n", 400, "transfer coding \"gzip\" is not supported (only chunked)", true},
      {"Transfer-Encoding: chunked, identity\r\n", 400, "\"identity\" is not supported", true},
      {"Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", 400, "chunked given more than once", true},
      {"Transfer-Encoding: xchunked\r\n", 400, "\"xchunked\" is not supported", true},
      {"Transfer-Encoding:\r\n", 400, "\"\" is not supported", true},
      {"Content-Length: 4097\r\n", 413, "body larger than 4096 bytes", true},
      {"Content-Length: 10000000000\r\n", 413, "body larger than 4096 bytes", true},
      {"Content-Length: 99999999999999999999999999\r\n", 413, "body larger", true},
      {"X-A: 1\rContent-Length: 5\r\n", 400, "bare CR", false},
      {"X-A: 1\nContent-Length: 5\r\n", 400, "bare LF", false},
      {std::string("X-A: 1\0\r\n", 10), 400, "NUL byte", false},
  };
  for (const auto& c : cases) {
    const std::string head = "POST /timestamp HTTP/1.1\r\n" + c.headers + "\r\n";
    bool declaresBody = false;
    // Returns something that converts to false when the head is fine, so a 0 in the table stands
    // for no refusal.
    auto refusal = RequestParser::CheckFraming(head, declaresBody);
    EXPECT_EQ(refusal ? refusal->status : 0, c.status) << c.headers;
    if (refusal) EXPECT_NE(refusal->reason.find(c.reason), std::string::npos) << c.headers << ": " << refusal->reason;
    // After a 413 the flag still has to be right: the body was announced and may be on its way,
    // though it is not wanted.
    if (!refusal || refusal->status == 413) EXPECT_EQ(declaresBody, c.declaresBody) << c.headers;
  }

  // A body where the method has none would be read as the next request; so would a
  // transfer coding in HTTP/1.0, which has none.
  struct Line {
    const char* head;
    int status;
  };
  // A length of 0 with GET is accepted, because no byte follows that could be mistaken for a
  // request.
  const Line lines[] = {
      {"GET /health HTTP/1.1\r\nContent-Length: 5\r\n\r\n", 400},
      {"GET /health HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
      {"GET /health HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 0},
      {"HEAD /health HTTP/1.1\r\n\r\n", 0},
      {"POST /banDoubt HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
      {"POST /banDoubt HTTP/1.0\r\nContent-Length: 3\r\n\r\n", 0},
  };
  for (const auto& l : lines) {
    bool declaresBody = false;
    auto refusal = RequestParser::CheckFraming(l.head, declaresBody);
    EXPECT_EQ(refusal ? refusal->status : 0, l.status) << l.head;
  }
}

}  // namespace
