#pragma once

// A platform error, as the platform's NSError: an error domain, a code within
// it and a description a person can read. Every platform facility (file
// system, media) reports its failures with this one type, thrown as an
// exception or handed to a completion handler.
//
// Contract: an immutable value; safe to copy and to share between threads.
// `what()` answers the description.

#include <exception>
#include <memory>
#include <string>

namespace foundation {

class NSError : public std::exception {
 public:
  NSError(std::string domain, long code, std::string description)
      : domain_(std::move(domain)), code_(code), description_(std::move(description)) {}

  const std::string& domain() const { return domain_; }
  long code() const { return code_; }
  const std::string& localizedDescription() const { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }
  // The printed form: Error Domain=<domain> Code=<code> "<description>".
  std::string description() const {
    return "Error Domain=" + domain_ + " Code=" + std::to_string(code_) + " \"" + description_ + "\"";
  }

 private:
  std::string domain_;
  long code_;
  std::string description_;
};

}  // namespace foundation
