// The full-screen terminal, through ncurses: keys read without waiting, lines drawn in place.
// Only one terminal is open at a time; closing it gives the screen back as it was.
#pragma once

#include <string>
#include <vector>

#include "sim/cli/fly/key_map.h"

namespace sim {
namespace fly {

// Whether standard input and output are both terminals.
bool on_a_terminal();

class Terminal {
 public:
  Terminal();
  ~Terminal();
  Terminal(const Terminal &) = delete;
  Terminal &operator=(const Terminal &) = delete;

  // Waits up to `seconds` for a key, then returns every key pressed meanwhile, in order.
  std::vector<int> keys(double seconds);
  // Ctrl-C was typed: the terminal runs raw, so it is a key, not a signal.
  bool ctrl_c() const { return ctrl_c_; }
  const ArrowCodes &arrows() const { return arrows_; }

  // Redraws the screen; a terminal smaller than the screen shows only a request to enlarge it.
  void draw(const std::vector<std::string> &lines);
  // Smaller than the screen at the last draw.
  bool too_small() const { return too_small_; }

 private:
  bool too_small_ = false;
  ArrowCodes arrows_;
  bool ctrl_c_ = false;
};

}  // namespace fly
}  // namespace sim
