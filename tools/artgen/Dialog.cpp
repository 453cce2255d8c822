// The start-up dialog: its 160 x 120 picture, the whole face, and every state of
// its four controls.
#include "shell/DialogLayout.h"
#include "shell/MenuLayout.h"
#include "tools/artgen/Art.h"
#include "tools/artgen/Theme.h"

namespace {
// Indexed by control number, the same index that picks a control's rectangle in
// kDialogControlRects, so the order here has to follow DialogControl.
const char* const kControlLabels[kDialogControlCount] = {"Help", "Quit", "Ok", "Play Full Screen"};

// Button states: 0 normal, 1 focused, 2 pressed, 3 under the pointer. Check box: 0
// unchecked, 1 unchecked focused, 2 checked, 3 checked focused, 4 and 5 unchecked and
// checked under the pointer. Under the pointer a control lights up as a native one does.
void DrawControl(Canvas& c, int control, int state, float l, float t, float r, float b) {
    // The same state number means different things on the two sides of this branch: 2 is a pressed
    // button but a checked box. Buttons return before the check box code.
    if (control != int(DialogControl::FullScreenBox)) {
        bool focused = state == 1, pressed = state == 2, hovered = state == 3;
        // Pressing moves the left and top edges in by one pixel while the right and bottom stay,
        // so the button looks sunk; the label shifts by the whole pixel both ways.
        float d = pressed ? 1.0f : 0.0f;
        // Enter answers Ok: the default button wears a thin warm ring in every state,
        // the face and the parts alike, with the button drawn inside it.
        if (control == int(DialogControl::Ok)) {
            StrokeRoundRect(c, l + 0.5f, t + 0.5f, r - 0.5f, b - 0.5f, 10, 1.0f, WithAlpha(theme::kWarm, 0.75f));
            // The inset is equal on all four sides, so the label's centre stays where it was,
            // while the gradient now spans the smaller button.
            l += 2;
            t += 2;
            r -= 2;
            b -= 2;
        }
        FillRoundRect(
            c, l + 1 + d, t + 1 + d, r - 1, b - 1, 8,
            VerticalGradient(t, b, pressed ? Hex(0x4a2fb0) : hovered ? Hex(0xb0a0ff) : Hex(0x8a70f0),
                             pressed ? Hex(0x2a1878) : hovered ? Hex(0x6a50e0) : Hex(0x4a30b8)));
        StrokeRoundRect(c, l + 1.5f + d, t + 1.5f + d, r - 1.5f, b - 1.5f, 8, focused || hovered ? 1.6f : 1.0f,
                        focused ? theme::kWarm : hovered ? Hex(0xffffff) : Hex(0xcfc6ff, 0.7f));
        DrawText(c, kControlLabels[control], (l + r) * 0.5f + d, (t + b) * 0.5f + d,
                 focused ? theme::Lit(12, 1) : theme::Plain(12), Align::Center);
        return;
    }
    // States 4 and 5 carry no focus, so a box under the pointer gets the plain label even when
    // checked.
    bool checked = state == 2 || state == 3 || state == 5, focused = state == 1 || state == 3;
    bool hovered = state >= 4;
    // The box is 16 pixels square, centred on the control's height: with t = 0 and b = 20 it spans
    // 2 to 18.
    float bx = l + 4, by = (t + b) * 0.5f - 8;
    if (hovered) FillRoundRect(c, l + 1, t + 1, r - 1, b - 1, 6, Solid(Hex(0xffffff, 0.16f)));
    FillRoundRect(c, bx, by, bx + 16, by + 16, 4, Solid(hovered ? Hex(0xffffff) : Hex(0xf4f0ff)));
    StrokeRoundRect(c, bx + 0.5f, by + 0.5f, bx + 15.5f, by + 15.5f, 4, focused || hovered ? 1.6f : 1.0f,
                    focused ? theme::kWarmDeep : hovered ? Hex(0x8a70f0) : Hex(0x3a2a8a));
    if (checked) {
        StrokeLine(c, {bx + 3.5f, by + 8.5f}, {bx + 7, by + 12}, 2.2f, Hex(0x5a2fc0));
        StrokeLine(c, {bx + 7, by + 12}, {bx + 13, by + 4}, 2.2f, Hex(0x5a2fc0));
    }
    DrawText(c, kControlLabels[control], bx + 24, (t + b) * 0.5f, focused ? theme::Lit(12, 1) : theme::Plain(12),
             Align::Left);
}

// Shared by the whole face and the parts, which crop their backgrounds from it, so a change here
// shows behind both.
Canvas FaceWithoutControls() {
    Canvas c(kDialogWidthPx, kDialogHeightPx);
    theme::NightSky(c, 0, 0, kDialogWidthPx, kDialogHeightPx, 99, 1.5f);
    const KRect& pic = kDialogPictureRect;
    StrokeRoundRect(c, pic.x1 - 1.5f, pic.y1 - 1.5f, pic.x2 + 1.5f, pic.y2 + 1.5f, 2, 1.0f, Hex(0xcfc6ff, 0.6f));
    c.CopyFrom(MakeDialogPicture(), pic.x1, pic.y1);
    // The logo and tagline are centred over the check box, not the dialog, so moving that
    // rectangle moves them too.
    float mid = (kDialogCheckBoxRect.x1 + kDialogCheckBoxRect.x2) * 0.5f;
    theme::Logo(c, mid, 50, 56);
    DrawText(c, "a jewel puzzle", mid, 92, theme::Body(12), Align::Center);
    const KRect& web = kDialogWebLineRect;
    TextStyle s = theme::Body(9);
    s.top = s.bottom = theme::kLink;
    DrawText(c, kMakerWebAddress, (web.x1 + web.x2) * 0.5f, (web.y1 + web.y2) * 0.5f, s, Align::Center);
    return c;
}
}  // namespace

Canvas MakeDialogPicture() {
    Canvas c(160, 120);
    theme::NightSky(c, 0, 0, 160, 120, 5, 2.5f);
    // the seven gems in a small honeycomb
    const float pos[kGemKindCount][2] = {{45, 34}, {80, 30}, {115, 34}, {28, 64}, {63, 62}, {98, 62}, {133, 64}};
    // The table holds centres: half of the 36-pixel gem comes off, then the whole group drops by
    // 6, so the first gem's corner lands at (27, 22).
    for (int k = 0; k < kGemKindCount; ++k) c.Draw(MakeGem(k, 36), int(pos[k][0] - 18), int(pos[k][1] - 18 + 6));
    DrawText(c, "match three!", 80, 104, theme::Lit(14, 2), Align::Center);
    return c;
}

Canvas MakeDialogFace() {
    Canvas c = FaceWithoutControls();
    for (int i = 0; i < kDialogControlCount; ++i) {
        const KRect& r = kDialogControlRects[i];
        DrawControl(c, i, 0, float(r.x1), float(r.y1), float(r.x2), float(r.y2));
    }
    return c;
}

Canvas MakeDialogParts() {
    Canvas face = FaceWithoutControls();
    Canvas c(kDialogControlCount * kDialogPartCellWidthPx, kDialogPartStates * kDialogPartCellHeightPx);
    for (int i = 0; i < kDialogControlCount; ++i) {
        const KRect& r = kDialogControlRects[i];
        // Buttons have fewer states than the check box, so the remaining cells of their columns
        // stay undrawn.
        int states = i == int(DialogControl::FullScreenBox) ? kDialogPartStates : kDialogButtonStates;
        for (int s = 0; s < states; ++s) {
            // A fresh crop for each state, because translucent strokes and fills would otherwise
            // build up over the previous state. The cell's origin is the control's corner, hence
            // the zeros passed below.
            Canvas cell = face.Crop(r.x1, r.y1, r.Width(), r.Height());
            DrawControl(cell, i, s, 0, 0, float(r.Width()), float(r.Height()));
            KRect dst = DialogPartRect(i, s);
            c.CopyFrom(cell, dst.x1, dst.y1);
        }
    }
    return c;
}
