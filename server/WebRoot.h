#pragma once
// The files of a folder served beside the game's endpoints (drillstone-server --web-root), so
// that the browser build and the time stamp it asks for share one origin. Only regular files
// whose real path (symlinks resolved) lies under the root are reachable; anything else is
// answered 404, so a client learns nothing about what lies outside. Each file is read once and
// kept with its gzip form while its size and modification time stay the same, so a rebuild in
// place is served at the next request without a restart.
//
// Pure of HTTP plumbing: RequestRouter hands in the few request headers that matter and writes
// the Reply out, so the tests can ask it directly.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class WebRoot {
 public:
  static constexpr uint64_t kMaxFileBytes = uint64_t{64} << 20;  // larger files are refused (403)
  static constexpr uint64_t kCacheBytes = uint64_t{256} << 20;   // files and their gzip forms kept in memory

  struct Request {
    std::string_view method;
    std::string_view path;  // decoded (%XX undone), without the query
    std::string_view acceptEncoding;
    std::string_view ifNoneMatch;
    std::string_view ifModifiedSince;
  };
  struct Reply {
    int status = 404;  // 200, 304, 403, 404 or 405
    std::string contentType;  // of the file (200); the refusal's text is plain text
    std::shared_ptr<const std::string> body;  // 200: the bytes to send (gzip when the header says so)
    std::string refusal;                      // 403, 404, 405: one line saying why
    std::vector<std::pair<std::string, std::string>> headers;
  };

  // Throws std::runtime_error when root is not a readable folder.
  explicit WebRoot(const std::filesystem::path& root);
  const std::filesystem::path& root() const { return root_; }

  Reply Answer(const Request& request);

  // The regular file under the root that path names ("/" and folders: their index.html), or
  // nothing when there is none or it lies outside the root.
  std::optional<std::filesystem::path> Resolve(std::string_view path) const;
  static std::string ContentType(const std::filesystem::path& file);
  // Whether an Accept-Encoding value allows gzip (q above 0, by name or by "*").
  static bool AcceptsGzip(std::string_view acceptEncoding);
  // "Sun, 06 Nov 1994 08:49:37 GMT"; and back, nothing for anything else.
  static std::string HttpDate(int64_t unixSeconds);
  static std::optional<int64_t> ParseHttpDate(std::string_view text);

 private:
  struct File {
    uint64_t size = 0;
    int64_t mtimeNs = 0;
    std::shared_ptr<const std::string> bytes, gzip;  // gzip null when it would not be smaller
    std::string etag;                                // of the bytes; the gzip form adds "-gz"
  };
  std::shared_ptr<const File> Load(const std::filesystem::path& file, uint64_t size, int64_t mtimeNs,
                                   std::string* why);

  std::filesystem::path root_;  // canonical
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const File>> cache_;
  uint64_t cachedBytes_ = 0;
};
