#pragma once

// A small HTTPS server on 127.0.0.1 for tests, made with OpenSSL.
//
// It listens on a free port from construction until destruction (which stops
// it and waits for its threads). Each connection gets one answer, then is
// closed: status 200, the header fields "Content-Type: text/plain",
// "X-Served-By: <name>" and "X-Part: a", "X-Part: b" (a field sent twice),
// and the body "<name> <METHOD> <target> <request body>". A connection that
// does not finish its handshake or request within five seconds is dropped.
// The server keeps the head of every request it answered (request line and
// header fields).
// `silent` servers accept connections and never answer, for tests of
// requests that must be cancelled.

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/LoopbackListener.h"

namespace testsupport {

class TlsServer {
 public:
  // `chain` holds the server certificate followed by its issuers (PEM).
  TlsServer(std::string name, const std::filesystem::path& chain, const std::filesystem::path& key);
  static std::unique_ptr<TlsServer> silent();
  ~TlsServer();

  TlsServer(const TlsServer&) = delete;
  TlsServer& operator=(const TlsServer&) = delete;

  int port() const { return listener_->port(); }
  std::string url(const std::string& target = "/") const;
  // The number of connections accepted so far.
  int connections() const { return connections_; }
  // The heads of the requests answered so far, in the order they came, each
  // up to its blank line ("GET / HTTP/1.1\r\nHost: …\r\n").
  std::vector<std::string> requestHeads() const;

 private:
  TlsServer();
  void listen();
  void acceptLoop();
  void serve(int socket);

  std::string name_;
  struct Context;
  std::unique_ptr<Context> context_;
  std::unique_ptr<LoopbackListener> listener_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> requestHeads_;
  std::vector<std::thread> workers_;
  std::vector<int> silentSockets_;
  std::thread acceptor_;
};

}  // namespace testsupport
