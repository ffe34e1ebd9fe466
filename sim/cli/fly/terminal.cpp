#include "sim/cli/fly/terminal.h"

#include "sim/cli/fly/panel.h"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace sim {
namespace fly {
namespace {

const int kEscapeDelay = 25;   // [ms] to tell an arrow key's escape sequence from a lone Esc
const int kCtrlC = 3;

bool is_rule(const std::string &line) { return line.rfind("-- ", 0) == 0; }

}  // namespace

bool on_a_terminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

Terminal::Terminal() : arrows_{KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT} {
  initscr();
  // raw: Ctrl-C and the other control keys come as keys, whatever the signals' dispositions
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelay);
  curs_set(0);
}

Terminal::~Terminal() { endwin(); }

std::vector<int> Terminal::keys(double seconds) {
  std::vector<int> out;
  pollfd p{STDIN_FILENO, POLLIN, 0};
  // a signal ends the wait early, which is what it should do
  poll(&p, 1, static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000.0)));
  for (int c = getch(); c != ERR; c = getch()) {
    if (c == kCtrlC) ctrl_c_ = true;
    else if (c != KEY_RESIZE) out.push_back(c);   // a resize is seen at the next draw
  }
  return out;
}

void Terminal::draw(const std::vector<std::string> &lines) {
  erase();
  too_small_ = LINES < kScreenRows || COLS < kScreenColumns;
  if (too_small_) {
    const std::string says[] = {"The terminal is " + std::to_string(COLS) + "x" + std::to_string(LINES) + ";",
                                "the screen needs " + std::to_string(kScreenColumns) + "x" + std::to_string(kScreenRows) + ".",
                                "Flight held: make it larger,", "or q to quit."};
    for (int row = 0; row < 4 && row < LINES; ++row) mvaddnstr(row, 0, says[row].c_str(), COLS - 1);
    refresh();
    return;
  }
  for (int row = 0; row < static_cast<int>(lines.size()) && row < LINES; ++row) {
    const bool rule = is_rule(lines[row]);
    const bool status = row + 1 == static_cast<int>(lines.size());
    if (rule) attron(A_BOLD);
    if (status) attron(A_REVERSE);
    mvaddnstr(row, 0, lines[row].c_str(), COLS - 1);
    if (rule) attroff(A_BOLD);
    if (status) attroff(A_REVERSE);
  }
  refresh();
}

}  // namespace fly
}  // namespace sim
