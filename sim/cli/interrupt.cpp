#include "sim/cli/interrupt.h"

#include <csignal>

namespace sim {
namespace cli {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;
struct sigaction g_previous;

void on_interrupt(int) { g_interrupted = 1; }

}  // namespace

InterruptGuard::InterruptGuard() {
  g_interrupted = 0;
  struct sigaction sa {};
  sa.sa_handler = on_interrupt;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;   // the second Ctrl-C is the default action: the program ends
  sigaction(SIGINT, &sa, &g_previous);
  // a program started with SIGINT ignored (in the background of a script) keeps ignoring it
  if (g_previous.sa_handler == SIG_IGN) sigaction(SIGINT, &g_previous, nullptr);
}

InterruptGuard::~InterruptGuard() { sigaction(SIGINT, &g_previous, nullptr); }

bool interrupted() { return g_interrupted != 0; }

}  // namespace cli
}  // namespace sim
