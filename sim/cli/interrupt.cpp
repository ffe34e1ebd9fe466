#include "sim/cli/interrupt.h"

#include <csignal>

namespace sim {
namespace cli {
namespace {

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
const int kSignalCount = sizeof kSignals / sizeof kSignals[0];
const int kShellSignalBase = 128;   // a shell's exit code of a program killed by signal n is 128 + n

volatile std::sig_atomic_t g_signal = 0;
struct sigaction g_previous[kSignalCount];

void on_signal(int sig) {
  if (g_signal == 0) g_signal = sig;
}

}  // namespace

InterruptGuard::InterruptGuard() {
  g_signal = 0;
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;   // the second one is the default action: the program ends
  for (int i = 0; i < kSignalCount; ++i) {
    sigaction(kSignals[i], &sa, &g_previous[i]);
    if (g_previous[i].sa_handler == SIG_IGN) sigaction(kSignals[i], &g_previous[i], nullptr);
  }
}

InterruptGuard::~InterruptGuard() {
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
}

bool interrupted() { return g_signal != 0; }

int interrupt_signal() { return g_signal; }

const char *signal_name(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    default: return "a signal";
  }
}

int interrupt_exit_code() { return g_signal ? kShellSignalBase + g_signal : kExitInterrupted; }

}  // namespace cli
}  // namespace sim
