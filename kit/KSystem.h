// Small services from the platform: paths beside the program, error boxes,
// two millisecond clocks and opening links.
#pragma once

#include <cstdint>

class KSystem {
public:
    static void FindProgramFolder();                // the executable's folder, once
    static const char* GetProgramFolder();
    // FOLDER/name with backslashes turned into slashes; one shared buffer that the
    // next call overwrites.
    static const char* MakePath(const char* name);
    static void ErrorBox(const char* caption, const char* text);  // modal, OK only
    static uint32_t GetMilliseconds();              // tick count
    static void InitPreciseTimer();
    static uint32_t GetPreciseMilliseconds();       // counter x 1000 / frequency, mod 2^32
    static void OpenLink(const char* target);       // default handler, no shell
};
