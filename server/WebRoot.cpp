/*
 * Turns a request path into a file under one root folder and builds the HTTP reply for it. Answer
 * drives the work: Resolve maps the path to a real file, a stat gives its size and time, and the
 * cache entry with that same size and time is used, or Load reads the file, tags it and compresses
 * it. Then the request headers decide between plain bytes, gzip and a 304. The cache and its byte
 * count are shared by the calling threads and touched under the mutex, while the root is set once
 * in the constructor and read without a lock.
 */
#include "server/WebRoot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Only the first argument is folded, so the second must already be lower case: "GZIP" equals
// "gzip", but a capital in lowerB would match nothing.
bool EqualsNoCase(std::string_view a, std::string_view lowerB) {
  return a.size() == lowerB.size() &&
         std::equal(a.begin(), a.end(), lowerB.begin(), [](char x, char y) { return Lower(x) == y; });
}

// Calls f with each comma-separated element of a header value, trimmed.
template <class F>
void EachElement(std::string_view value, F f) {
  // An empty value calls f not at all. "a,,b" gives "a", "" and "b", while the comma at the end of
  // "a," adds no empty element.
  while (!value.empty()) {
    const size_t comma = value.find(',');
    f(Trim(value.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
}

// True when `inner` is `root` or lies below it, compared by path components (so /web does not
// hold /web2).
bool Within(const fs::path& root, const fs::path& inner) {
  // Both paths must be canonical, since components are compared as written. For root /srv/web,
  // /srv/web/js matches through "web" and is inside; /srv/web2 differs at that component.
  auto r = root.begin(), i = inner.begin();
  for (; r != root.end(); ++r, ++i) {
    if (i == inner.end() || *r != *i) return false;
  }
  return true;
}

// Files already compressed: gzip would only cost time.
bool Packed(std::string_view type) {
  // Types are compared whole, which works because ContentType gives these types no charset suffix.
  static constexpr std::string_view kPacked[] = {"image/png", "image/jpeg", "image/gif", "image/webp",
                                                 "audio/ogg", "audio/mpeg", "font/woff2", "application/gzip"};
  return std::find(std::begin(kPacked), std::end(kPacked), type) != std::end(kPacked);
}

// Returns null when zlib fails; Load then keeps the file without a gzip form.
std::shared_ptr<const std::string> Gzip(const std::string& in) {
  z_stream z{};
  // 15 is the largest window, and adding 16 asks zlib for a gzip wrapper instead of its own. The
  // slow level 9 is paid once per load, not per reply.
  if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return nullptr;
  auto out = std::make_shared<std::string>();
  // The bound covers the worst case for these settings, so a single deflate call with Z_FINISH can
  // end the stream. It has to be asked for after the init.
  out->resize(deflateBound(&z, static_cast<uLong>(in.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  // The narrowing to zlib's 32-bit counts loses nothing, because Answer refuses files above
  // kMaxFileBytes before they are loaded.
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out->data());
  z.avail_out = static_cast<uInt>(out->size());
  const int rc = deflate(&z, Z_FINISH);
  out->resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) return nullptr;
  return out;
}

// 64-bit FNV-1a of the bytes: an entity tag that stays the same when a rebuild writes the same file.
uint64_t Fingerprint(const std::string& bytes) {
  // An empty file gets this starting value as its fingerprint. The multiplication below overflows
  // on purpose: unsigned arithmetic wraps modulo 2^64.
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Whether an If-None-Match value names this tag (weak comparison, as the header asks).
bool Matches(std::string_view ifNoneMatch, std::string_view tag) {
  // The tag is compared with its quotes on. EachElement cannot be stopped early, so a match is
  // remembered while the remaining elements go by.
  bool found = false;
  EachElement(ifNoneMatch, [&](std::string_view t) {
    if (t.substr(0, 2) == "W/") t.remove_prefix(2);
    found = found || t == "*" || t == tag;
  });
  return found;
}

}  // namespace

WebRoot::WebRoot(const fs::path& root) {
  std::error_code ec;
  // Resolving symlinks here lets Within compare the root with canonical file paths; a root kept as
  // a link would contain none of them.
  root_ = fs::canonical(root, ec);
  if (ec) throw std::runtime_error(fmt::format("web root {0}: {1}", root.string(), ec.message()));
  if (!fs::is_directory(root_, ec)) throw std::runtime_error(fmt::format("web root {0} is not a folder", root.string()));
  // A folder needs the execute bit for files in it to be reached. Checking now makes a wrong setup
  // fail at construction instead of as a 404 for each file.
  if (::access(root_.c_str(), R_OK | X_OK) != 0) {
    throw std::runtime_error(fmt::format("web root {0}: {1}", root.string(), std::strerror(errno)));
  }
}

std::optional<fs::path> WebRoot::Resolve(std::string_view path) const {
  if (path.empty() || path.front() != '/') return std::nullopt;
  // Only plain names between slashes: no "..", no ".", no hidden files, no NUL, no backslash.
  fs::path relative;
  // "/js//app.js" yields "js", "" and "app.js", and so js/app.js. "/" leaves the relative path
  // empty, which names the root itself and leads to its index.html.
  for (std::string_view rest = path; !rest.empty();) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (part.empty()) continue;
    // The leading dot covers ".", ".." and names like ".git" in one test. The path arrives
    // decoded, so "%2e%2e" is already ".." here.
    if (part.front() == '.' || part.find('\0') != std::string_view::npos || part.find('\\') != std::string_view::npos) {
      return std::nullopt;
    }
    relative /= fs::path(std::string(part));
  }
  // Then the real path, symlinks resolved, must still lie under the root.
  std::error_code ec;
  // Canonical fails for a name that does not exist, so a missing file and a link leading outside
  // end in the same empty answer.
  fs::path real = fs::canonical(root_ / relative, ec);
  if (ec || !Within(root_, real)) return std::nullopt;
  if (fs::is_directory(real, ec)) {
    // The index file may itself be a symlink, so it is resolved and held against the root again.
    real = fs::canonical(real / "index.html", ec);
    if (ec || !Within(root_, real)) return std::nullopt;
  }
  // This turns away pipes, devices and a folder named index.html; opening a pipe for reading could
  // block the thread.
  if (!fs::is_regular_file(real, ec)) return std::nullopt;
  return real;
}

std::string WebRoot::ContentType(const fs::path& file) {
  // Only the last extension counts: "app.js.gz" is typed by ".gz". Lowering it makes "A.PNG" an
  // image/png too.
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), Lower);
  static const std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".css", "text/css; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".wav", "audio/wav"},
      {".ogg", "audio/ogg"},
      {".mp3", "audio/mpeg"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".webmanifest", "application/manifest+json"},
      {".gz", "application/gzip"},
  };
  for (const auto& [e, type] : kTypes) {
    if (ext == e) return std::string(type);
  }
  // Answer also sends "nosniff", so a browser is told not to guess a type for these files.
  return "application/octet-stream";
}

bool WebRoot::AcceptsGzip(std::string_view acceptEncoding) {
  // The named coding and "*" are kept apart because the name wins wherever it stands: "gzip;q=0,
  // *" refuses gzip. An empty header leaves both unset and refuses it too.
  std::optional<double> gzip, any;
  EachElement(acceptEncoding, [&](std::string_view element) {
    const size_t semicolon = element.find(';');
    const std::string_view coding = Trim(element.substr(0, semicolon));
    double q = 1;
    if (semicolon != std::string_view::npos) {
      std::string_view params = element.substr(semicolon + 1);
      // Only q is defined; "q=0", "q=0.5", "q=1.000".
      for (size_t at = 0; at < params.size();) {
        // Without another semicolon find gives npos, which min turns into the end of the text; the
        // step past it then ends the loop.
        const size_t end = std::min(params.find(';', at), params.size());
        std::string_view p = Trim(params.substr(at, end - at));
        // The value is copied because strtod needs a terminated string, which a view does not
        // promise.
        if (p.size() > 2 && Lower(p[0]) == 'q' && p[1] == '=') q = std::strtod(std::string(p.substr(2)).c_str(), nullptr);
        at = end + 1;
      }
    }
    if (EqualsNoCase(coding, "gzip") || EqualsNoCase(coding, "x-gzip")) {
      gzip = q;
    } else if (coding == "*") {
      any = q;
    }
  });
  if (gzip) return *gzip > 0;
  return any && *any > 0;
}

std::string WebRoot::HttpDate(int64_t unixSeconds) {
  // Own name tables keep the date in English whatever the process locale is.
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const time_t t = static_cast<time_t>(unixSeconds);
  tm u{};
  // The _r form fills a local struct, so threads answering at the same time do not share a result
  // buffer.
  gmtime_r(&t, &u);
  return fmt::format("{0}, {1:02} {2} {3} {4:02}:{5:02}:{6:02} GMT", kDays[u.tm_wday], u.tm_mday, kMonths[u.tm_mon],
                     u.tm_year + 1900, u.tm_hour, u.tm_min, u.tm_sec);
}

std::optional<int64_t> WebRoot::ParseHttpDate(std::string_view text) {
  // The one form a server writes (IMF-fixdate); a client echoes what it got.
  static constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  // The length test comes first: every fixed offset used below relies on 29 characters.
  if (text.size() != 29 || text.substr(3, 2) != ", " || text.substr(25) != " GMT") return std::nullopt;
  auto number = [&](size_t at, size_t n, int& out) {
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  tm u{};
  int day = 0, year = 0, hour = 0, minute = 0, second = 0;
  // Names sit at multiples of three: "Mar" is found at 6, giving month 2 counted from zero. A hit
  // across two names, such as "anF" at 1, is refused by the remainder test.
  const size_t month = kMonths.find(text.substr(8, 3));
  if (!number(5, 2, day) || month == std::string_view::npos || month % 3 != 0 || !number(12, 4, year) ||
      !number(17, 2, hour) || !number(20, 2, minute) || !number(23, 2, second) || text[7] != ' ' ||
      text[11] != ' ' || text[16] != ' ' || text[19] != ':' || text[22] != ':' || day < 1 || day > 31 ||
      hour > 23 || minute > 59 || second > 60) {
    return std::nullopt;
  }
  u.tm_mday = day;
  u.tm_mon = static_cast<int>(month / 3);
  u.tm_year = year - 1900;
  u.tm_hour = hour;
  u.tm_min = minute;
  u.tm_sec = second;
  // timegm reads the fields as UTC; mktime would shift them by the local time zone.
  return static_cast<int64_t>(timegm(&u));
}

// Runs without the mutex, so a slow read or compression does not hold up requests for cached
// files. On null, why holds the system's reason.
std::shared_ptr<const WebRoot::File> WebRoot::Load(const fs::path& file, uint64_t size, int64_t mtimeNs,
                                                   std::string* why) {
  // O_NOFOLLOW: the name was checked as a regular file; a symlink put in its place since is not followed.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    *why = std::strerror(errno);
    return nullptr;
  }
  auto bytes = std::make_shared<std::string>();
  bytes->resize(size);
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, bytes->data() + got, size - got);
    // A signal that interrupts the read is no failure, so the read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes->resize(got);  // a file cut short while it was read is served as read; the next request reads again
  auto f = std::make_shared<File>();
  f->size = size;
  // A time of -1 marks a short read: it will not equal the time a later stat gives, so the cached
  // entry misses and the file is loaded afresh.
  f->mtimeNs = got == size ? mtimeNs : -1;
  f->etag = fmt::format("\"{0:016x}\"", Fingerprint(*bytes));
  if (!Packed(ContentType(file))) {
    auto gz = Gzip(*bytes);
    // Worth it only when it saves a twentieth.
    if (gz && gz->size() < bytes->size() - bytes->size() / 20) f->gzip = std::move(gz);
  }
  f->bytes = std::move(bytes);
  return f;
}

WebRoot::Reply WebRoot::Answer(const Request& request) {
  Reply reply;
  // The path is settled before the method, so a POST to an unknown path gets 404, and 405 is kept
  // for files that exist.
  const std::optional<fs::path> file = Resolve(request.path);
  if (!file) {
    reply.status = 404;
    reply.refusal = "no such file or endpoint: the server has /timestamp, /banDoubt, /health, /metrics and the files "
                    "of its web root";
    return reply;
  }
  if (request.method != "GET" && request.method != "HEAD") {
    reply.status = 405;
    reply.refusal = "files take GET or HEAD";
    reply.headers.emplace_back("Allow", "GET, HEAD");
    return reply;
  }
  struct stat st {};
  if (::stat(file->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    reply.status = 404;
    reply.refusal = "no such file";
    return reply;
  }
  const auto size = static_cast<uint64_t>(st.st_size);
  if (size > kMaxFileBytes) {
    reply.status = 403;
    reply.refusal = fmt::format("file larger than {0} MiB: not served", kMaxFileBytes >> 20);
    return reply;
  }
  // Nanoseconds let two rebuilds within one second count as different versions where the file
  // system records them.
  const int64_t mtimeNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  std::shared_ptr<const File> cached;
  {
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(file->string()); it != cache_.end() && it->second->size == size &&
                                                it->second->mtimeNs == mtimeNs) {
      // Copying the pointer keeps the entry alive for this reply even if another thread clears the
      // cache meanwhile.
      cached = it->second;
    }
  }
  if (!cached) {
    std::string why;
    cached = Load(*file, size, mtimeNs, &why);
    if (!cached) {
      reply.status = 403;
      reply.refusal = "file cannot be read: " + why;
      return reply;
    }
    const uint64_t bytes = cached->bytes->size() + (cached->gzip ? cached->gzip->size() : 0);
    std::lock_guard lock(mutex_);
    // The entry found is either stale or was stored by another thread during the load. Its bytes
    // come off the count first, or the total would drift upwards.
    if (auto it = cache_.find(file->string()); it != cache_.end()) {
      cachedBytes_ -= it->second->bytes->size() + (it->second->gzip ? it->second->gzip->size() : 0);
      cache_.erase(it);
    }
    if (cachedBytes_ + bytes > kCacheBytes) {
      // Rarely reached by a game's handful of files: start again rather than keep an order.
      cache_.clear();
      cachedBytes_ = 0;
    }
    if (bytes <= kCacheBytes) {
      cache_[file->string()] = cached;
      cachedBytes_ += bytes;
    }
  }

  // The flag picks the tag, body and encoding header together, so they describe the same form.
  const bool gzip = cached->gzip && AcceptsGzip(request.acceptEncoding);
  // The closing quote is cut off and put back after the suffix: "12ab" becomes "12ab-gz", quotes
  // included. The two forms differ in bytes and so need different tags.
  const std::string etag = gzip ? cached->etag.substr(0, cached->etag.size() - 1) + "-gz\"" : cached->etag;
  const std::string type = ContentType(*file);
  reply.headers.emplace_back("ETag", etag);
  reply.headers.emplace_back("Last-Modified", HttpDate(st.st_mtim.tv_sec));
  // Every file is asked for again each time (a cheap 304): the page, its script, the wasm and
  // the assets are one build, and a kept old script beside a new wasm would not start.
  reply.headers.emplace_back("Cache-Control", "no-cache");
  // Sent with the plain form as well, so that a shared cache does not hand one form to a client
  // that asked for the other.
  if (cached->gzip) reply.headers.emplace_back("Vary", "Accept-Encoding");
  reply.headers.emplace_back("X-Content-Type-Options", "nosniff");

  bool fresh = false;
  // A tag, when sent, decides alone, even if it does not match; the date is the coarser test, in
  // whole seconds.
  if (!request.ifNoneMatch.empty()) {
    fresh = Matches(request.ifNoneMatch, etag);
  } else if (auto since = ParseHttpDate(request.ifModifiedSince)) {
    fresh = st.st_mtim.tv_sec <= *since;
  }
  if (fresh) {
    // The headers gathered so far go out with the 304, but no body and no Content-Encoding.
    reply.status = 304;
    return reply;
  }
  reply.status = 200;
  reply.contentType = type;
  // The reply shares the cached string instead of copying it.
  reply.body = gzip ? cached->gzip : cached->bytes;
  if (gzip) reply.headers.emplace_back("Content-Encoding", "gzip");
  return reply;
}
