// The content of the menu's high-score page: nine names and their values.
#include <cstdio>

#include "kit/KBitmapFont.h"
#include "play/HighScores.h"
#include "common/MenuAssets.h"

namespace {
// Row i shows entries[i] of a table, so rows 3 to 5 belong to difficulty 1.
struct ScoreRow {
    int nameY;  // the name's top; the value stands one pixel higher
};
// Three groups of three, difficulty 0 at the top.
constexpr ScoreRow kRows[kHighScoreEntries] = {
    {151}, {175}, {198}, {233}, {257}, {280}, {315}, {339}, {362},
};
constexpr int kTableNameXPx = 110;
constexpr int kTableValueRightXPx = 360;
constexpr int kValueTextBytes = 60;
}  // namespace

int DurationHours(int32_t seconds) { return seconds / 3600; }
// Whole minutes less those already counted as hours: 9432 seconds give 157 - 2 * 60 = 37.
int DurationMinutes(int32_t seconds) { return seconds / 60 - (seconds / 3600) * 60; }
// What whole minutes leave over: 9432 - 157 * 60 = 12, so 9432 shows as 02:37:12.
int DurationSeconds(int32_t seconds) { return seconds - (seconds / 60) * 60; }

void DrawHighScoreTable(GameMode mode) {
    if (!menuFont) return;
    int index = static_cast<int>(mode);
    // Checked before the index reaches highScoreTables; a mode outside the range draws nothing.
    if (index < 0 || index >= kGameModeCount) return;
    const HighScoreTable& table = highScoreTables[index];
    for (int i = 0; i < kHighScoreEntries; ++i) {
        const HighScoreEntry& entry = table.entries[i];
        // One byte more than the field, because a name read from a file may fill all 32 bytes
        // without a terminator.
        char name[kHighScoreNameBytes + 1];
        CopyEntryName(entry, name);
        char value[kValueTextBytes];
        // Signed to match %d and the Duration parameters.
        const int32_t v = static_cast<int32_t>(entry.score);
        if (mode == GameMode::Million) {
            std::snprintf(value, sizeof value, "%02d:%02d:%02d", DurationHours(v), DurationMinutes(v),
                          DurationSeconds(v));
        } else {
            std::snprintf(value, sizeof value, "%d", v);
        }
        menuFont->DrawText(name, kTableNameXPx, kRows[i].nameY);
        menuFont->DrawTextRight(value, kTableValueRightXPx, kRows[i].nameY - 1);
    }
}
