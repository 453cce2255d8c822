// Where the SDL platforms find OpenGL's functions: the library SDL loads for a GL
// window, never linked into the program. Local to kit/platform.
#pragma once

namespace SdlGlEntryPoints {

// The lookup of a GL function by name (SDL_GL_GetProcAddress once GL is loaded).
using ProcLookup = void* (*)(const char* name);
void SetLookup(ProcLookup lookup);

}  // namespace SdlGlEntryPoints
