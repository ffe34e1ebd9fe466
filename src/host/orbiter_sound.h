// The vessel's narrow layer to the sound add-on (interface version 3.5).
//
// The add-on is a separate library that the simulator has already loaded. These functions bind
// its routines by name at run time and forward to them after checking the arguments, so that a
// vessel can make every sound call unconditionally: with the add-on absent, or an argument out
// of range, a call does nothing and returns 0. Connection failures are written to the log file
// "OrbiterSound_Log.txt" in the working directory.
//
// All state is module-wide; nothing here throws.
#pragma once

#include "host/orbiter_types.h"

// Binds the add-on and returns the add-on's sound id for the vessel, or -1 when the handle is
// null or the add-on is absent or incomplete (each failure writes one log message).
int ConnectToOrbiterSoundDLL3(OBJHANDLE hVessel) noexcept;

// Forwarders. Ids must be 0..59 and slots 1..60 (compared unsigned, so negative values fail);
// options 1..17. Each returns the routine's result, or 0 without calling it.
int LoadVesselWaveOBSound3(int id, int slot, char *file, int playmode) noexcept;
int PlayVesselWaveOBSound3(int id, int slot, int loop, int volume, int frequency) noexcept;
int PlayVesselExclusiveWaveOBSound3(int id, int slot, int loop, int volume, int frequency) noexcept;
int StopVesselWave3(int id, int slot) noexcept;
int IsPlayingVesselWave3(int id, int slot) noexcept;
int IsPlayingRadioVesselWave(int id) noexcept;
int SoundOption3(int id, int option, int onoff) noexcept;
int SetFrequency(int id, int slot, int frequency) noexcept;
int ReplaceStockOBSound3(int id, int stocksound, char *file) noexcept;
// The add-on's interface version (35 for 3.5), or 0 when not connected or not offered.
int GetVersionOBSound3() noexcept;
