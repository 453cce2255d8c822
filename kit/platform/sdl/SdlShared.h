// Pieces the SDL platform and its headless twin share: the kit context request and
// the frame target's SDL lookup, BMP decoding, the executable's folder and the link
// launcher. Local to kit/platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/platform/shared/GlFrameTarget.h"

namespace SdlShared {

// --- Frame target ------------------------------------------------------------------
// The frame target itself is plain OpenGL (kit/platform/shared/GlFrameTarget.h).
using GlFrameTarget::BindFrameTarget;
using GlFrameTarget::BlitFrameToWindow;
using GlFrameTarget::ChooseWindowScale;
using GlFrameTarget::CreateFrameTarget;
using GlFrameTarget::DestroyFrameTarget;
using GlFrameTarget::FitFrame;
using GlFrameTarget::FrameTarget;
using GlFrameTarget::IsWholeMultiple;
using GlFrameTarget::Letterbox;
using GlFrameTarget::WindowBox;
using GlFrameTarget::WindowBoxOf;
using GlFrameTarget::WindowToFrame;
// Asks for the double-buffered OpenGL 2.1 compatibility context the kit draws with,
// without alpha, depth or stencil bits; applies to the next context made.
void RequestKitContext();
// Fetches the framebuffer entry points through SDL, and from then on every GL function
// (the program links no GL library); false when the context has none.
bool LoadFramebufferFunctions();

// --- Video -------------------------------------------------------------------------------
// Starts SDL's video (and the other subsystems given). Without X11 or Wayland SDL
// would fall back to a driver that shows nothing and the game would wait unseen for
// ever: unless a driver was chosen on purpose (SDL_VIDEODRIVER, as the tests do),
// the game says it needs a display on stderr and exits with status 1.
bool StartVideo(uint32_t subsystems);
// Loads the GL library (and with it the GL driver) for the window to come, with the
// driver's settings the game's window asks for; true when it loaded. Done while the
// start-up dialog waits for the player, the window then opens without the wait.
bool PreloadGl();

// --- Files and processes -----------------------------------------------------------------
bool DecodeBmpFile(const char* path, std::vector<uint8_t>& pixels, int& width, int& height, const char*& failure);
std::string ExecutableFolderOfProcess();
// The per-user data folder of a program from the environment's values (either may be
// null): an absolute XDG_DATA_HOME, else HOME/.local/share; empty without either.
std::string UserDataFolderFrom(const char* xdgDataHome, const char* home, const char* program);
std::string UserDataFolderOfProcess(const char* program);  // from this process's environment
// Starts xdg-open on the target with an argument vector (no shell). False when it
// cannot be started or ends in failure within a moment; one still running then is
// taken to have opened it and is reaped in the background.
bool SpawnDefaultHandler(const char* target);

}  // namespace SdlShared
