/*
 * Runs HTTP transfers on one libcurl multi handle. Start gives each request an easy handle and
 * adds it to the multi handle; Poll drives them and passes the ended ones to Finish, which turns
 * libcurl's result into a response and frees the easy handle. The Transfer stays in transfers_
 * after that, until its answer is taken or, if dropped, forgotten. inFlight_ counts the added
 * handles, and Poll relies on it to skip idle frames.
 */
#include "engine/platform/HttpClient.h"

#include "engine/core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace engine {

// libcurl holds raw pointers to this object and to its error buffer, so it must stay at one
// address until the easy handle is cleaned up. Being owned through a unique_ptr, it does not move
// when transfers_ grows.
struct HttpClient::Transfer : TransferBase {
  CURL* easy = nullptr;
  std::string url;
  std::string body;
  size_t cap = 0;
  bool tooLarge = false;
  char errors[CURL_ERROR_SIZE] = {};
};

namespace {

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpClient::Transfer*>(user);
  size_t n = size * count;
  // An answer of exactly cap bytes passes. With a cap of 65,536 and 65,000 held, a chunk of 1,000
  // is refused whole.
  if (t->body.size() + n > t->cap) {
    t->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

long Millis(double seconds) {
  // libcurl takes a total time-out of 0 as no limit, so zero, negative and non-finite values
  // become 1 ms. 2.5 gives 2500; the ceiling is one day.
  if (!std::isfinite(seconds) || seconds <= 0) return 1;
  return static_cast<long>(std::min(seconds * 1000.0, 86'400'000.0));
}

}  // namespace

HttpClient::HttpClient() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  if (!multi_) log::Error("the HTTP client cannot start: no transfer will go out");
}

HttpClient::~HttpClient() {
  for (auto& base : transfers_) {
    auto* t = static_cast<Transfer*>(base.get());
    if (t->easy) {
      // Easy handles leave the multi handle before either is cleaned up, as libcurl requires; the
      // Transfer objects they point to are freed after this body.
      if (multi_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
      curl_easy_cleanup(t->easy);
    }
  }
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient::Id HttpClient::Start(HttpRequest request) {
  auto t = std::make_unique<Transfer>();
  t->id = ++lastId_;
  t->url = request.url;
  t->cap = request.maxAnswerBytes;
  Transfer& tr = *t;
  transfers_.push_back(std::move(t));

  CURL* easy = multi_ ? curl_easy_init() : nullptr;
  if (!easy) {
    tr.done = true;
    tr.response.error = "the HTTP client is not available";
    return tr.id;
  }
  tr.easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, tr.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &tr);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &tr);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, tr.errors);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // The game speaks to its server only: no other scheme, no redirects.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connectTimeout));
  // The total includes connecting, so it is raised when shorter: connect 10 and total 5 give
  // 10,000 ms.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(std::max(request.totalTimeout, request.connectTimeout)));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Drillstone");
  if (request.form) {
    // The size goes first: COPYPOSTFIELDS copies that many bytes at once, and without it would
    // stop at the first zero byte.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.form->size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.form->c_str());
  }
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    tr.easy = nullptr;
    tr.done = true;
    tr.response.error = "the request could not be started";
  } else {
    ++inFlight_;
  }
  return tr.id;
}

// Needs a live easy handle, since the status is read from it before cleanup. The body is kept for
// an error status too.
void HttpClient::Finish(Transfer& t, int code) {
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  HttpResponse& r = t.response;
  r.status = status;
  r.body = std::move(t.body);
  if (code != CURLE_OK) {
    r.error = t.tooLarge ? "the answer is too large" : (t.errors[0] ? std::string(t.errors) : curl_easy_strerror(static_cast<CURLcode>(code)));
  } else if (status < 200 || status >= 300) {
    r.error = "HTTP " + std::to_string(status);
  } else {
    r.ok = true;
  }
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
  t.done = true;
  --inFlight_;
  NoteLateAnswer(t, t.url);
}

void HttpClient::Poll() {
  // Nothing in flight: nothing can arrive or time out (a transfer that could not start ended
  // at once), and asking libcurl would cost every idle frame.
  if (!multi_ || inFlight_ == 0) return;
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    // Finish invalidates msg by removing its handle, so msg is not used again in this round.
    if (t && t->easy == msg->easy_handle) Finish(*t, msg->data.result);
  }
  ForgetDropped();
}

void HttpClient::Wait(double seconds) {
  if (!multi_) return;
  int ms = static_cast<int>(std::clamp(seconds * 1000.0, 0.0, 60'000.0));
  curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, ms, nullptr);
  Poll();
}

}  // namespace engine
