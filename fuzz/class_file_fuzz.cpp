// libFuzzer target: the class-file reader on arbitrary bytes. A fault must come back as a
// BadClassFile with a short message; a class it accepts has a positive size and mass and finite
// values. Anything else is a bug.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/modules/message_text.h"
#include "sim/modules/vessel_class.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  try {
    const sim::VesselClass c = sim::parse_class_file(text, "fuzz.cfg", "Fuzz");
    if (!(c.size > 0 && c.mass > 0) || !std::isfinite(c.size) || !std::isfinite(c.mass) || !c.pmi.allFinite() ||
        !c.cross_sections.allFinite() || !c.rot_resistance.allFinite() || c.contact.size() < 3)
      std::abort();
  } catch (const sim::BadClassFile &e) {
    if (std::strlen(e.what()) > sim::kMaxMessage + 3) std::abort();
  }
  return 0;
}
