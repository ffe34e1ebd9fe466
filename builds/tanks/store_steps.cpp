// TavrinTanks' stores in the time step and on the keyboard.
#include "vessel/tavrin.h"

void Tavrin::store_sections() {
  drop_tank_release();
  ground_refuelling();
}
void Tavrin::final_store_sections() {}

int Tavrin::store_key(DWORD key) {
  switch (key) {
    case OAPI_KEY_J:
      return refuel_command();
    case OAPI_KEY_K:
      return tank_release_command();
    default:
      return 0;
  }
}
