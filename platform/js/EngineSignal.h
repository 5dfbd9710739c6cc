#pragma once

// The signal the JavaScript engine stops its own threads with. On Linux,
// JavaScriptCore suspends a thread (to scan its stack while collecting
// garbage, or to make running script stop) by sending it SIGUSR1 with
// pthread_kill, or the signal that the environment variable
// JSC_SIGNAL_FOR_GC names; its handler then takes the signal for a step of a
// suspension it started. The same signal from outside the process would
// reach that handler too, which crashes when no suspension runs and
// corrupts the next one when one ran before.
//
// Contract: `guardEngineSignal` (after the engine made its first context,
// which installs its handler; later calls do nothing) puts a filter in front
// of the engine's handler: the engine's own signals, sent to one thread by
// this process, reach it unchanged; any other instance of that signal (from
// `kill`, another process's `tgkill`, `sigqueue`) never does, and is handed
// to foundation::TerminationSignals, which ends the host as it does for its
// other termination signals. The filter, a signal handler, makes only
// async-signal-safe calls and leaves errno as the interrupted thread had it.
// Threads: any.

namespace js {

void guardEngineSignal();

}  // namespace js
