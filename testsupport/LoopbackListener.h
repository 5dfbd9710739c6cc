#pragma once

// A TCP socket listening on a free port of 127.0.0.1, for the test servers.
// It listens from construction (which throws when it cannot) until
// destruction.
// Threads: `nextConnection` from one thread at a time.

namespace testsupport {

class LoopbackListener {
 public:
  LoopbackListener();
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int port() const { return port_; }
  // Waits up to 50 ms for a connection and answers its socket (closed on
  // exec; the caller closes it), or -1, so that a loop can check in between
  // whether to stop.
  int nextConnection() const;

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace testsupport
