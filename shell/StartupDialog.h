// The start-up question, asked in a small window of its own before the display
// opens: play in a window or full screen, read the help, or quit.
#pragma once

// Reads fullscreen.stt, asks, writes it back; false means leave at once.
bool RunStartupDialog();
// Opens data/help/index.html with the desktop's default handler.
void OpenHelpPage();
