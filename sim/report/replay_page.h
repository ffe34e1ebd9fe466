#pragma once

namespace sim {
namespace report {

// The 3-D replay's section of the report page: markup, styles and script. "@THREE@" marks where
// the 3-D library goes, "@REPLAY@" where the replay's data goes.
extern const char *const kReplayBlock;

}  // namespace report
}  // namespace sim
