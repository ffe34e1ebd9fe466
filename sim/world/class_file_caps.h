// A class file's generic keys applied to a vessel, as the simulator applies them: every key with
// its default for a class without a module, and after the module's clbkSetClassCaps only the keys
// the file gives, over what the module set.
#pragma once

#include "sim/modules/vessel_class.h"
#include "sim/world/vessel.h"

namespace sim {

// Applies the class file to `v`. `only_given`: only the keys the file gives (a class with a module).
// The file's mesh is not loaded here (World::create_vessel adds it).
void apply_class_file(Vessel &v, const VesselClass &cls, bool only_given);

}  // namespace sim
