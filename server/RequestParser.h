#pragma once
// Everything the server decides about a request before it touches the store: the endpoint,
// the method, the content type and the form fields with their limits. Pure functions, so the
// fuzzer and the tests call exactly what the server runs.
#include "server/Report.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class RequestParser {
 public:
  static constexpr size_t kMaxBodyBytes = 4096;
  static constexpr size_t kMaxFields = 16;
  static constexpr size_t kMaxReportIdLength = 64;
  static constexpr size_t kMaxUserIdLength = 128;  // characters (UTF-8 code points)
  static constexpr size_t kMaxVersionLength = 32;
  static constexpr size_t kMaxNameLength = 128;
  static constexpr size_t kMaxLangLength = 16;

  // A request the server turns down: a 4xx status and one line of plain text saying why.
  struct Refusal {
    int status = 400;
    std::string reason;
    std::string allow;  // for 405: the methods the endpoint takes
  };
  struct TimestampAsk {
    std::string lang;
    bool isDev = false;
  };
  // "/health" asks about the whole server, "/health/timestamp" and "/health/reports" about
  // one part, so that a balancer can route each path by the health of its own part.
  struct HealthAsk {
    enum class Part { all, timestamp, reports };
    Part part = Part::all;
  };
  struct MetricsAsk {};
  // A Report without receivedAt, which the server fills in.
  using Parsed = std::variant<Refusal, TimestampAsk, Report, HealthAsk, MetricsAsk>;

  // How the body of a request is framed, read from its head (the request line and the
  // header lines, each ending in CRLF, up to the empty line). Only one reading is allowed,
  // since a proxy in front that reads a request one way and this server another could be
  // made to smuggle a request past the proxy: one Content-Length of digits, or
  // "Transfer-Encoding: chunked" alone, or neither (no body). Repeated or conflicting
  // Content-Length, both headers, another transfer coding, a header name that is not a
  // token (a space before the colon), a folded line, a bare CR or LF, a body on a method
  // that has none: 400, and the connection ends. A declared length over kMaxBodyBytes: 413,
  // before a byte of the body is read. declaresBody says Content-Length or
  // Transfer-Encoding was given.
  static std::optional<Refusal> CheckFraming(std::string_view head, bool& declaresBody);

  // method and path as in the request line (path without the query), contentType the header's
  // value (empty when absent), body the raw request body.
  static Parsed Parse(std::string_view method, std::string_view path, std::string_view contentType,
                      std::string_view body);

  using Fields = std::vector<std::pair<std::string, std::string>>;
  // Decodes an application/x-www-form-urlencoded body ('+' is a space, %XX a byte) in order.
  // Empty pieces between '&' are skipped; a piece without '=' is a field with an empty value.
  // Returns false, with *why set, for a malformed %-escape.
  static bool DecodeForm(std::string_view body, Fields& out, std::string* why);
  // The inverse: letters, digits and "-._~" stay, every other byte becomes %XX.
  static std::string EncodeForm(const Fields& fields);
  // True for valid UTF-8 without control characters (U+0000-U+001F, U+007F-U+009F).
  static bool IsPlainText(std::string_view text);
  // Number of code points of valid UTF-8.
  static size_t CodePoints(std::string_view text);
};
