#include "testsupport/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <stdexcept>

namespace testsupport {

namespace {

// The Content-Length the head states (names compared without case), or 0.
size_t statedLength(const std::string& head) {
  std::string lowercased(head);
  std::transform(lowercased.begin(), lowercased.end(), lowercased.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto field = lowercased.find("\r\ncontent-length:");
  return field == std::string::npos ? 0 : std::stoul(head.substr(field + 17));
}

// The head and the body it states, or empty when the client stops first.
std::string readRequest(int socket) {
  std::string request;
  char buffer[65536];
  size_t headEnd = std::string::npos;
  while (headEnd == std::string::npos || request.size() < headEnd + 4 + statedLength(request.substr(0, headEnd))) {
    const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
    if (n <= 0) return {};
    request.append(buffer, static_cast<size_t>(n));
    if (headEnd == std::string::npos) headEnd = request.find("\r\n\r\n");
  }
  return request;
}

}  // namespace

HttpServer::HttpServer(Responder respond) : respond_(std::move(respond)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 64) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    throw std::runtime_error("the test server cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpServer::~HttpServer() {
  stopping_ = true;
  acceptor_.join();
  {
    std::lock_guard lock(mutex_);
    for (int socket : sockets_) ::shutdown(socket, SHUT_RDWR);
  }
  for (auto& worker : workers_) worker.join();
  for (int socket : sockets_) ::close(socket);
  ::close(listener_);
}

std::string HttpServer::url(const std::string& target) const {
  return "http://127.0.0.1:" + std::to_string(port_) + target;
}

std::vector<std::string> HttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void HttpServer::acceptLoop() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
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
