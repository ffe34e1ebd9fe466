/*
 * Drives a terminal program through tmux command lines. The constructor starts a script in a
 * detached session, and later calls reach that server through its socket to send keys or capture
 * the pane. Waiting is polling, on the captured text or on the exit code file the script writes
 * last.
 */
#include "tests/fly/tmux_pane.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/cli/cli_support.h"

namespace test {
namespace {

const auto kPoll = std::chrono::milliseconds(50);

std::string quoted(const std::string &s) {
  std::string q = "'";
  // A quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string output_of(const std::string &cmd) { return clitest::run_command(cmd).output; }

template <typename F>
bool poll_until(F done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // Tested before the clock, so even zero seconds gives one try.
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(kPoll);
  }
}

}  // namespace

bool TmuxPane::available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

TmuxPane::TmuxPane(const std::string &dir, const std::string &command, int columns, int rows)
    : dir_(dir), socket_(dir + "/tmux.sock") {
  // the exit code is left in a file, as the pane closes with the program
  std::ofstream(dir + "/pane.sh") << "cd " << quoted(dir) << " && " << command << "\necho $? > exit_code\n";
  // The script is closed by now. Its path is quoted twice, for the shell running tmux and for the
  // one tmux starts.
  tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -s pane " +
       quoted("sh " + quoted(dir + "/pane.sh")));
}

TmuxPane::~TmuxPane() { tmux("kill-server"); }

std::string TmuxPane::tmux(const std::string &args) const {
  // a server of its own, without the user's configuration, outside any tmux the tests run in
  return output_of("env -u TMUX tmux -f /dev/null -S " + quoted(socket_) + " " + args + " 2>/dev/null");
}

// With -l, "Enter" is typed as five letters, not pressed as a key.
void TmuxPane::type(const std::string &text) { tmux("send-keys -t pane -l " + quoted(text)); }

void TmuxPane::press(const std::string &key_name) { tmux("send-keys -t pane " + key_name); }

std::string TmuxPane::screen() const { return tmux("capture-pane -p -t pane"); }

bool TmuxPane::wait_for(const std::function<bool(const std::string &)> &holds, double seconds) {
  return poll_until([&] { return holds(screen()); }, seconds);
}

int TmuxPane::wait_exit(double seconds) {
  int code = -1;
  poll_until(
      [&] {
        std::ifstream in(dir_ + "/exit_code");
        // A missing or still empty file fails the read and leaves -1 in place.
        return static_cast<bool>(in >> code);
      },
      seconds);
  return code;
}

}  // namespace test
