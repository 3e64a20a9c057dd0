// The transfers' bookkeeping, the same whichever carrier runs them (libcurl on the desktop, the
// browser's fetch in a page): finding one by its id, handing its answer over once, dropping
// it, counting the ones still running.
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"

#include <algorithm>

namespace engine {

HttpClient::TransferBase* HttpClient::Find(Id id) const {
  for (const auto& t : transfers_) {
    if (t->id == id) return t.get();
  }
  return nullptr;
}

bool HttpClient::Done(Id id) const {
  const TransferBase* t = Find(id);
  return t && t->done;
}

std::optional<HttpResponse> HttpClient::Take(Id id) {
  for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
    if ((*it)->id != id || !(*it)->done || (*it)->dropped) continue;
    HttpResponse r = std::move((*it)->response);
    transfers_.erase(it);
    return r;
  }
  return std::nullopt;
}

void HttpClient::Drop(Id id) {
  TransferBase* t = Find(id);
  if (!t) return;
  t->dropped = true;
  if (t->done) std::erase_if(transfers_, [id](const auto& x) { return x->id == id; });
}

size_t HttpClient::running() const {
  size_t n = 0;
  for (const auto& t : transfers_) n += !t->done;
  return n;
}

void HttpClient::ForgetDropped() {
  std::erase_if(transfers_, [](const auto& t) { return t->done && t->dropped; });
}

void HttpClient::NoteLateAnswer(const TransferBase& t, std::string_view url) {
  if (!t.dropped) return;
  ++droppedAnswers_;
  log::Info("a late answer from {0} was dropped ({1})", url, t.response.ok ? "ok" : t.response.error);
}

}  // namespace engine
