// TavrinArmed's stores in the time step and on the keyboard.
#include "vessel/tavrin.h"

void Tavrin::store_release_sections() { missile_launch(); }
void Tavrin::store_sections() {}                        // none before the camera tilt

int Tavrin::store_key(KeyCode key) {
  switch (key) {
    case OAPI_KEY_J:
      return fire_command();
    case OAPI_KEY_K:
      return 1;   // consumed, no effect
    default:
      return 0;
  }
}

void Tavrin::create_store_propellant() {}   // the missiles carry no propellant of the vessel's

// the index the mesh set recorded, truncated
DWORD Tavrin::vc_cockpit_mesh() const { return static_cast<DWORD>(static_cast<int>(cockpit_mesh_index)); }
