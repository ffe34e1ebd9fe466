// Marks what the sound add-on exports.
#pragma once

#if defined(_WIN32)
#define OBSOUND_API __declspec(dllexport)
#else
#define OBSOUND_API __attribute__((visibility("default")))
#endif
