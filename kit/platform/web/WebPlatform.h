// What the browser's page needs beyond the platform interface: keeping the files
// the game wrote across visits. Local to the web build.
#pragma once

#include <cstdint>
#include <vector>

namespace WebPlatform {

// The whole file; false when it cannot be opened (bytes then empty).
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes);

// Copies every file the game wrote beside the program (settings, tables, window
// mode) into the browser's own storage and starts writing it out; the pack's
// files are never copied.
void KeepWrittenFiles();
// Shows the page's closing card (how to play again); the game has ended.
void ShowEndedCard();
// Calls saveAll when the page is being left (closed, reloaded, navigated away).
void OnPageHide(void (*saveAll)());

}  // namespace WebPlatform
