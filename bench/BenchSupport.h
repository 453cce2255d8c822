// What the benchmarks share: the one display of the run and a test picture.
#pragma once

#include <string>

class KScreen;

namespace benchsupport {

// One display for the whole run, made at the first call: the platform opens one
// window per run, and the GL context must outlive every picture.
KScreen& Display();
// A 32-bit TGA of width x height in the system's temporary folder, with every texel
// different and alpha varying; its path.
std::string WriteSheet(int width, int height);

}  // namespace benchsupport
