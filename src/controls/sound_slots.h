// The vessel's sound slots in the sound add-on.
#pragma once

const int SND_ENGINE = 1;
const int SND_START = 2;
const int SND_STOP = 3;
const int SND_LAUNCH = 4;
const int SND_ENGINE2 = 5;

// One-shot sounds play once, at full volume, at the file's own rate.
const int kOnce = 0;
const int kFullVolume = 255;
const int kOwnRate = 0;
