// The browser build's HTTP client: the same transfers as HttpClient.cpp (and the same
// bookkeeping, HttpTransfers.cpp), carried by the browser's fetch (emscripten_fetch) instead of
// libcurl. The browser runs them between frames; Poll only collects what has ended. The limits
// are the desktop's: one time-out for the whole transfer (the browser cannot time the connection
// apart; the longer of the two, as curl's total), and the answer's size cap (a larger answer is
// an error, its bytes thrown away). Same-origin requests only in practice: the page's own server.
#include "engine/platform/HttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine {

struct HttpClient::Transfer : TransferBase {
  HttpClient* owner = nullptr;
  emscripten_fetch_t* fetch = nullptr;
  std::string url;
  std::string form;
  size_t cap = 0;
  bool tooLarge = false;
  bool ended = false;  // the browser is done with it; Poll turns it into an answer
};

namespace {

// The browser calls back with the transfer's key; a transfer whose client is gone is not here.
std::unordered_map<uint64_t, HttpClient::Transfer*>& Live() {
  static std::unordered_map<uint64_t, HttpClient::Transfer*> live;
  return live;
}
uint64_t nextKey = 0;

HttpClient::Transfer* Of(emscripten_fetch_t* f) {
  auto key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(f->userData));
  auto it = Live().find(key);
  return it == Live().end() ? nullptr : it->second;
}

void Ended(emscripten_fetch_t* f) {
  HttpClient::Transfer* t = Of(f);
  if (!t || t->fetch != f) {
    emscripten_fetch_close(f);
    return;
  }
  HttpResponse& r = t->response;
  r.status = f->status;
  if (f->numBytes > t->cap) {
    t->tooLarge = true;
  } else if (f->data && f->numBytes > 0) {
    r.body.assign(f->data, static_cast<size_t>(f->numBytes));
  }
  if (t->tooLarge) {
    r.body.clear();
    r.error = "the answer is too large";
  } else if (f->status == 0) {
    r.error = f->statusText[0] ? std::string(f->statusText) : "no answer (network error or time-out)";
  } else if (f->status < 200 || f->status >= 300) {
    r.error = "HTTP " + std::to_string(f->status);
  } else {
    r.ok = true;
  }
  t->fetch = nullptr;
  t->ended = true;
  emscripten_fetch_close(f);
}

void Progress(emscripten_fetch_t* f) {
  HttpClient::Transfer* t = Of(f);
  if (t && f->dataOffset + f->numBytes > t->cap) t->tooLarge = true;
}

unsigned long Millis(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 1;
  return static_cast<unsigned long>(std::min(seconds * 1000.0, 86'400'000.0));
}

}  // namespace

HttpClient::HttpClient() {}

HttpClient::~HttpClient() {
  for (auto& base : transfers_) {
    auto* t = static_cast<Transfer*>(base.get());
    for (auto it = Live().begin(); it != Live().end(); ++it) {
      if (it->second == t) {
        Live().erase(it);
        break;
      }
    }
    if (t->fetch) emscripten_fetch_close(t->fetch);  // aborts it; its callbacks find nobody
  }
}

HttpClient::Id HttpClient::Start(HttpRequest request) {
  auto t = std::make_unique<Transfer>();
  t->id = ++lastId_;
  t->owner = this;
  t->url = request.url;
  t->cap = request.maxAnswerBytes;
  Transfer& tr = *t;
  transfers_.push_back(std::move(t));
  if (tr.url.rfind("http://", 0) != 0 && tr.url.rfind("https://", 0) != 0 && tr.url.rfind("/", 0) != 0) {
    tr.done = true;  // the game speaks to its server only: no other scheme
    tr.response.error = "not an HTTP address: " + tr.url;
    return tr.id;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = Millis(std::max(request.totalTimeout, request.connectTimeout));
  attr.onsuccess = Ended;
  attr.onerror = Ended;
  attr.onprogress = Progress;
  static const char* kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
  if (request.form) {
    std::strcpy(attr.requestMethod, "POST");
    tr.form = *request.form;
    attr.requestData = tr.form.data();
    attr.requestDataSize = tr.form.size();
    attr.requestHeaders = kFormHeaders;
  } else {
    std::strcpy(attr.requestMethod, "GET");
  }
  const uint64_t key = ++nextKey;
  Live()[key] = &tr;
  attr.userData = reinterpret_cast<void*>(static_cast<uintptr_t>(key));
  tr.fetch = emscripten_fetch(&attr, tr.url.c_str());
  if (!tr.fetch) {
    Live().erase(key);
    tr.done = true;
    tr.response.error = "the request could not be started";
  }
  return tr.id;
}

void HttpClient::Finish(Transfer& t, int) {
  for (auto it = Live().begin(); it != Live().end(); ++it) {
    if (it->second == &t) {
      Live().erase(it);
      break;
    }
  }
  t.done = true;
  NoteLateAnswer(t, t.url);
}

void HttpClient::Poll() {
  for (auto& base : transfers_) {
    auto& t = static_cast<Transfer&>(*base);
    if (t.ended && !t.done) Finish(t, 0);
  }
  ForgetDropped();
}

// A page cannot wait inside a frame: the answers arrive between frames.
void HttpClient::Wait(double) { Poll(); }

}  // namespace engine
