// The executable's last line of defence: no exception ends the program as an abort.
#pragma once

#include <functional>

namespace bw {

/// Exit code of a run stopped by an exception.
inline constexpr int kInternalErrorExit = 3;

/// Runs `body` and returns its exit code. An exception that escapes it is reported on stderr
/// in one line ("bridgeworks: stopped: out of memory", "bridgeworks: stopped by an internal
/// error: <what>") and gives kInternalErrorExit; by then the stack has unwound, so the
/// engine's destructors have written the last changes of the save.
int run_guarded(const std::function<int()>& body);

}  // namespace bw
