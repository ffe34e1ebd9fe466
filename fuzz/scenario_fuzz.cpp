// libFuzzer target: the scenario reader on arbitrary bytes. A fault in the input must come back
// as a ScenarioError; anything else (a crash, a sanitizer report, another exception) is a bug.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/scenario/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  try {
    const sim::scenario::Scenario s = sim::scenario::parse_scenario(text, "fuzz.scn");
    (void)s;
  } catch (const sim::scenario::ScenarioError &) {
    // a refused scenario is a fine answer
  }
  return 0;
}
