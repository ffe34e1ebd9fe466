// The virtual cockpit and the camera tilt.
#include "vessel/tavrin.h"

bool Tavrin::clbkLoadVC(int) { return true; }
void Tavrin::camera_tilt() {}
