#pragma once

// The threads the host starts itself (the JavaScript thread, the pools, the
// export and staging threads, the signal watcher...), as opposed to those of
// the libraries it uses: each one names itself "quorin." and its role, as
// `top -H`, a debugger and /proc/self/task/*/comm show it, and counts among
// the running host threads from then until its function has returned.
//
// Contract:
// - A thread the host starts calls `beginHostThread(role)` first. The name
//   is cut to the 15 characters the kernel keeps.
// - `runningHostThreads` answers the roles of the threads that began and
//   whose function has not yet returned (their thread-local storage is
//   released at that point, before a join returns), in no fixed order. The
//   end of the application ends every one of them before the process exits.
// Threads: any; `beginHostThread` names and counts only the calling thread.

#include <string>
#include <string_view>
#include <vector>

namespace foundation {

void beginHostThread(std::string_view role);
std::vector<std::string> runningHostThreads();

}  // namespace foundation
