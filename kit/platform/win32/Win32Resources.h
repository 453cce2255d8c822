// Names and numbers of the program's resources, shared by resources/windows/zirp.rc
// and the platform code (plain defines, so the resource compiler reads them too).
#pragma once

#define ZIRP_ICON_RESOURCE "ZEB_ICON"
#define ZIRP_DIALOG_RESOURCE "DIALOGINTRO"
#define ZIRP_DIALOG_BITMAP 100

// The start-up dialog's picture control (the face drawn by the game carries it).
#define ZIRP_DIALOG_PICTURE 1032
