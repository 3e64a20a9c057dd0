/*
 * Turns an HTTP request into a typed ask, a checked report or a refusal. CheckFraming works on the
 * raw head and settles whether the body's length is declared in one clear way; Parse works on the
 * method, path, content type and body already split. Parse picks the endpoint, FormBody decodes
 * the fields, and ParseTimestamp or ParseReport checks them through Form, stopping at the first
 * refusal. In the helpers an empty optional means success and values come back through references.
 * Views handed out by Form point into the Fields local to Parse, so whatever is returned must copy
 * them.
 */
#include "server/RequestParser.h"

#include "server/Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

using Refusal = RequestParser::Refusal;

// allow is filled only for status 405, with the methods the path does take.
Refusal Refuse(int status, std::string reason, std::string allow = {}) {
  return Refusal{status, std::move(reason), std::move(allow)};
}

// EncodeForm also uses this set to decide what stays unescaped, so widening it changes both the
// ids accepted and the encoding.
bool IsIdChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
}

// Lengths are in bytes, which equal characters here because only ASCII passes. With minLength 0 an
// empty text is accepted.
bool IsIdText(std::string_view s, size_t minLength, size_t maxLength) {
  return s.size() >= minLength && s.size() <= maxLength && std::all_of(s.begin(), s.end(), IsIdChar);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Undoes form encoding for one key or value. On false, out may hold the part decoded so far.
bool DecodePiece(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      // Both hex digits must exist: in "a%4" i is 1 and the size 3, so 3 >= 3 refuses, while
      // "a%41" has size 4 and gives "aA".
      if (i + 2 >= in.size()) return false;
      int hi = HexValue(in[i + 1]);
      int lo = HexValue(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      // Any byte from 0 to 255 can come out, including NUL, so the checks on content have to run
      // after decoding.
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return true;
}

// Looks fields up by key without copying. Keys that no caller asks for are ignored, not refused.
class Form {
 public:
  explicit Form(const RequestParser::Fields& fields) : fields_(fields) {}

  // The value of a field the endpoint knows; a field given twice is refused, because which one
  // counts would be a guess.
  std::optional<Refusal> Get(std::string_view key, std::optional<std::string_view>& value) const {
    // CommonFields passes the same variable for two keys; without the reset, a lang found before
    // would make the first isDev look like a duplicate.
    value.reset();
    for (const auto& [k, v] : fields_) {
      if (k != key) continue;
      if (value) return Refuse(400, "field " + std::string(key) + " given more than once");
      value = v;
    }
    return std::nullopt;
  }

 private:
  const RequestParser::Fields& fields_;
};

// Requires the field to be present, not to be filled: "key=" passes with an empty value, and the
// caller decides whether that will do.
std::optional<Refusal> Required(const Form& form, std::string_view key, std::string_view& value) {
  std::optional<std::string_view> v;
  if (auto refusal = form.Get(key, v)) return refusal;
  if (!v) return Refuse(400, "missing field " + std::string(key));
  value = *v;
  return std::nullopt;
}

std::optional<Refusal> TextField(const Form& form, std::string_view key, size_t minLength, size_t maxLength,
                                 std::string& out) {
  std::string_view v;
  if (auto refusal = Required(form, key, v)) return refusal;
  const std::string name(key);
  // Checked before the length, so that CodePoints counts characters of valid text and not stray
  // bytes. The limit is in code points: "é" counts as 1 although it takes 2 bytes.
  if (!RequestParser::IsPlainText(v)) return Refuse(400, "field " + name + " is not plain UTF-8 text");
  const size_t length = RequestParser::CodePoints(v);
  if (length < minLength) return Refuse(400, "field " + name + " is empty");
  if (length > maxLength) {
    return Refuse(400, "field " + name + " is longer than " + std::to_string(maxLength) + " characters");
  }
  out = v;
  return std::nullopt;
}

// The fields every request of the game may carry: "lang" and "isDev".
std::optional<Refusal> CommonFields(const Form& form, std::string& lang, bool& isDev) {
  std::optional<std::string_view> v;
  // A missing lang or isDev leaves the caller's default as it is.
  if (auto refusal = form.Get("lang", v)) return refusal;
  if (v) {
    if (!IsIdText(*v, 0, RequestParser::kMaxLangLength)) {
      return Refuse(400, "field lang must be at most " + std::to_string(RequestParser::kMaxLangLength) +
                             " of [0-9A-Za-z_-]");
    }
    lang = *v;
  }
  if (auto refusal = form.Get("isDev", v)) return refusal;
  if (v) {
    if (*v != "0" && *v != "1") return Refuse(400, "field isDev must be 0 or 1");
    isDev = *v == "1";
  }
  return std::nullopt;
}

std::optional<Refusal> FormBody(std::string_view contentType, std::string_view body, RequestParser::Fields& fields) {
  // The size is tested before decoding, which bounds the work and memory the body can cost.
  if (body.size() > RequestParser::kMaxBodyBytes) {
    return Refuse(413, "body larger than " + std::to_string(RequestParser::kMaxBodyBytes) + " bytes");
  }
  // Parameters such as "; charset=UTF-8" are cut off; without a semicolon find gives npos and the
  // whole text stays.
  std::string_view media = contentType.substr(0, contentType.find(';'));
  while (!media.empty() && (media.back() == ' ' || media.back() == '\t')) media.remove_suffix(1);
  while (!media.empty() && (media.front() == ' ' || media.front() == '\t')) media.remove_prefix(1);
  constexpr std::string_view kForm = "application/x-www-form-urlencoded";
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The sizes are compared first because std::equal reads as many characters of kForm as media
  // has.
  if (media.size() != kForm.size() ||
      !std::equal(media.begin(), media.end(), kForm.begin(), [&](char a, char b) { return lower(a) == b; })) {
    return Refuse(415, "content type must be application/x-www-form-urlencoded");
  }
  std::string why;
  if (!RequestParser::DecodeForm(body, fields, &why)) return Refuse(400, why);
  // Repeated and unknown fields count here too.
  if (fields.size() > RequestParser::kMaxFields) {
    return Refuse(400, "more than " + std::to_string(RequestParser::kMaxFields) + " form fields");
  }
  return std::nullopt;
}

RequestParser::Parsed ParseTimestamp(const Form& form) {
  RequestParser::TimestampAsk ask;
  std::string_view v;
  if (auto refusal = Required(form, "timestamp", v)) return *refusal;
  if (v != "timestamp") return Refuse(400, "field timestamp must be \"timestamp\"");
  if (auto refusal = CommonFields(form, ask.lang, ask.isDev)) return *refusal;
  return ask;
}

// Fills a Report in a fixed order of checks, so a request with several faults is refused for the
// first of them. receivedAt keeps its default of 0, since the form carries no such time.
RequestParser::Parsed ParseReport(const Form& form) {
  Report report;
  std::string_view v;
  if (auto refusal = Required(form, "reportId", v)) return *refusal;
  if (!IsIdText(v, 1, RequestParser::kMaxReportIdLength)) {
    return Refuse(400, "field reportId must be 1 to " + std::to_string(RequestParser::kMaxReportIdLength) +
                           " of [0-9A-Za-z_-]");
  }
  report.reportId = v;
  if (auto refusal = TextField(form, "userID", 0, RequestParser::kMaxUserIdLength, report.userID)) return *refusal;
  if (auto refusal = TextField(form, "version", 1, RequestParser::kMaxVersionLength, report.version)) return *refusal;
  if (auto refusal = TextField(form, "name", 1, RequestParser::kMaxNameLength, report.name)) return *refusal;
  if (auto refusal = Required(form, "kind", v)) return *refusal;
  static constexpr std::array<std::string_view, 4> kKinds = {"int", "long", "bigint", "string"};
  if (std::find(kKinds.begin(), kKinds.end(), v) == kKinds.end()) {
    return Refuse(400, "field kind must be int, long, bigint or string");
  }
  report.kind = v;
  if (auto refusal = Required(form, "count", v)) return *refusal;
  int64_t count = 0;
  // from_chars would accept a minus sign, so digits are required separately. A value past the
  // int64_t range, such as 9223372036854775808, sets ec and is refused, while "007" is read as 7.
  const bool digits = !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), count);
  if (!digits || ec != std::errc() || end != v.data() + v.size() || count < 1) {
    return Refuse(400, "field count must be a whole number from 1 to " +
                           std::to_string(std::numeric_limits<int64_t>::max()));
  }
  report.count = count;
  if (auto refusal = CommonFields(form, report.lang, report.isDev)) return *refusal;
  return report;
}

}  // namespace

// The path is judged before the method and the method before the body, so an unknown path gives
// 404 whatever the method. Paths are compared whole: "/timestamp/" is not found.
RequestParser::Parsed RequestParser::Parse(std::string_view method, std::string_view path,
                                           std::string_view contentType, std::string_view body) {
  const bool timestamp = path == "/timestamp";
  const bool report = path == "/banDoubt";
  if (path == "/health" || path == "/health/timestamp" || path == "/health/reports") {
    if (method != "GET" && method != "HEAD") return Refuse(405, std::string(path) + " takes GET", "GET, HEAD");
    using Part = HealthAsk::Part;
    return HealthAsk{path == "/health" ? Part::all : path == "/health/timestamp" ? Part::timestamp : Part::reports};
  }
  if (path == "/metrics") {
    if (method != "GET" && method != "HEAD") return Refuse(405, "/metrics takes GET", "GET, HEAD");
    return MetricsAsk{};
  }
  if (!timestamp && !report) {
    return Refuse(404, "no such endpoint: the server has /timestamp, /banDoubt, /health and /metrics");
  }
  if (method != "POST") return Refuse(405, std::string(path) + " takes POST", "POST");
  Fields fields;
  if (auto refusal = FormBody(contentType, body, fields)) return *refusal;
  Form form(fields);
  return timestamp ? ParseTimestamp(form) : ParseReport(form);
}

namespace {

// A blank is not among these characters, so "Content-Length : 5" is refused as a malformed name
// instead of being taken for some other header.
bool IsTokenChar(char c) {
  static constexpr std::string_view kMarks = "!#$%&'*+-.^_`|~";
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         kMarks.find(c) != std::string_view::npos;
}

// lowerB must already be in lower case, as only a is converted.
bool SameLetters(std::string_view a, std::string_view lowerB) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == lowerB.size() && std::equal(a.begin(), a.end(), lowerB.begin(), [&](char x, char y) {
           return lower(x) == y;
         });
}

// Client text quoted in a refusal: short, printable ASCII.
std::string Printable(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, 32)) out.push_back(c >= 0x20 && c < 0x7F ? c : '?');
  return out;
}

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

// Walks the header lines for Content-Length and Transfer-Encoding and refuses a head that two
// readers could split differently. A refusal before the end of the header loop leaves declaresBody
// false; later refusals come after it is set.
std::optional<RequestParser::Refusal> RequestParser::CheckFraming(std::string_view head, bool& declaresBody) {
  declaresBody = false;
  // After this pass each CR is followed by LF and each LF preceded by CR, so the searches for
  // "\r\n" below find every line end.
  for (size_t i = 0; i < head.size(); ++i) {
    const char c = head[i];
    if (c == '\0') return Refuse(400, "NUL byte in the request head");
    if (c == '\r' && (i + 1 == head.size() || head[i + 1] != '\n')) return Refuse(400, "bare CR in the request head");
    if (c == '\n' && (i == 0 || head[i - 1] != '\r')) return Refuse(400, "bare LF in the request head");
  }
  const size_t lineEnd = head.find("\r\n");
  const std::string_view requestLine = head.substr(0, lineEnd);
  const std::string_view method = requestLine.substr(0, requestLine.find(' '));
  const bool http10 = requestLine.size() >= 8 && requestLine.substr(requestLine.size() - 8) == "HTTP/1.0";
  std::optional<std::string_view> length;
  std::vector<std::string> codings;
  // at may pass the end of head when the last line has no CRLF; the loop condition then ends the
  // walk.
  for (size_t at = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2; at < head.size();) {
    size_t end = head.find("\r\n", at);
    if (end == std::string_view::npos) end = head.size();
    const std::string_view line = head.substr(at, end - at);
    at = end + 2;
    if (line.empty()) break;
    // A line that starts with a blank was once a continuation of the header above, and readers
    // differ on whether to join it.
    if (line.front() == ' ' || line.front() == '\t') return Refuse(400, "folded header line");
    const size_t colon = line.find(':');
    const std::string_view name = line.substr(0, colon);
    if (colon == std::string_view::npos || name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar)) {
      return Refuse(400, "malformed header name");
    }
    const std::string_view value = TrimSpace(line.substr(colon + 1));
    if (SameLetters(name, "content-length")) {
      // Refused even when both values agree. A list such as "5, 5" in one header fails the digit
      // test below.
      if (length) return Refuse(400, "Content-Length given more than once");
      if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return Refuse(400, "Content-Length must be one number");
      }
      length = value;
    } else if (SameLetters(name, "transfer-encoding")) {
      // The <= keeps empty items: "chunked," yields "chunked" and "", and an empty header yields
      // "", which are refused further down instead of passing unseen. Repeated headers add to the
      // same list.
      for (size_t from = 0; from <= value.size();) {
        size_t comma = value.find(',', from);
        if (comma == std::string_view::npos) comma = value.size();
        std::string coding(TrimSpace(value.substr(from, comma - from)));
        for (char& c : coding) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        codings.push_back(std::move(coding));
        from = comma + 1;
      }
    }
  }
  declaresBody = length.has_value() || !codings.empty();
  if (!codings.empty()) {
    if (length) return Refuse(400, "Content-Length together with Transfer-Encoding");
    if (http10) return Refuse(400, "Transfer-Encoding in an HTTP/1.0 request");
    // Only a single "chunked" passes. "gzip, chunked" is refused naming gzip, "chunked, chunked"
    // as a repetition.
    if (codings != std::vector<std::string>{"chunked"}) {
      auto other = std::find_if(codings.begin(), codings.end(), [](const auto& c) { return c != "chunked"; });
      if (other == codings.end()) return Refuse(400, "transfer coding chunked given more than once");
      return Refuse(400, "transfer coding \"" + Printable(*other) + "\" is not supported (only chunked)");
    }
  }
  // cpp-httplib reads a body only for these methods; on any other, a body would be read as
  // the next request.
  const bool bodyMethod = method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
  // A length of "0" or "000" is no body, so a GET may carry it. Chunked counts as a body, because
  // the head does not tell its size.
  const bool nonZero = !codings.empty() || (length && length->find_first_not_of('0') != std::string_view::npos);
  if (nonZero && !bodyMethod) return Refuse(400, Printable(method) + " requests carry no body");
  if (length) {
    // Leading zeros aside, more digits than the limit has means more bytes (and no overflow).
    const size_t first = std::min(length->find_first_not_of('0'), length->size());
    const std::string_view digits = length->substr(first);
    const std::string limit = std::to_string(kMaxBodyBytes);
    // Digit texts of equal length compare like numbers: with a limit of 4096, "0005000" becomes
    // "5000", as long as "4096" and greater. Chunked bodies have no length to test here; FormBody
    // measures what arrived.
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit)) {
      return Refuse(413, "body larger than " + std::to_string(kMaxBodyBytes) + " bytes");
    }
  }
  return std::nullopt;
}

// Splits at '&' before decoding, so an escaped "%26" stays inside its value. On failure out is
// emptied, and why may be null.
bool RequestParser::DecodeForm(std::string_view body, Fields& out, std::string* why) {
  out.clear();
  size_t start = 0;
  // start ends at size + 1, which stops the loop. Empty pieces are skipped: "a=1&&b" gives a with
  // "1" and b with an empty value.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view piece = body.substr(start, end - start);
    if (!piece.empty()) {
      // Only the first '=' separates, so "a=b=c" gives the value "b=c".
      size_t eq = piece.find('=');
      std::string key, value;
      if (!DecodePiece(piece.substr(0, eq), key) ||
          (eq != std::string_view::npos && !DecodePiece(piece.substr(eq + 1), value))) {
        if (why) *why = "malformed %-escape in the form body";
        out.clear();
        return false;
      }
      out.emplace_back(std::move(key), std::move(value));
    }
    start = end + 1;
  }
  return true;
}

// The counterpart of DecodeForm. A space becomes "%20" rather than '+'; DecodePiece reads both.
std::string RequestParser::EncodeForm(const Fields& fields) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto encode = [](std::string_view s, std::string& out) {
    for (char c : s) {
      // Without the unsigned type a byte from 0x80 up could be negative, and the shift would index
      // outside kHex.
      auto u = static_cast<unsigned char>(c);
      if (IsIdChar(c) || c == '.' || c == '~') {
        out.push_back(c);
      } else {
        out.push_back('%');
        out.push_back(kHex[u >> 4]);
        out.push_back(kHex[u & 15]);
      }
    }
  };
  std::string out;
  for (const auto& [key, value] : fields) {
    // A pair writes at least its '=', so out is empty only before the first one.
    if (!out.empty()) out.push_back('&');
    encode(key, out);
    out.push_back('=');
    encode(value, out);
  }
  return out;
}

// Refuses bad UTF-8 and the control characters below 0x20 and from 0x7F to 0x9F, so tabs and line
// breaks fail too. Empty text passes.
bool RequestParser::IsPlainText(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    size_t n = Utf8Step(text, i, cp);
    if (n == 0 || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
    i += n;
  }
  return true;
}

size_t RequestParser::CodePoints(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    size_t n = Utf8Step(text, i, cp);
    // A bad byte counts as one and is stepped over, so the loop ends on any input.
    i += n == 0 ? 1 : n;
    ++count;
  }
  return count;
}
