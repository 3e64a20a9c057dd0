// The server's own request checks. The first three bytes pick the method, the path and the
// content type; the rest is the body. Whatever comes back must hold to the protocol: a
// refusal is a 4xx with one printable line, and an accepted report obeys every field limit.
#include "server/RequestParser.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool IdText(const std::string& s, size_t min, size_t max) {
  if (s.size() < min || s.size() > max) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-')) return false;
  }
  return true;
}

bool Text(const std::string& s, size_t min, size_t max) {
  size_t n = RequestParser::CodePoints(s);
  return RequestParser::IsPlainText(s) && n >= min && n <= max;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static const char* kMethods[] = {"POST", "GET", "HEAD", "PUT", "DELETE", "OPTIONS", "PATCH", "post"};
  static const char* kPaths[] = {"/banDoubt", "/timestamp", "/health", "/", "/banDoubt/", "/x"};
  static const char* kTypes[] = {"application/x-www-form-urlencoded", "application/x-www-form-urlencoded; charset=UTF-8",
                                 "", "text/plain", "APPLICATION/X-WWW-FORM-URLENCODED"};
  const char* method = kMethods[data[0] % std::size(kMethods)];
  const char* path = kPaths[data[1] % std::size(kPaths)];
  const char* type = kTypes[data[2] % std::size(kTypes)];
  std::string body(reinterpret_cast<const char*>(data) + 3, size - 3);

  auto parsed = RequestParser::Parse(method, path, type, body);
  if (auto* refusal = std::get_if<RequestParser::Refusal>(&parsed)) {
    Check(refusal->status >= 400 && refusal->status < 500);
    Check(!refusal->reason.empty() && refusal->reason.size() < 200);
    for (char c : refusal->reason) Check(c >= 0x20 && c < 0x7F);
    Check(refusal->allow.empty() == (refusal->status != 405));
  } else if (auto* report = std::get_if<Report>(&parsed)) {
    Check(std::string(path) == "/banDoubt" && body.size() <= RequestParser::kMaxBodyBytes);
    Check(IdText(report->reportId, 1, RequestParser::kMaxReportIdLength));
    Check(Text(report->userID, 0, RequestParser::kMaxUserIdLength));
    Check(Text(report->version, 1, RequestParser::kMaxVersionLength));
    Check(Text(report->name, 1, RequestParser::kMaxNameLength));
    Check(report->kind == "int" || report->kind == "long" || report->kind == "bigint" || report->kind == "string");
    Check(report->count >= 1);
    Check(IdText(report->lang, 0, RequestParser::kMaxLangLength));
  } else if (auto* ask = std::get_if<RequestParser::TimestampAsk>(&parsed)) {
    Check(std::string(path) == "/timestamp");
    Check(IdText(ask->lang, 0, RequestParser::kMaxLangLength));
  } else {
    Check(std::string(path) == "/health");
  }

  // Decoding, encoding and decoding again gives the same fields.
  RequestParser::Fields fields, again;
  std::string why;
  if (RequestParser::DecodeForm(body, fields, &why)) {
    Check(RequestParser::DecodeForm(RequestParser::EncodeForm(fields), again, &why) && again == fields);
  } else {
    Check(!why.empty());
  }
  return 0;
}
