// The menu's keyboard focus: rows of screen rectangles rebuilt from the open page
// every frame, a focus kept as the rectangle it is on, and the pointer the menu
// reads made up from it.
#include "shell/MenuKeys.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "kit/KControls.h"
#include "kit/KGraphic.h"
#include "shell/MainMenu.h"
#include "shell/MenuLayout.h"
#include "common/Prefs.h"

namespace {
// Lets the keyboard drive the menu by posing as the mouse. Each frame ReadMenuPointer notes key
// and mouse changes, rebuilds the open page's rows, moves the focus and returns either the real
// mouse or the middle of the focus. The active flag says which of the two has the menu, and
// drawing relies on the same flag and focus. ReadMenuPointer must run once per frame, since it
// compares keys and mouse with the frame before.
constexpr int kMostRows = 4 + 1 + 6 + 1;  // mode rows, difficulty row, items, play button
constexpr int kMostColumns = 4;           // the high-score tabs

// A grid without bounds checks: StartRow must come before Put, which writes to row count - 1. The
// setup page fills all 4 + 1 + 6 + 1 = 12 rows, so a row added to the layout needs a larger
// kMostRows.
struct Rows {
    std::array<std::array<KRect, kMostColumns>, kMostRows> rects{};
    std::array<int, kMostRows> columns{};
    int count = 0;
    void StartRow() { columns[count++] = 0; }
    void Put(const KRect& rect) {
        rects[count - 1][columns[count - 1]++] = rect;
    }
    void Row(const KRect& rect) {
        StartRow();
        Put(rect);
    }
};

// Must keep the order of KeyIndex, whose values index both keysHeld and pressed.
constexpr uint8_t kKeys[] = {KKey::Up, KKey::Down, KKey::Left, KKey::Right, KKey::Return};
enum KeyIndex { kUp, kDown, kLeft, kRight, kReturn };

bool keysHeld[std::size(kKeys)] = {};
bool active = false;
KRect focus{};  // a zero rectangle: not yet placed
int lastMouseX = 0, lastMouseY = 0;
// False until a first position is stored, so that the first frame does not count as a move from
// (0, 0).
bool mouseKnown = false;

bool Same(const KRect& a, const KRect& b) { return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2; }

Rows RowsOfOpenPage() {
    Rows rows;
    if (menuPage == MenuPage::Setup) {
        for (const KRect& row : kModeRows) rows.Row(row);
        rows.StartRow();
        for (const KRect& box : kDifficultyBoxes) rows.Put(box);
    }
    if (menuPage == MenuPage::Scores) {
        rows.StartRow();
        for (const ScoreTab& tab : kScoreTabs) rows.Put(tab.rect);
    }
    for (const MenuItem& item : kMenuItems) rows.Row(item.rect);
    // Only the upper rectangle is a stop; its middle, (489, 364), is enough to light and press the
    // button.
    rows.Row(kPlayButtonRects[0]);
    return rows;
}

// On failure row equals rows.count, one past the last row, so the results may be used only after
// true.
bool Find(const Rows& rows, int& row, int& column) {
    for (row = 0; row < rows.count; ++row)
        for (column = 0; column < rows.columns[row]; ++column)
            if (Same(rows.rects[row][column], focus)) return true;
    return false;
}

// A focus the open page no longer has goes to the open page's item.
void PlaceFocus(const Rows& rows, int& row, int& column) {
    if (Find(rows, row, column)) return;
    const int item = std::clamp(static_cast<int>(menuPage), 0, int(std::size(kMenuItems)) - 1);
    focus = kMenuItems[item].rect;
    // Fills in row and column for the new focus. It succeeds because the items are among the rows
    // of every page.
    Find(rows, row, column);
}

// What the player sees of a stop: the art inside a setup row or box, else the rectangle.
KRect ArtOf(const KRect& rect) {
    for (int m = 0; m < int(std::size(kModeRows)); ++m)
        if (Same(kModeRows[m], rect)) return ModeRowArt(m);
    for (int d = 0; d < int(std::size(kDifficultyBoxes)); ++d)
        if (Same(kDifficultyBoxes[d], rect)) return DifficultyPillArt(d);
    return rect;
}

bool IsItemOrPlay(const KRect& rect) {
    for (const MenuItem& item : kMenuItems)
        if (Same(item.rect, rect)) return true;
    return Same(kPlayButtonRects[0], rect);
}
}  // namespace

MenuPointer ReadMenuPointer() {
    MenuPointer mouse{KControls::GetMouseX(), KControls::GetMouseY(), KControls::IsMouseButtonDown()};
    bool pressed[std::size(kKeys)];
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        const bool down = KControls::IsKeyDown(kKeys[i]);
        // Only the frame a key goes down counts, so holding Down moves one row. Keys are tracked
        // while the mouse has the menu too, or one held since then would look new.
        pressed[i] = down && !keysHeld[i];
        keysHeld[i] = down;
    }
    const bool mouseMoved = mouseKnown && (mouse.x != lastMouseX || mouse.y != lastMouseY);
    mouseKnown = true;
    lastMouseX = mouse.x;
    lastMouseY = mouse.y;
    if (mouseMoved || mouse.button) active = false;

    const bool arrow = pressed[kUp] || pressed[kDown] || pressed[kLeft] || pressed[kRight];
    const Rows rows = RowsOfOpenPage();
    int row = 0, column = 0;
    // Returns without moving and with the button up, so the first arrow just shows where the focus
    // is.
    if (arrow && !active) {
        active = true;
        PlaceFocus(rows, row, column);
        return {(focus.x1 + focus.x2) / 2, (focus.y1 + focus.y2) / 2, false};
    }
    if (!active) return mouse;

    // Needed every frame, as a click may have changed the page and taken the focused rectangle
    // with it.
    PlaceFocus(rows, row, column);
    if (pressed[kUp] || pressed[kDown]) {
        // Stops at the first and last row instead of wrapping; with both keys pressed, Down wins.
        row = std::clamp(row + (pressed[kDown] ? 1 : -1), 0, rows.count - 1);
        // Rows differ in length: from the fourth tab down to an item, min(3, 0) gives column 0.
        column = std::min(column, rows.columns[row] - 1);
        // Onto a row of boxes, at the one chosen.
        if (menuPage == MenuPage::Setup && rows.columns[row] == int(std::size(kDifficultyBoxes)))
            column = std::clamp(static_cast<int>(Prefs::difficulty), 0, rows.columns[row] - 1);
        if (menuPage == MenuPage::Scores && rows.columns[row] == int(std::size(kScoreTabs)))
            column = std::clamp(static_cast<int>(Prefs::scoreTab), 0, rows.columns[row] - 1);
    }
    // In a row of one column the clamp leaves 0, so Left and Right do nothing there.
    if (pressed[kLeft] || pressed[kRight])
        column = std::clamp(column + (pressed[kRight] ? 1 : -1), 0, rows.columns[row] - 1);
    focus = rows.rects[row][column];
    // The options item, {415, 193, 521, 216}, gives (468, 204). The focus has already moved, so
    // Return pressed together with an arrow acts on the new stop.
    return {(focus.x1 + focus.x2) / 2, (focus.y1 + focus.y2) / 2, pressed[kReturn]};
}

bool MenuFocus(KRect& rect) {
    if (!active) return false;
    rect = focus;
    return true;
}

void DrawMenuFocus() {
    KRect focused;
    if (!MenuFocus(focused) || IsItemOrPlay(focused)) return;
    const KRect r = ArtOf(focused);
    // A warm outline two pixels wide, its corners cut so it reads rounded.
    const float x1 = float(r.x1) - 2, y1 = float(r.y1) - 2, x2 = float(r.x2) + 3, y2 = float(r.y2) + 3;
    constexpr float kRed = 1.0f, kGreen = 0.77f, kBlue = 0.36f, kAlpha = 0.9f;
    // The four sides stop 3 short of each corner. For the middle difficulty box, whose art is
    // {198, 360, 280, 382}, the outline spans x 196 to 283 and y 358 to 385, just outside the art.
    KGraphic::FillRect(x1 + 3, y1, x2 - 3, y1 + 2, kRed, kGreen, kBlue, kAlpha);
    KGraphic::FillRect(x1 + 3, y2 - 2, x2 - 3, y2, kRed, kGreen, kBlue, kAlpha);
    KGraphic::FillRect(x1, y1 + 3, x1 + 2, y2 - 3, kRed, kGreen, kBlue, kAlpha);
    KGraphic::FillRect(x2 - 2, y1 + 3, x2, y2 - 3, kRed, kGreen, kBlue, kAlpha);
    // Four 2 by 2 squares, set in by 1, join the sides across the cut corners.
    KGraphic::FillRect(x1 + 1, y1 + 1, x1 + 3, y1 + 3, kRed, kGreen, kBlue, kAlpha);
    KGraphic::FillRect(x2 - 3, y1 + 1, x2 - 1, y1 + 3, kRed, kGreen, kBlue, kAlpha);
    KGraphic::FillRect(x1 + 1, y2 - 3, x1 + 3, y2 - 1, kRed, kGreen, kBlue, kAlpha);
    KGraphic::FillRect(x2 - 3, y2 - 3, x2 - 1, y2 - 1, kRed, kGreen, kBlue, kAlpha);
}

// With keysHeld cleared, a key still down at the reset counts as a new press in the next frame.
void ResetMenuKeys() {
    std::fill(std::begin(keysHeld), std::end(keysHeld), false);
    active = false;
    focus = KRect{};
    mouseKnown = false;
}
