/*
 * Serves each loopback connection on its own thread: acceptLoop polls the listener, records the
 * socket and starts serve for it, and serve reads one request, stores it under mutex_, and hands
 * the test's responder two functions bound to that socket. mutex_ guards the stored requests, the
 * sockets and the workers. Shutdown keeps a fixed order: set the stop flag, join the acceptor,
 * shut every socket down so that blocked reads and writes end, join the workers, then close the
 * sockets.
 */
#include "testsupport/HttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace testsupport {

namespace {

// The Content-Length the head states (names compared without case), or 0.
size_t statedLength(const std::string& head) {
  std::string lowercased(head);
  std::transform(lowercased.begin(), lowercased.end(), lowercased.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto field = lowercased.find("\r\ncontent-length:");
  // 17 is the length of the searched text, so the number starts just after the colon, and
  // std::stoul skips the spaces before it. The leading line break keeps the request line from
  // matching.
  return field == std::string::npos ? 0 : std::stoul(head.substr(field + 17));
}

// The head and the body it states, or empty when the client stops first.
std::string readRequest(int socket) {
  std::string request;
  char buffer[65536];
  size_t headEnd = std::string::npos;
  // Reads until the blank line has arrived and, after it, as many bytes as the head states. For
  // example, a head whose blank line starts at 100 with Content-Length 10 needs 114 bytes.
  while (headEnd == std::string::npos || request.size() < headEnd + 4 + statedLength(request.substr(0, headEnd))) {
    const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
    // Zero is a closed client; below zero is an error or serve's five-second receive limit.
    if (n <= 0) return {};
    request.append(buffer, static_cast<size_t>(n));
    if (headEnd == std::string::npos) headEnd = request.find("\r\n\r\n");
  }
  return request;
}

}  // namespace

HttpServer::HttpServer(Responder respond) : respond_(std::move(respond)) {
  acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpServer::~HttpServer() {
  stopping_ = true;
  // Joined before the lock is taken, so no socket or worker is added while the lists are walked.
  // The flag ends the accept loop within one 50 ms poll.
  acceptor_.join();
  {
    std::lock_guard lock(mutex_);
    // Wakes workers blocked in recv or send, clientGone included.
    for (int socket : sockets_) ::shutdown(socket, SHUT_RDWR);
  }
  for (auto& worker : workers_) worker.join();
  for (int socket : sockets_) ::close(socket);
}

std::string HttpServer::url(const std::string& target) const {
  return "http://127.0.0.1:" + std::to_string(listener_.port()) + target;
}

std::vector<std::string> HttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void HttpServer::acceptLoop() {
  while (!stopping_) {
    const int socket = listener_.nextConnection();
    if (socket < 0) continue;
    std::lock_guard lock(mutex_);
    sockets_.push_back(socket);
    workers_.emplace_back([this, socket] { serve(socket); });
  }
}

void HttpServer::serve(int socket) {
  const timeval limit{5, 0};
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  const std::string request = readRequest(socket);
  if (!request.empty()) {
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    Connection connection;
    connection.write = [socket](std::string_view bytes) {
      while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a send to a departed client fail with an error instead of raising
        // SIGPIPE.
        const ssize_t n = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
      }
      return true;
    };
    connection.clientGone = [this, socket] {
      char byte;
      while (!stopping_) {
        const ssize_t n = ::recv(socket, &byte, 1, 0);
        // A timeout (EAGAIN) or an interruption loops back to check stopping_; any bytes the
        // client sends are read and dropped.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return;
      }
    };
    respond_(request, connection);
  }
  // The socket is closed with the server, so that no number is reused while
  // the destructor may still shut it down.
  ::shutdown(socket, SHUT_RDWR);
}

}  // namespace testsupport
