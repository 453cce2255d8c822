// The start-up dialog's face, in pixels of its own window. The art generator
// draws the face and the control pictures into these rectangles; the dialog
// blits them and hit-tests the same rectangles.
#pragma once

#include "kit/KRect.h"

inline constexpr int kDialogWidthPx = 376;
inline constexpr int kDialogHeightPx = 212;
inline constexpr const char* kDialogCaption = "Welcome to Zirp !";

inline constexpr KRect kDialogPictureRect = {12, 14, 172, 134};     // the 160 x 120 picture
inline constexpr KRect kDialogCheckBoxRect = {184, 118, 364, 146};  // box and its label
inline constexpr KRect kDialogWebLineRect = {12, 140, 172, 162};

enum class DialogControl : int { Help = 0, Quit = 1, Ok = 2, FullScreenBox = 3 };
inline constexpr int kDialogControlCount = 4;
// Screen rectangle of each control, in DialogControl order.
inline constexpr KRect kDialogControlRects[kDialogControlCount] = {
    {12, 172, 92, 200},    // "Help"
    {188, 172, 268, 200},  // "Quit"
    {284, 172, 364, 200},  // "Ok"
    kDialogCheckBoxRect,   // "Play Full Screen"
};
// Tab walks the controls in this order, and the box has the focus at opening.
inline constexpr DialogControl kDialogFocusOrder[kDialogControlCount] = {
    DialogControl::FullScreenBox, DialogControl::Ok, DialogControl::Quit, DialogControl::Help};

// Control pictures on resources/dialogparts.bmp: control i in state s is the
// rectangle of that control's size at (i * kDialogPartCellWidthPx, s * kDialogPartCellHeightPx).
// Button states: 0 normal, 1 focused, 2 pressed, 3 under the pointer. Check box
// states: 0 unchecked, 1 unchecked focused, 2 checked, 3 checked focused, 4 unchecked
// under the pointer, 5 checked under the pointer.
inline constexpr int kDialogPartCellWidthPx = 184;
inline constexpr int kDialogPartCellHeightPx = 32;
inline constexpr int kDialogButtonStates = 4;
inline constexpr int kDialogPartStates = 6;
inline constexpr KRect DialogPartRect(int control, int state) {
    const KRect& r = kDialogControlRects[control];
    return {control * kDialogPartCellWidthPx, state * kDialogPartCellHeightPx,
            control * kDialogPartCellWidthPx + r.Width(), state * kDialogPartCellHeightPx + r.Height()};
}
