#pragma once

// A loopback image server for the extension's tests: fixed answers by path, and "/slow", which holds its
// answer until the test lets it go (or ends), telling the test when a request has arrived.
#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace lumipush::testing {

class ImageServer {
public:
  struct Answer {
    int status = 200;
    std::string type;
    std::string body;
  };

  ImageServer() {
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      if (request.path == "/slow") return holdSlow(response);
      std::lock_guard lock(mutex_);
      auto found = answers_.find(request.path);
      ++requests_[request.path];
      if (found == answers_.end()) {
        response.status = 404;
        return;
      }
      response.status = found->second.status;
      if (found->second.status == 302) response.set_header("Location", found->second.body);
      response.set_content(found->second.body, found->second.type);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~ImageServer() {
    release();
    server_.stop();
    thread_.join();
  }

  void serve(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
  }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return origin() + path; }
  int requests(const std::string& path) {
    std::lock_guard lock(mutex_);
    return requests_[path];
  }
  // Waits until a request for "/slow" is being held.
  void waitForSlowRequest() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return slowHeld_ > 0; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

private:
  void holdSlow(httplib::Response& response) {
    std::unique_lock lock(mutex_);
    ++slowHeld_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
    response.status = 404;
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Answer> answers_;
  std::map<std::string, int> requests_;
  int slowHeld_ = 0;
  bool released_ = false;
};

}  // namespace lumipush::testing
