#pragma once

// A plain HTTP server on 127.0.0.1 for tests that must see a request as it
// came over the wire and answer it with bytes of their own choosing: header
// fields no well-behaved server sends, bodies that never end.
//
// It listens on a free port from construction until destruction, which
// closes its connections and waits for its threads. Each connection carries
// one request: the server reads its head and, when the head states a
// Content-Length, that many bytes of body, keeps them exactly as they came
// (`requests()`), then hands the request to the test's `respond`, which
// writes what it likes through `write` (answering false once the client has
// gone, or has taken nothing for five seconds) and may wait with
// `clientGone`; then the connection is closed.
// Threads: `respond` runs on the server's threads, one per connection.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "testsupport/LoopbackListener.h"

namespace testsupport {

class HttpServer {
 public:
  struct Connection {
    std::function<bool(std::string_view bytes)> write;
    // Blocks until the client closes its end (or the server stops).
    std::function<void()> clientGone;
  };
  using Responder = std::function<void(const std::string& request, const Connection& connection)>;

  explicit HttpServer(Responder respond);
  ~HttpServer();

  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  std::string url(const std::string& target = "/") const;
  // The requests answered so far, in the order they came, head and body.
  std::vector<std::string> requests() const;

 private:
  void acceptLoop();
  void serve(int socket);

  Responder respond_;
  LoopbackListener listener_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<int> sockets_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace testsupport
