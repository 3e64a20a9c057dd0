// The web root served beside the endpoints: nothing outside it is reachable, whatever the path
// says; each file goes out with its type, compressed when the client takes gzip, and with the
// headers that let a browser keep it and ask again cheaply.
#include "server/MovableClock.h"
#include "server/TimeServer.h"
#include "server/WebRoot.h"

#include "ServerTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Reply {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? "" : it->second;
  }
};

Reply ParseReply(const std::string& raw) {
  Reply r;
  const size_t headEnd = raw.find("\r\n\r\n");
  if (raw.rfind("HTTP/1.1 ", 0) != 0 || headEnd == std::string::npos) return r;
  r.status = std::stoi(raw.substr(9, 3));
  for (size_t at = raw.find("\r\n") + 2; at < headEnd;) {
    const size_t end = raw.find("\r\n", at);
    const std::string line = raw.substr(at, end - at);
    at = end + 2;
    const size_t colon = line.find(':');
    std::string name = line.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    r.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
  }
  r.body = raw.substr(headEnd + 4);
  return r;
}

std::string Gunzip(const std::string& in) {
  z_stream z{};
  if (inflateInit2(&z, 15 + 16) != Z_OK) return "(inflateInit2 failed)";
  std::string out;
  char buf[16384];
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, sizeof buf - z.avail_out);
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : "(not gzip)";
}

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A web root "web" inside a folder that also holds what must stay out of reach: a secret
// beside it, and a sibling folder whose name starts with the root's ("web2").
class WebRootTest : public ::testing::Test {
 protected:
  WebRootTest() {
    root = folder.path() / "web";
    std::string script;
    for (int i = 0; i < 2000; ++i) script += "Module.print('drill " + std::to_string(i % 7) + "');\n";
    files = {
        {"index.html", "<!doctype html><style>" + std::string(500, ' ') + "</style><canvas id=canvas></canvas>"},
        {"drillstone.js", script},
        {"drillstone.wasm", std::string("\0asm\1\0\0\0", 8) + std::string(3000, 'w')},
        {"drillstone.data", std::string(3000, 'd')},
        {"icon.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3000, 'p')},
        {"art/drill.svg", "<svg xmlns='http://www.w3.org/2000/svg'>" + std::string(2000, ' ') + "</svg>"},
        {"strings.json", "{\"a\": \"" + std::string(2000, 'x') + "\"}"},
        {"style.css", "body{overflow:hidden}"},
        {"sub/index.html", "<p>sub page</p>"},
        {"metrics", "a file named like an endpoint"},
        {"timestamp", "a file named like an endpoint"},
    };
    for (const auto& [name, text] : files) Write(root / name, text);
    Write(folder.path() / "secret.txt", kSecret);
    Write(folder.path() / "web2/secret.txt", kSecret);
    Write(root / ".hidden", kSecret);
    fs::create_symlink("../secret.txt", root / "out-link");
    fs::create_symlink("..", root / "out-dir");
    fs::create_symlink("../web2", root / "sibling");
    fs::create_symlink("/", root / "slash");
    fs::create_symlink("drillstone.js", root / "in-link.js");  // stays inside: served
    store = ReportStore::Open({}, folder.path());
    TimeServer::Options options;
    options.webRoot = std::make_shared<WebRoot>(root);
    server = std::make_unique<TimeServer>(*store, clock, options);
    server->Start();
  }

  // One request, raw: the target goes out exactly as written.
  Reply Ask(const std::string& method, const std::string& target, const std::string& headers = "") {
    servertest::RawConnection conn(server->port());
    EXPECT_TRUE(conn.Send(method + " " + target + " HTTP/1.1\r\nHost: localhost\r\n" + headers +
                          "Connection: close\r\n\r\n"));
    return ParseReply(conn.ReadUntilClosed(5s));
  }
  Reply Get(const std::string& target, const std::string& headers = "") { return Ask("GET", target, headers); }

  static constexpr const char* kSecret = "the secret outside the web root";
  servertest::TempFolder folder;
  fs::path root;
  std::map<std::string, std::string> files;
  MovableClock clock;
  std::unique_ptr<ReportStore> store;
  std::unique_ptr<TimeServer> server;
};

TEST_F(WebRootTest, NothingOutsideTheRootIsReachable) {
  const std::string outside = (folder.path() / "secret.txt").string();
  const char* attempts[] = {
      "/../secret.txt",
      "/./../secret.txt",
      "/sub/../../secret.txt",
      "/%2e%2e/secret.txt",
      "/%2E%2E/secret.txt",
      "/%2e%2e%2fsecret.txt",
      "/..%2Fsecret.txt",
      "/%2e/%2e%2e/secret.txt",
      "/sub/%2e%2e/%2e%2e/secret.txt",
      "/%252e%252e/secret.txt",  // encoded twice: a name "%2e%2e", which is not there
      "/..%5csecret.txt",
      "/..\\secret.txt",
      "/out-link",            // a symlink to the secret
      "/out-dir/secret.txt",  // a symlink to the folder above
      "/sibling/secret.txt",  // a folder whose path starts with the root's
      "/slash/etc/passwd",
      "/.hidden",
      "/%2ehidden",
      "/index.html%00.png",
      "/index.html%00",
      "/no-such-file.js",
  };
  for (const char* target : attempts) {
    const Reply r = Get(target);
    EXPECT_TRUE(r.status == 404 || r.status == 403) << target << " answered " << r.status;
    EXPECT_EQ(r.body.find("secret"), std::string::npos) << target;
  }
  // An absolute path is read under the root, never from the top of the file system.
  for (const std::string& target : {"/" + outside, "//" + outside, "/" + outside.substr(1)}) {
    const Reply r = Get(target);
    EXPECT_EQ(r.status, 404) << target;
    EXPECT_EQ(r.body.find("secret"), std::string::npos) << target;
  }
  // The plain refusal names what there is.
  EXPECT_EQ(Get("/no-such-file.js").body,
            "no such file or endpoint: the server has /timestamp, /banDoubt, /health, /metrics and the files of its "
            "web root");
  // A symlink that stays inside the root is followed.
  EXPECT_EQ(Get("/in-link.js").body, files["drillstone.js"]);
}

TEST_F(WebRootTest, EachFileGoesOutWithItsTypeAndSlashIsTheIndex) {
  const std::pair<const char*, const char*> types[] = {
      {"index.html", "text/html; charset=utf-8"},
      {"drillstone.js", "text/javascript; charset=utf-8"},
      {"drillstone.wasm", "application/wasm"},
      {"drillstone.data", "application/octet-stream"},
      {"icon.png", "image/png"},
      {"art/drill.svg", "image/svg+xml"},
      {"strings.json", "application/json"},
      {"style.css", "text/css; charset=utf-8"},
  };
  for (const auto& [name, type] : types) {
    const Reply r = Get(std::string("/") + name);
    EXPECT_EQ(r.status, 200) << name;
    EXPECT_EQ(r.header("content-type"), type) << name;
    EXPECT_EQ(r.body, files[name]) << name;
    EXPECT_EQ(r.header("content-length"), std::to_string(files[name].size())) << name;
  }
  EXPECT_EQ(Get("/").body, files["index.html"]);
  EXPECT_EQ(Get("/?v=2").body, files["index.html"]);
  EXPECT_EQ(Get("/sub/").body, files["sub/index.html"]);
  EXPECT_EQ(Get("/sub").body, files["sub/index.html"]);
  // HEAD: the same head, no body.
  const Reply head = Ask("HEAD", "/drillstone.wasm");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.header("content-length"), std::to_string(files["drillstone.wasm"].size()));
  EXPECT_EQ(head.header("content-type"), "application/wasm");
  EXPECT_TRUE(head.body.empty());
  // Files are read-only.
  const Reply post = Ask("POST", "/index.html", "Content-Length: 0\r\n");
  EXPECT_EQ(post.status, 405);
  EXPECT_EQ(post.header("allow"), "GET, HEAD");
  EXPECT_EQ(post.body, "files take GET or HEAD");
}

TEST_F(WebRootTest, TheEndpointsComeBeforeFilesOfTheSameName) {
  const Reply metrics = Get("/metrics");
  EXPECT_EQ(metrics.status, 200);
  EXPECT_NE(metrics.body.find("drillstone_requests_total"), std::string::npos);
  const Reply timestamp = Get("/timestamp");
  EXPECT_EQ(timestamp.status, 405);
  EXPECT_EQ(timestamp.body, "/timestamp takes POST");
  EXPECT_EQ(servertest::Post(server->port(), "/timestamp", {{"timestamp", "timestamp"}}).body,
            std::to_string(clock.UnixSeconds()));
  // Files are counted apart from the endpoints.
  Get("/index.html");
  const std::string scrape = Get("/metrics").body;
  EXPECT_NE(scrape.find(R"(drillstone_requests_total{path="web_root",status="200"} 1)"), std::string::npos) << scrape;
}

TEST_F(WebRootTest, GzipGoesToClientsThatTakeItAndInflatesToTheFile) {
  for (const char* name : {"drillstone.js", "drillstone.wasm", "drillstone.data", "index.html", "art/drill.svg"}) {
    SCOPED_TRACE(name);
    const Reply gz = Get(std::string("/") + name, "Accept-Encoding: gzip, deflate, br\r\n");
    EXPECT_EQ(gz.status, 200);
    EXPECT_EQ(gz.header("content-encoding"), "gzip");
    EXPECT_EQ(gz.header("vary"), "Accept-Encoding");
    EXPECT_LT(gz.body.size(), files[name].size());
    EXPECT_EQ(Gunzip(gz.body), files[name]);
    const Reply plain = Get(std::string("/") + name);
    EXPECT_EQ(plain.header("content-encoding"), "");
    EXPECT_EQ(plain.header("vary"), "Accept-Encoding");
    EXPECT_EQ(plain.body, files[name]);
    EXPECT_NE(plain.header("etag"), gz.header("etag")) << "two forms, two tags";
  }
  struct Case {
    const char* acceptEncoding;
    bool gzip;
  };
  const Case cases[] = {
      {"gzip", true},        {"GZIP;q=0.5", true}, {"x-gzip", true},    {"*", true},
      {"br", false},         {"gzip;q=0", false},  {"*;q=0", false},    {"identity", false},
      {"gzip;q=0, *", false}, {"deflate, *;q=0.1", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WebRoot::AcceptsGzip(c.acceptEncoding), c.gzip) << c.acceptEncoding;
    const Reply r = Get("/drillstone.js", std::string("Accept-Encoding: ") + c.acceptEncoding + "\r\n");
    EXPECT_EQ(r.header("content-encoding"), c.gzip ? "gzip" : "") << c.acceptEncoding;
  }
  // A picture is packed already, and a small file gains nothing.
  const Reply small = Get("/style.css", "Accept-Encoding: gzip\r\n");
  EXPECT_EQ(small.header("content-encoding"), "");
  EXPECT_EQ(small.header("vary"), "");
  EXPECT_EQ(small.body, files["style.css"]);
  const Reply png = Get("/icon.png", "Accept-Encoding: gzip\r\n");
  EXPECT_EQ(png.header("content-encoding"), "");
  EXPECT_EQ(png.body, files["icon.png"]);
}

// The page's files are one build: a browser must not start an old script it kept beside a new
// wasm, so it asks again for every file and gets a 304 when nothing changed.
TEST_F(WebRootTest, ABrowserAsksAgainForEveryFileWithItsTag) {
  const Reply first = Get("/drillstone.wasm");
  const std::string tag = first.header("etag");
  ASSERT_FALSE(tag.empty());
  for (const char* path : {"/drillstone.wasm", "/index.html", "/", "/style.css"}) {
    EXPECT_EQ(Get(path).header("cache-control"), "no-cache") << path;
  }

  const Reply same = Get("/drillstone.wasm", "If-None-Match: " + tag + "\r\n");
  EXPECT_EQ(same.status, 304);
  EXPECT_TRUE(same.body.empty());
  EXPECT_EQ(same.header("etag"), tag);
  EXPECT_EQ(Get("/drillstone.wasm", "If-None-Match: \"other\", W/" + tag + "\r\n").status, 304);
  EXPECT_EQ(Get("/drillstone.wasm", "If-None-Match: \"other\"\r\n").status, 200);
  const std::string modified = first.header("last-modified");
  EXPECT_EQ(Get("/drillstone.wasm", "If-Modified-Since: " + modified + "\r\n").status, 304);
  EXPECT_EQ(Get("/drillstone.wasm", "If-Modified-Since: Thu, 01 Jan 1970 00:00:00 GMT\r\n").status, 200);
  // The gzip form has a tag of its own, and a 304 for it.
  const Reply gz = Get("/drillstone.js", "Accept-Encoding: gzip\r\n");
  const Reply gzAgain = Get("/drillstone.js", "Accept-Encoding: gzip\r\nIf-None-Match: " + gz.header("etag") + "\r\n");
  EXPECT_EQ(gzAgain.status, 304);
  EXPECT_EQ(gzAgain.header("vary"), "Accept-Encoding");

  // A new build in place: the next request gets the new bytes and a new tag, not the kept ones.
  Write(root / "drillstone.wasm", std::string("\0asm\1\0\0\0", 8) + std::string(4000, 'v'));
  fs::last_write_time(root / "drillstone.wasm", fs::last_write_time(root / "drillstone.wasm") + 2s);
  const Reply rebuilt = Get("/drillstone.wasm", "If-None-Match: " + tag + "\r\n");
  EXPECT_EQ(rebuilt.status, 200);
  EXPECT_NE(rebuilt.header("etag"), tag);
  EXPECT_EQ(rebuilt.body.size(), 4008u);
}

TEST_F(WebRootTest, AFileTooLargeToServeIsRefusedWithoutBeingRead) {
  const fs::path big = root / "huge.data";
  std::ofstream(big).close();
  fs::resize_file(big, WebRoot::kMaxFileBytes + 1);  // sparse: no disk used
  const Reply r = Get("/huge.data");
  EXPECT_EQ(r.status, 403);
  EXPECT_EQ(r.body, "file larger than 64 MiB: not served");
}

TEST(WebRootDates, HttpDatesGoBothWays) {
  EXPECT_EQ(WebRoot::HttpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(WebRoot::ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777);
  EXPECT_EQ(WebRoot::ParseHttpDate(WebRoot::HttpDate(1798101583)), 1798101583);
  for (const char* bad : {"", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 UTC", "Sun, 06 Xyz 1994 08:49:37 GMT",
                          "Sun, 06 Nov 1994 25:49:37 GMT"}) {
    EXPECT_FALSE(WebRoot::ParseHttpDate(bad)) << bad;
  }
}

TEST(WebRootFolder, AMissingOrPlainFileRootIsRefusedAtStart) {
  servertest::TempFolder folder;
  EXPECT_THROW(WebRoot(folder.path() / "none"), std::runtime_error);
  Write(folder.path() / "file", "x");
  EXPECT_THROW(WebRoot(folder.path() / "file"), std::runtime_error);
  // Without a web root, paths other than the endpoints stay as they were.
  auto store = ReportStore::Open({}, folder.path());
  TimeServer server(*store);
  server.Start();
  auto answer = servertest::Get(server.port(), "/index.html");
  EXPECT_EQ(answer.status, 404);
  EXPECT_EQ(answer.body, "no such endpoint: the server has /timestamp, /banDoubt, /health and /metrics");
}

}  // namespace
