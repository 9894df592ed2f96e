// One reading of a request's head: the front door and the HTTP layer behind it read the same lines, headers
// and end, or the front door refuses the head before the HTTP layer sees any of it.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <thread>

#include "Codings.h"
#include "RawConnection.h"
#include "ServiceFixture.h"
#include "service/FrontDoor.h"
#include "service/HttpLayer.h"

namespace standin::testing {
namespace head_reading_tests {

using Fields = std::vector<std::pair<std::string, std::string>>;

// What a reader made of a request: the names in lower case, sorted, so that the two readers' orders of
// different names do not count.
struct Reading {
  std::string method;
  std::string target;
  Fields fields;
  std::string body;

  bool operator==(const Reading&) const = default;
};

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

Fields sorted(Fields fields) {
  for (auto& [name, value] : fields) name = lowerCase(name);
  std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return fields;
}

std::ostream& operator<<(std::ostream& out, const Reading& reading) {
  out << reading.method << " " << reading.target << " {";
  for (const auto& [name, value] : reading.fields) out << " " << name << "=[" << value << "]";
  return out << " } body " << reading.body.size() << " bytes";
}

// The fields the HTTP layer adds of its own (the addresses), and the ones the front door deals with itself
// and hands on to no one.
bool layerOnly(const std::string& name) {
  static const std::vector<std::string> names{"remote_addr", "remote_port",     "local_addr",      "local_port",
                                              "expect",      "accept-encoding", "content-encoding"};
  return std::find(names.begin(), names.end(), lowerCase(name)) != names.end();
}

Reading readingOf(const httplib::Request& request) {
  Fields fields;
  for (const auto& [name, value] : request.headers)
    if (!layerOnly(name)) fields.emplace_back(name, value);
  return {request.method, request.target, sorted(fields), request.body};
}

// The HTTP layer with one route for every address, which notes what it read and answers a text long and
// plain enough that the layer would code it, were it ever asked to.
class RecordingLayer {
public:
  RecordingLayer() {
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      readings_.push_back(readingOf(request));
      response.set_content(std::string(4096, 'a'), "text/plain");
    };
    layer_.Get(".*", handler);
    layer_.Post(".*", handler);
  }
  HttpLayer& layer() { return layer_; }
  std::vector<Reading> readings() {
    std::lock_guard lock(mutex_);
    return readings_;
  }

private:
  HttpLayer layer_;
  std::mutex mutex_;
  std::vector<Reading> readings_;
};

// Bytes the HTTP layer reads as they are, with no front door before it.
class MemoryStream : public httplib::Stream {
public:
  explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
  bool is_readable() const override { return at_ < bytes_.size(); }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    auto count = std::min(size, bytes_.size() - at_);
    std::memcpy(ptr, bytes_.data() + at_, count);
    at_ += count;
    return static_cast<ssize_t>(count);
  }
  ssize_t write(const char*, size_t size) override { return static_cast<ssize_t>(size); }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 1;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 2;
  }
  socket_t socket() const override { return -1; }

private:
  std::string bytes_;
  std::size_t at_ = 0;
};

std::optional<Reading> layerReadsAlone(const std::string& bytes) {
  RecordingLayer recording;
  MemoryStream stream(bytes);
  bool closed = false;
  recording.layer().answer(stream, true, closed);
  auto readings = recording.readings();
  if (readings.empty()) return std::nullopt;
  return readings.front();
}

std::string headOf(const std::string& answer) { return lowerCase(answer.substr(0, answer.find("\r\n\r\n"))); }

class HeadReadingTest : public ::testing::Test {
protected:
  void SetUp() override {
    door = std::make_unique<FrontDoor>(FrontDoorOptions{},
                                       [this](httplib::Stream& stream, bool closeConnection, bool& closed) {
                                         return recording.layer().answer(stream, closeConnection, closed);
                                       });
    port = door->bind(0);
    thread = std::thread([this] { door->run(); });
  }
  void TearDown() override {
    door->stop();
    thread.join();
  }

  RecordingLayer recording;
  std::unique_ptr<FrontDoor> door;
  std::thread thread;
  int port = 0;
};

// Heads written as a careless or a hostile client would: either the front door refuses the head, or it
// reads it as the HTTP layer does (alone, from the same bytes) and hands the layer exactly that, answered
// in no coding whatever the client accepts.
TEST_F(HeadReadingTest, BothReadTheSameHeadOrTheFrontDoorRefusesIt) {
  const std::string nul(1, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    int status;                   // 200: read and answered
    bool layerAloneReads = true;  // for 200: the HTTP layer, handed these bytes as they are, reads them
  } cases[] = {
      {"a plain request", "GET /x?a=1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 200},
      {"a form with its body",
       "POST /x HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 7\r\n"
       "Connection: close\r\n\r\na=1&b=2",
       200},
      {"white space around values", "GET /x HTTP/1.1\r\nHost:x\r\nX-Note:  \t two  words\r\nConnection: close\r\n\r\n",
       200},
      {"a blank line before the request", "\r\nGET /x HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 200, false},
      {"names in any case", "GET /x HTTP/1.1\r\nhOsT: x\r\ncontent-LENGTH: 0\r\nConnection: close\r\n\r\n", 200},
      {"bytes past ASCII in a value", "GET /x HTTP/1.1\r\nHost: x\r\nX-Name: caf\xc3\xa9\r\nConnection: close\r\n\r\n",
       200},
      {"coded answers asked for",
       "GET /x HTTP/1.1\r\nHost: x\r\nAccept-Encoding: br, gzip\r\nConnection: close\r\n\r\n", 200},
      {"a body in no coding",
       "POST /x HTTP/1.1\r\nHost: x\r\nContent-Encoding: identity\r\nContent-Length: 3\r\nConnection: close\r\n\r\nabc",
       200},

      {"bare LF ending every line", "GET /x HTTP/1.1\nHost: x\nConnection: close\n\n", 400},
      {"bare LF ending the request line", "GET /x HTTP/1.1\nHost: x\r\nConnection: close\r\n\r\n", 400},
      {"bare LF ending a header", "GET /x HTTP/1.1\r\nHost: x\nAccept-Encoding: br\r\nConnection: close\r\n\r\n", 400},
      {"bare LF ending the head, a header behind it",
       "GET /x HTTP/1.1\r\nHost: x\r\nContent-Length: 42\r\n\nAccept-Encoding: br\r\nConnection: close\r\n\r\n", 400},
      {"bare CR within a header", "GET /x HTTP/1.1\r\nHost: x\rAccept-Encoding: br\r\nConnection: close\r\n\r\n", 400},
      {"bare CR as the blank line", "GET /x HTTP/1.1\r\nHost: x\r\n\rAccept-Encoding: br\r\nConnection: close\r\n\r\n",
       400},
      {"a header folded with a space",
       "GET /x HTTP/1.1\r\nHost: x\r\nX-Note: a\r\n Accept-Encoding: br\r\nConnection: close\r\n\r\n", 400},
      {"a header folded with a tab", "GET /x HTTP/1.1\r\nHost: x\r\nX-Note: a\r\n\tb\r\nConnection: close\r\n\r\n",
       400},
      {"two Content-Length alike",
       "POST /x HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nContent-Length: 3\r\nConnection: close\r\n\r\nabc", 400},
      {"two Content-Length apart",
       "POST /x HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nContent-Length: 13\r\nConnection: close\r\n\r\nabc", 400},
      {"a list for Content-Length", "POST /x HTTP/1.1\r\nHost: x\r\nContent-Length: 3, 3\r\n\r\nabc", 400},
      {"Transfer-Encoding with Content-Length",
       "POST /x HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
      {"Content-Length after Transfer-Encoding",
       "POST /x HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n", 400},
      {"white space before a colon", "POST /x HTTP/1.1\r\nHost: x\r\nContent-Length : 3\r\n\r\nabc", 400},
      {"a space within a name", "GET /x HTTP/1.1\r\nHost: x\r\nAccept Encoding: br\r\n\r\n", 400},
      {"a line with no colon", "GET /x HTTP/1.1\r\nHost x\r\n\r\n", 400},
      {"a NUL within a value", "GET /x HTTP/1.1\r\nHost: x\r\nX-Note: a" + nul + "b\r\n\r\n", 400},
      {"two spaces in the request line", "GET  /x HTTP/1.1\r\nHost: x\r\n\r\n", 400},
      {"a tab in the request line", "GET\t/x HTTP/1.1\r\nHost: x\r\n\r\n", 400},
      {"a version unknown", "GET /x HTTP/1.2\r\nHost: x\r\n\r\n", 400},
      {"a coded body", "POST /x HTTP/1.1\r\nHost: x\r\nContent-Encoding: br\r\nContent-Length: 3\r\n\r\nabc", 415},
  };
  RequestLimits limits;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = recording.readings().size();
    RawConnection connection(port);
    ASSERT_TRUE(connection.connected());
    connection.send(c.bytes);
    auto answer = connection.receive();
    EXPECT_EQ(RawConnection::status(answer), c.status) << answer.substr(0, 200);
    EXPECT_EQ(headOf(answer).find("content-encoding"), std::string::npos) << headOf(answer);

    auto head = RequestHead::inspect(c.bytes, limits);
    auto readings = recording.readings();
    if (c.status != 200) {
      EXPECT_EQ(head.state, RequestHead::State::Refused);
      EXPECT_EQ(readings.size(), before) << "the HTTP layer saw none of it";
      continue;
    }
    ASSERT_EQ(head.state, RequestHead::State::Complete);
    ASSERT_EQ(readings.size(), before + 1);
    const Reading door{head.method, head.target, sorted(head.fields), c.bytes.substr(head.headBytes, head.bodyBytes)};
    EXPECT_EQ(readings.back(), door) << "handed on";
    auto alone = layerReadsAlone(c.bytes);
    ASSERT_EQ(alone.has_value(), c.layerAloneReads);
    if (alone) EXPECT_EQ(*alone, door) << "the same bytes, read by the HTTP layer alone";
  }
}

std::string chunked(const std::string& body) {
  char size[32];
  std::snprintf(size, sizeof size, "%zx\r\n", body.size());
  return size + body + "\r\n0\r\n\r\n";
}

class HeadsBehindABareLineFeed : public ServiceTest {};

// Headers sent after a line that ends in a bare LF, where a reader that takes that line for the head's end
// stops and one that skips it reads on: a coded answer asked for, a compressed body that inflates a
// thousandfold and a chunked sign-in. Each is refused as a whole, and nothing of it is answered.
TEST_F(HeadsBehindABareLineFeed, AreRefusedAndNothingIsCodedOrSignedIn) {
  startService();
  const std::string settings = api("site-settings/");
  const std::string login = api("users/login/");
  const std::string form = "username=diner%40yumbora.test&password=demo-diner-1&role_id=5";
  const std::string bomb = chunked(brotli("a=" + std::string(8 << 20, 'a')));
  // A head that ends, for a reader that takes a bare LF for a line's end, with a Content-Length that spans
  // `behind`: the lines such a reader takes for the body, and one that skips the bare LF for more headers.
  auto endedByABareLineFeed = [](const std::string& requestLine, const std::string& behind) {
    return requestLine + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(behind.size()) + "\r\n\n" + behind;
  };
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a coded answer asked for behind a bare LF ending the head",
       endedByABareLineFeed("GET " + settings, "Accept-Encoding: br\r\nConnection: close\r\n\r\n")},
      {"a coded answer asked for behind a bare LF ending a header",
       "GET " + settings + " HTTP/1.1\r\nHost: x\nAccept-Encoding: br\r\nConnection: close\r\n\r\n"},
      {"a compressed chunked body behind a bare LF",
       endedByABareLineFeed("POST " + login, "Content-Encoding: br\r\nTransfer-Encoding: chunked\r\n\r\n" + bomb)},
      {"a chunked sign-in behind a bare LF",
       endedByABareLineFeed("POST " + login, "Transfer-Encoding: chunked\r\n\r\n" + chunked(form))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection connection(service->port());
    ASSERT_TRUE(connection.connected());
    connection.send(c.bytes);
    auto answer = connection.receive();
    EXPECT_EQ(RawConnection::status(answer), 400) << answer.substr(0, 300);
    EXPECT_EQ(headOf(answer).find("content-encoding"), std::string::npos) << headOf(answer);
    EXPECT_EQ(headOf(answer).find("x-token"), std::string::npos) << headOf(answer);
  }
  EXPECT_TRUE(stillServes());
}

class ManyRanges : public ServiceTest {};

// A few kilobytes of "Range" would make the HTTP layer copy a file once for each range into one answer: a
// head that asks for several ranges is answered with the file, once; one range is still served.
TEST_F(ManyRanges, AreAnsweredWithTheFileOnce) {
  startService();
  auto whole = client->Get("/media/restaurant-1-logo.png");
  ASSERT_TRUE(whole);
  ASSERT_EQ(whole->status, 200);
  std::string ranges = "bytes=0-";
  for (int i = 0; i < 1500; ++i) ranges += ",0-";
  auto many = client->Get("/media/restaurant-1-logo.png", httplib::Headers{{"Range", ranges}});
  ASSERT_TRUE(many);
  EXPECT_EQ(many->status, 200);
  EXPECT_EQ(many->body, whole->body);
  auto one = client->Get("/media/restaurant-1-logo.png", httplib::Headers{{"Range", "bytes=0-99"}});
  ASSERT_TRUE(one);
  EXPECT_EQ(one->status, 206);
  EXPECT_EQ(one->body, whole->body.substr(0, 100));
}

}  // namespace head_reading_tests
}  // namespace standin::testing
