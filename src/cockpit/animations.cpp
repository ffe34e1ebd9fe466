// The vessel's nineteen animations.
#include "vessel/tavrin.h"

void Tavrin::DefineAnimations() {}
