#pragma once
// HTTP transfers that run beside the frame loop: a transfer starts at once, moves on whenever
// Poll is called (which never waits) and is collected by its id when it has ended. Every
// transfer carries a connect and a total time-out of its own, so that none stays for ever, and
// a cap on the size of its answer. Built on libcurl's multi interface (HttpClient.cpp), or in
// the browser on its fetch (HttpClientWeb.cpp); the bookkeeping of ids, ends and dropped
// answers is one file both compile (HttpTransfers.cpp). Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
  std::string url;
  std::optional<std::string> form;  // a URL-encoded form: sent as a POST; none: a GET
  double connectTimeout = 10;       // seconds of wall time
  double totalTimeout = 30;         // seconds of wall time, connecting included
  size_t maxAnswerBytes = 64 * 1024;
};

struct HttpResponse {
  bool ok = false;    // a whole answer with a 2xx status
  long status = 0;    // the HTTP status; 0 when no answer came
  std::string body;   // the answer (also with an error status)
  std::string error;  // what went wrong, when not ok
};

class HttpClient {
 public:
  using Id = uint64_t;  // 0 is never a transfer

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts the transfer. One that cannot start ends at once with an error.
  Id Start(HttpRequest request);
  // Moves every transfer on as far as it can go now; never waits. With none in flight it does
  // nothing at all, so a frame loop may call it every frame.
  void Poll();
  // Waits up to `seconds` of wall time for network activity, then polls. For hosts that run
  // frames on a virtual clock; the frame loop itself only polls.
  void Wait(double seconds);

  bool Done(Id id) const;
  // The answer of an ended transfer, handed over once; nothing while it runs or when unknown.
  std::optional<HttpResponse> Take(Id id);
  // The answer is no longer wanted: the transfer runs on to its own end and its answer is
  // thrown away then, so a late answer can reach nobody.
  void Drop(Id id);

  size_t running() const;
  // Answers that arrived after they were dropped.
  size_t droppedAnswers() const { return droppedAnswers_; }

  // "a=1&b=x%20y": each name and value percent-encoded, in the order given.
  static std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

  // What every transfer holds, whichever carrier runs it: the bookkeeping both clients share
  // (HttpTransfers.cpp) reads only this.
  struct TransferBase {
    Id id = 0;
    bool done = false;     // ended; its answer waits in `response`
    bool dropped = false;  // nobody wants the answer
    HttpResponse response;
    virtual ~TransferBase() = default;
  };
  struct Transfer;  // one transfer's state in its carrier, opaque outside the client

 private:
  void Finish(Transfer& t, int curlCode);
  TransferBase* Find(Id id) const;
  // Forgets the transfers that ended after they were dropped.
  void ForgetDropped();
  // Counts and logs an answer that ended after it was dropped.
  void NoteLateAnswer(const TransferBase& t, std::string_view url);

  void* multi_ = nullptr;
  std::vector<std::unique_ptr<TransferBase>> transfers_;
  Id lastId_ = 0;
  size_t inFlight_ = 0;  // transfers handed to libcurl and not yet finished
  size_t droppedAnswers_ = 0;
};

}  // namespace engine
