// Keyboard commands.
#include "vessel/tavrin.h"

int Tavrin::clbkConsumeBufferedKey(DWORD key, bool down, char *) {
  if (!down) return 0;
  if (key == OAPI_KEY_G) {
    engine_command();
    return 1;
  }
  return store_key(key);
}

void Tavrin::engine_command() {}
