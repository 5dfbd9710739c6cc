// Incremental hashing: how the message is cut into pieces never changes the
// digest, and a finished hash refuses more input.

#include <gtest/gtest.h>

#include <string>

#include "crypto/SHA256.h"

namespace {

TEST(SHA256Test, PiecesOfAnyLengthGiveTheDigestOfTheWholeMessage) {
  std::string message;
  for (int i = 0; i < 100000; ++i) message.push_back(static_cast<char>(i * 31 + 7));
  const auto whole = crypto::SHA256::hash(message);

  for (std::size_t piece : {1u, 63u, 64u, 65u, 4096u, 131072u}) {
    crypto::SHA256 sha;
    for (std::size_t at = 0; at < message.size(); at += piece) sha.update(std::string_view(message).substr(at, piece));
    EXPECT_EQ(sha.finalize(), whole) << "pieces of " << piece;
  }
  EXPECT_NE(crypto::SHA256::hash(message.substr(1)), whole);
}

TEST(SHA256Test, AFinishedHashRefusesMoreWork) {
  crypto::SHA256 sha;
  sha.update("abc");
  sha.finalize();
  EXPECT_THROW(sha.update("d"), std::logic_error);
  EXPECT_THROW(sha.finalize(), std::logic_error);
}

}  // namespace
