// TavrinClean's stores in the time step and on the keyboard.
#include "vessel/tavrin.h"

void Tavrin::store_release_sections() {}
void Tavrin::store_sections() { ground_refuelling(); }

int Tavrin::store_key(KeyCode key) { return key == OAPI_KEY_J ? refuel_command() : 0; }

void Tavrin::create_store_propellant() {}
DWORD Tavrin::vc_cockpit_mesh() const { return build::kCockpitMesh; }
