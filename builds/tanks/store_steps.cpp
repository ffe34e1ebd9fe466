// TavrinTanks' stores in the time step and on the keyboard.
#include "flight/class_caps_values.h"
#include "vessel/tavrin.h"

void Tavrin::store_release_sections() { drop_tank_release(); }
void Tavrin::store_sections() { ground_refuelling(); }

int Tavrin::store_key(KeyCode key) {
  switch (key) {
    case OAPI_KEY_J:
      return refuel_command();
    case OAPI_KEY_K:
      return tank_release_command();
    default:
      return 0;
  }
}

// No thruster draws on the drop tanks: their propellant is carried as mass until released.
void Tavrin::create_store_propellant() {
  ph_droptank[0] = CreatePropellantResource(caps::kDropTankPropellant, caps::kFull, 1.0);
  ph_droptank[1] = CreatePropellantResource(caps::kDropTankPropellant, caps::kFull, 1.0);
}
DWORD Tavrin::vc_cockpit_mesh() const { return build::kCockpitMesh; }
