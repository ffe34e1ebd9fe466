// Engine sound.
#include "vessel/tavrin.h"

void Tavrin::clbkPostCreation() {}
void Tavrin::engine_sound() {}
