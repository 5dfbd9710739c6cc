// A data race on purpose, for ThreadSanitizerReportTests: a thread refills a
// buffer while crypto::SHA256 hands the same bytes to OpenSSL on another,
// with nothing ordering the two. OpenSSL is built without ThreadSanitizer,
// which sees its read only where it copies the bytes with memcpy, as it does
// with a message shorter than one block. The race must be reported.

#include <atomic>
#include <cstdint>
#include <span>
#include <thread>

#include "crypto/SHA256.h"

namespace {

std::uint8_t buffer[48];  // less than a 64-byte block: OpenSSL copies it whole
std::atomic<bool> refilled{false};

void refillBuffer() {
  for (std::uint8_t& byte : buffer) byte = static_cast<std::uint8_t>(byte + 1);
  refilled.store(true, std::memory_order_relaxed);
}

}  // namespace

int main() {
  std::thread refiller(&refillBuffer);
  // A relaxed load orders nothing: the refill stays unordered with the hash.
  while (!refilled.load(std::memory_order_relaxed)) std::this_thread::yield();
  crypto::SHA256 hash;
  hash.update(std::span<const std::uint8_t>(buffer));
  hash.finalize();
  refiller.join();
  return 0;
}
