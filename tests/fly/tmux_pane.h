// A program run in a pseudo-terminal (80x24 unless told) of a private tmux server: keys sent to it and the
// screen read back as a person sees it.
#pragma once

#include <functional>
#include <string>

namespace test {

class TmuxPane {
 public:
  // Runs `command` (a shell command line) in folder `dir`; the server's socket lives there too.
  TmuxPane(const std::string &dir, const std::string &command, int columns = 80, int rows = 24);
  ~TmuxPane();
  TmuxPane(const TmuxPane &) = delete;
  TmuxPane &operator=(const TmuxPane &) = delete;

  static bool available();

  void type(const std::string &text);        // each character a key press
  void press(const std::string &key_name);   // a tmux key name, such as C-c
  std::string screen() const;

  // Reads the screen until `holds` is true of it or `seconds` pass; returns whether it held.
  bool wait_for(const std::function<bool(const std::string &)> &holds, double seconds);
  // Waits for the command to end; returns its exit code, -1 if it is still running.
  int wait_exit(double seconds);

 private:
  std::string tmux(const std::string &args) const;
  std::string dir_, socket_;
};

}  // namespace test
