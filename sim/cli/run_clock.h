// The run's clock: how long a frame is allowed to be, and when the next sample is due.
#pragma once

namespace sim {
namespace cli {

// The frame that starts at `now`: `step` long, or shorter so that it ends at `end` exactly.
// 0 once `end` is reached (within rounding of the clock).
double frame_length(double step, double now, double end);

// A frame `frame` long from `now`, cut short to end at `due` when that falls inside it; a `due`
// within rounding of the frame's start or end leaves it whole.
double cut_at(double frame, double now, double due);

// True when a sample or an end at `due` is reached at `now` (within rounding of the clock).
bool is_due(double due, double now);

// After a sample at `now` whose time was `due`: the next time on the interval's grid that lies
// after `now`. An interval finer than the clock can resolve gives `now`, a sample every frame.
double next_due(double due, double now, double interval);

}  // namespace cli
}  // namespace sim
