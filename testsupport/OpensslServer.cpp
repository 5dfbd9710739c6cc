/*
 * Runs openssl s_server as a child process on a kernel-chosen loopback port, with the given
 * certificate, its issuer chain and any extra options. The child's output goes to a file, which
 * the constructor polls for the accept line to learn the port. stop ends the child with SIGTERM
 * and reaps it, and it answers at once when pid_ is already -1, so the destructor and failure
 * paths can both call it.
 */
#include "testsupport/OpensslServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

// Passed to posix_spawnp so the server inherits the test's environment.
extern char** environ;

namespace testsupport {

OpensslServer::OpensslServer(const CertificateFiles& server, const CertificateFiles& issuer,
                             const std::vector<std::string>& options) {
  // The tool names the port it chose in a line "ACCEPT 127.0.0.1:<port>" on
  // its standard output, which goes to a file so that it never blocks.
  const auto output = folder_ / "output";
  // Security level 0 lets the server take certificates and ciphers that the default level refuses.
  std::vector<std::string> arguments{"openssl",     "s_server",          "-accept", "127.0.0.1:0",
                                     "-cert",       server.pem.string(), "-key",    server.key.string(),
                                     "-cert_chain", issuer.pem.string(), "-cipher", "DEFAULT:@SECLEVEL=0"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  std::vector<char*> argv;
  // The pointers refer into `arguments`, which outlives the spawn.
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Standard error joins standard output in the same file, so a failure message is in what the
  // exceptions quote.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const int spawned = posix_spawnp(&pid_, "openssl", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error(std::string("cannot start openssl s_server: ") + std::strerror(spawned));

  const std::string marker = "ACCEPT 127.0.0.1:";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string written = readFile(output);
    const auto at = written.find(marker);
    if (at != std::string::npos && written.find('\n', at) != std::string::npos) {
      port_ = std::stoi(written.substr(at + marker.size()));
      return;
    }
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      // The child is already reaped here, so pid_ is cleared and stop does not signal a reused
      // process number.
      pid_ = -1;
      throw std::runtime_error("openssl s_server ended: " + written);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A throwing constructor gets no destructor call, so the child is stopped here.
  stop();
  throw std::runtime_error("openssl s_server did not start listening: " + readFile(output));
}

OpensslServer::~OpensslServer() {
  stop();
}

void OpensslServer::stop() {
  if (pid_ < 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string OpensslServer::url(const std::string& target) const {
  return "https://127.0.0.1:" + std::to_string(port_) + target;
}

}  // namespace testsupport
