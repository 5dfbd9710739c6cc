#pragma once

// Whether two spellings of a host name the same host, for "pinnedHosts".
//
// Contract: `sameHost` answers true when both texts are IP literals of the
// same address (IPv6 with or without its URL brackets, in any of its
// written forms), or when neither is an IP literal and they are equal
// without regard to ASCII letter case. Nothing else matches: no wildcard, no
// port, no trailing full stop. A zero byte never matches.
// Threads: any; a pure function.

#include <string_view>

namespace quorin::filetransfer {

bool sameHost(std::string_view a, std::string_view b);

}  // namespace quorin::filetransfer
