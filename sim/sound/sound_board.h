// The add-on's bookkeeping: which wave each vessel id and slot holds and how it plays.
#pragma once

#include "sound_addon.h"

namespace obsound {

typedef void (*EventCallback)(int id, int slot, const char *what);

// Module-facing operations. Each returns 0 for an invalid id, slot or option.
int LoadWave(int id, int slot, const char *file, int playmode);
int PlayWave(int id, int slot, int loop, int volume, int frequency, bool exclusive);
int StopWave(int id, int slot);
int IsPlaying(int id, int slot);
int IsPlayingRadio(int id);
int SetOption(int id, int option, int value);
int ChangeFrequency(int id, int slot, int frequency);
int VesselSoundId(void *vessel);
int ReplaceStock(int id, int stocksound, const char *file);
void CountCall();

// Host control.
void SetDataDir(const char *dir);
void SetTime(double real_seconds);
void SetEventCallback(EventCallback cb);
int GetSlot(int id, int slot, OBSoundSlotState *out);
int GetPlay(int id, int slot, OBSoundPlayState *out);
int GetOption(int id, int option);
int CallCount();
void Reset();

}  // namespace obsound
