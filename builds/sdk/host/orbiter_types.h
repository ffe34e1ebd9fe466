// Building against the simulator's own headers: they declare the types and the interface.
#pragma once
#include "Orbitersdk.h"

// On Windows the system headers the SDK includes bring DWORD and WORD; the simulator's Linux
// port has neither. UINT it has, and it stays the SDK's.
#if !defined(_WIN32) && !defined(_WINDEF_)
#include <cstdint>
typedef std::uint32_t DWORD;
typedef std::uint16_t WORD;
#endif
