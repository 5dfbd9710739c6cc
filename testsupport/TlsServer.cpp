/*
 * Runs an HTTPS server whose accept thread takes connections from a LoopbackListener and starts
 * one worker thread per connection. Each worker performs the TLS handshake, reads one request,
 * records its head and sends a single answer. The SSL context lives in a Context struct defined
 * here, so the header needs no OpenSSL types. When no context is present, accepted sockets are
 * held open without an answer. The mutex guards the recorded heads, the worker list and those held
 * sockets.
 */
#include "testsupport/TlsServer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

struct TlsServer::Context {
  SSL_CTX* ssl = nullptr;
  ~Context() { SSL_CTX_free(ssl); }
};

namespace {

// Reads until the blank line after the header fields, then on until the body has Content-Length
// bytes: with the blank line found at 36, the body starts at 40, and Content-Length 5 makes wanted
// 45.
std::string readRequest(SSL* ssl) {
  std::string request;
  char buffer[4096];
  size_t headerEnd = std::string::npos;
  size_t wanted = 0;
  while (true) {
    if (headerEnd == std::string::npos) {
      headerEnd = request.find("\r\n\r\n");
      if (headerEnd != std::string::npos) {
        // Only a Content-Length before the blank line is used, so text inside the body cannot set
        // it.
        const auto length = request.find("Content-Length: ");
        wanted = headerEnd + 4 +
                 (length != std::string::npos && length < headerEnd ? std::stoul(request.substr(length + 16)) : 0);
      }
    }
    if (headerEnd != std::string::npos && request.size() >= wanted) return request;
    const int n = SSL_read(ssl, buffer, sizeof buffer);
    // A read error, timeout or closed connection before the request is complete gives an empty
    // request, which the caller leaves unanswered.
    if (n <= 0) return {};
    request.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

// This constructor leaves context_->ssl null, which is what makes a server silent.
TlsServer::TlsServer() : context_(std::make_unique<Context>()) {}

TlsServer::TlsServer(std::string name, const std::filesystem::path& chain, const std::filesystem::path& key)
    : TlsServer() {
  name_ = std::move(name);
  context_->ssl = SSL_CTX_new(TLS_server_method());
  if (!context_->ssl || SSL_CTX_use_certificate_chain_file(context_->ssl, chain.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context_->ssl, key.c_str(), SSL_FILETYPE_PEM) != 1) {
    throw std::runtime_error("the test server cannot use " + chain.string());
  }
  // Listening starts only after the context is ready, because the accept thread reads
  // context_->ssl.
  listen();
}

std::unique_ptr<TlsServer> TlsServer::silent() {
  std::unique_ptr<TlsServer> server(new TlsServer());
  server->listen();
  return server;
}

void TlsServer::listen() {
  listener_ = std::make_unique<LoopbackListener>();
  // The thread captures this, so the destructor must join it before members go away.
  acceptor_ = std::thread([this] { acceptLoop(); });
}

TlsServer::~TlsServer() {
  stopping_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  // Workers are joined only after the acceptor has ended, so no worker is added while this loop
  // runs.
  for (auto& worker : workers_) worker.join();
  for (int socket : silentSockets_) ::close(socket);
}

std::vector<std::string> TlsServer::requestHeads() const {
  std::lock_guard lock(mutex_);
  return requestHeads_;
}

std::string TlsServer::url(const std::string& target) const {
  return "https://127.0.0.1:" + std::to_string(port()) + target;
}

void TlsServer::acceptLoop() {
  while (!stopping_) {
    const int socket = listener_->nextConnection();
    // A negative result is skipped, and stopping_ is checked again.
    if (socket < 0) continue;
    ++connections_;
    std::lock_guard lock(mutex_);
    // Without a context, the socket stays open and unanswered until the destructor closes it.
    if (!context_->ssl) {
      silentSockets_.push_back(socket);
      continue;
    }
    workers_.emplace_back([this, socket] { serve(socket); });
  }
}

void TlsServer::serve(int socket) {
  // Five-second timeouts make a stalled handshake or read fail instead of blocking the worker, and
  // with it the destructor, forever.
  const timeval limit{5, 0};
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  SSL* ssl = SSL_new(context_->ssl);
  if (ssl && SSL_set_fd(ssl, socket) == 1 && SSL_accept(ssl) == 1) {
    const std::string request = readRequest(ssl);
    if (!request.empty()) {
      {
        std::lock_guard lock(mutex_);
        // The head is kept up to and including the CRLF that ends its last header field, leaving
        // out the blank line's own CRLF.
        requestHeads_.push_back(request.substr(0, request.find("\r\n\r\n") + 2));
      }
      const auto lineEnd = request.find("\r\n");
      const auto firstSpace = request.find(' ');
      const auto secondSpace = request.find(' ', firstSpace + 1);
      const std::string method = request.substr(0, firstSpace);
      // The target ends at the second space or at the line end, whichever comes first: "GET /a
      // HTTP/1.1" gives /a.
      const std::string target = request.substr(firstSpace + 1, std::min(secondSpace, lineEnd) - firstSpace - 1);
      const std::string body = name_ + " " + method + " " + target + " " + request.substr(request.find("\r\n\r\n") + 4);
      // A HEAD answer leaves the body out but still states the length the body would have had.
      const std::string response = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-Served-By: " + name_ +
                                   "\r\nX-Part: a\r\nX-Part: b\r\nContent-Length: " + std::to_string(body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + (method == "HEAD" ? "" : body);
      SSL_write(ssl, response.data(), static_cast<int>(response.size()));
      // SSL_shutdown sends close_notify before the socket is closed.
      SSL_shutdown(ssl);
    }
  }
  // Clears whatever errors this connection left in OpenSSL's per-thread error queue.
  ERR_clear_error();
  SSL_free(ssl);
  ::close(socket);
}

}  // namespace testsupport
