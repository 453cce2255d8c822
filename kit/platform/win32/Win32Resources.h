// Names and numbers of the program's resources, shared by resources/windows/zirp.rc
// and the platform code (plain defines, so the resource compiler reads them too).
#pragma once

#define ZIRP_ICON_RESOURCE "ZEB_ICON"
#define ZIRP_DIALOG_RESOURCE "DIALOGINTRO"
#define ZIRP_DIALOG_BITMAP 100

// The start-up dialog's controls.
#define ZIRP_DIALOG_PICTURE 1032
#define ZIRP_DIALOG_FULL_SCREEN 105
#define ZIRP_DIALOG_OK 102
#define ZIRP_DIALOG_QUIT 103
#define ZIRP_DIALOG_HELP 107
