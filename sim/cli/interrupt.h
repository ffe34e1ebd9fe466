// Ctrl-C during a run: the first SIGINT asks the run to stop after the frame it is in, so that
// what was flown is written and the outputs are closed; a second one ends the program at once.
#pragma once

namespace sim {
namespace cli {

// Exit code of a run ended by SIGINT, as a shell reports a program killed by it.
const int kExitInterrupted = 130;

// Installs the handler for its lifetime and puts the previous one back after.
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard &) = delete;
  InterruptGuard &operator=(const InterruptGuard &) = delete;
};

// True once SIGINT arrived while a guard was installed.
bool interrupted();

}  // namespace cli
}  // namespace sim
