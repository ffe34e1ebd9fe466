// Ending a run from outside: the first SIGINT (Ctrl-C), SIGTERM, SIGHUP or SIGQUIT asks the run
// to stop after the frame it is in, so that what was flown is written whole and the outputs are
// closed; a second one of the same kind ends the program at once.
#pragma once

namespace sim {
namespace cli {

// Exit code of a run ended by SIGINT, as a shell reports a program killed by it.
const int kExitInterrupted = 130;

// Installs the handlers for its lifetime and puts the previous ones back after. A signal the
// program was started with ignored (SIGHUP under nohup) stays ignored.
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard &) = delete;
  InterruptGuard &operator=(const InterruptGuard &) = delete;
};

// True once one of the signals arrived while a guard was installed.
bool interrupted();
// The signal that arrived first, 0 if none.
int interrupt_signal();
// Its name ("SIGTERM").
const char *signal_name(int signal);
// The exit code for a run it ended: 128 + its number, as a shell reports a program it killed.
int interrupt_exit_code();

}  // namespace cli
}  // namespace sim
