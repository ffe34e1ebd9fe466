// libFuzzer target: one flight-plan line on arbitrary bytes. A fault in the line must come back
// as a ScenarioError whose message stays short whatever the line holds; anything else (a crash,
// a sanitizer report, another exception) is a bug.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/scenario/plan_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string line(reinterpret_cast<const char *>(data), size);
  const sim::scenario::Tokens tokens(line, "fuzz.scn", 1);
  if (tokens.empty()) return 0;
  try {
    const sim::scenario::Action a = sim::scenario::parse_plan_line(tokens);
    (void)a;
  } catch (const sim::scenario::ScenarioError &e) {
    if (std::strlen(e.what()) > sim::kMaxMessage + 3) std::abort();   // the input quoted whole
  }
  return 0;
}
