// The start-up dialog on Windows: the "DIALOGINTRO" template run modally, its face
// and its owner-drawn controls painted from the dialog's pictures, each control
// moved onto its rectangle of the face.
#include "kit/platform/Platform.h"

#include <windows.h>
#include <commctrl.h>

#include "kit/platform/shared/BmpFile.h"
#include "kit/platform/win32/Win32Resources.h"

namespace Platform {

namespace {

// The request's controls become owner-drawn buttons with these ids, made in focus
// order so that Tab walks them in it.
constexpr int kFirstControlId = 1000;

// A decoded picture in a memory device context, for BitBlt with top-left coordinates.
struct Picture {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    int width = 0, height = 0;

    bool Load(const std::string& path) {
        std::vector<uint8_t> pixels;  // blue, green, red; bottom row first
        const char* failure = nullptr;
        if (!DecodeBmp(path.c_str(), pixels, width, height, failure)) return false;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;  // bottom-up, as decoded
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap || !bits) return false;
        auto* to = static_cast<uint8_t*>(bits);
        for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
            to[i * 4 + 0] = pixels[i * 3 + 0];
            to[i * 4 + 1] = pixels[i * 3 + 1];
            to[i * 4 + 2] = pixels[i * 3 + 2];
            to[i * 4 + 3] = 0;
        }
        dc = CreateCompatibleDC(nullptr);
        if (!dc) return false;
        previous = SelectObject(dc, bitmap);
        return true;
    }
    ~Picture() {
        if (dc) {
            SelectObject(dc, previous);
            DeleteDC(dc);
        }
        if (bitmap) DeleteObject(bitmap);
    }
};

struct Dialog {
    StartupDialogRequest& request;
    Picture face, parts;
    bool partsLoaded = false;
    HICON icon = nullptr;
    int underPointer = -1;  // the control the pointer is over, as an index
    explicit Dialog(StartupDialogRequest& r) : request(r) {}
};

int ControlIndexOf(const Dialog& dialog, int id) {
    const int index = id - kFirstControlId;
    return index >= 0 && index < int(dialog.request.controls.size()) ? index : -1;
}

// A button tells the dialog when the pointer comes onto it and leaves, so the one
// under the pointer lights up as a native button does.
LRESULT CALLBACK ControlProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* dialog = reinterpret_cast<Dialog*>(data);
    const int index = ControlIndexOf(*dialog, GetDlgCtrlID(button));
    if (message == WM_MOUSEMOVE && dialog->underPointer != index) {
        const int before = dialog->underPointer;
        dialog->underPointer = index;
        TRACKMOUSEEVENT leave = {sizeof leave, TME_LEAVE, button, 0};
        TrackMouseEvent(&leave);
        InvalidateRect(button, nullptr, FALSE);
        if (before >= 0) InvalidateRect(GetDlgItem(GetParent(button), kFirstControlId + before), nullptr, FALSE);
    } else if (message == WM_MOUSELEAVE && dialog->underPointer == index) {
        dialog->underPointer = -1;
        InvalidateRect(button, nullptr, FALSE);
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(button, ControlProcedure, 0);
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

// The dialog's client area gets the face's size, centred on the screen, and every
// control a button of its own on its rectangle of the face.
void PlaceDialog(HWND window, Dialog& dialog) {
    RECT outer = {0, 0, dialog.request.width, dialog.request.height};
    AdjustWindowRectEx(&outer, DWORD(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrA(window, GWL_EXSTYLE)));
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    MoveWindow(window, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width,
               height, FALSE);
    // The face carries the picture of the template's picture control.
    ShowWindow(GetDlgItem(window, ZIRP_DIALOG_PICTURE), SW_HIDE);
    const HINSTANCE module = GetModuleHandleA(nullptr);
    for (size_t i = 0; i < dialog.request.controls.size(); ++i) {
        const DialogControl& c = dialog.request.controls[i];
        const HWND button = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, c.x1,
                                            c.y1, c.x2 - c.x1, c.y2 - c.y1, window,
                                            reinterpret_cast<HMENU>(INT_PTR(kFirstControlId + int(i))), module, nullptr);
        if (button) SetWindowSubclass(button, ControlProcedure, 0, reinterpret_cast<DWORD_PTR>(&dialog));
    }
}

void DrawControl(const Dialog& dialog, const DRAWITEMSTRUCT& item) {
    const int index = ControlIndexOf(dialog, int(item.CtlID));
    if (index < 0) return;
    const DialogControl& c = dialog.request.controls[size_t(index)];
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    const RECT& to = item.rcItem;
    if (!dialog.partsLoaded) {
        // Without the control pictures, at least show where the focus is.
        BitBlt(item.hDC, to.left, to.top, to.right - to.left, to.bottom - to.top, dialog.face.dc, c.x1, c.y1, SRCCOPY);
        if (focused) FrameRect(item.hDC, &to, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        return;
    }
    const bool lit = index == dialog.underPointer;
    int state;
    if (c.kind == DialogControl::Kind::CheckBox)
        state = lit ? (c.checked ? 5 : 4) : (c.checked ? 2 : 0) + (focused ? 1 : 0);
    else
        state = (item.itemState & ODS_SELECTED) ? 2 : lit ? 3 : focused ? 1 : 0;
    BitBlt(item.hDC, to.left, to.top, to.right - to.left, to.bottom - to.top, dialog.parts.dc, c.partX,
           c.partY + state * dialog.request.partStateStepY, SRCCOPY);
}

INT_PTR CALLBACK IntroDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrA(window, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            dialog = reinterpret_cast<Dialog*>(lParam);
            SetWindowLongPtrA(window, DWLP_USER, LONG_PTR(dialog));
            if (dialog->icon) SendMessageA(window, WM_SETICON, ICON_BIG, LPARAM(dialog->icon));
            SetWindowTextA(window, dialog->request.caption.c_str());
            PlaceDialog(window, *dialog);
            SetForegroundWindow(window);
            if (!dialog->request.controls.empty()) {
                SetFocus(GetDlgItem(window, kFirstControlId));  // the first control has the focus
                return FALSE;
            }
            return TRUE;
        case WM_ERASEBKGND: {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            BitBlt(dc, 0, 0, dialog->face.width, dialog->face.height, dialog->face.dc, 0, 0, SRCCOPY);
            SetWindowLongPtrA(window, DWLP_MSGRESULT, 1);
            return TRUE;
        }
        case WM_DRAWITEM: DrawControl(*dialog, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
        case WM_CLOSE:  // the window's close box cancels
            EndDialog(window, INT_PTR(StartupDialogResult::Cancelled));
            return TRUE;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id == IDOK) {  // Return, wherever the focus is
                EndDialog(window, INT_PTR(StartupDialogResult::Accepted));
                return TRUE;
            }
            const int index = ControlIndexOf(*dialog, id);
            const bool pressed = HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == BN_DOUBLECLICKED;
            if (index < 0 || !pressed) return TRUE;  // Escape's cancel among them: the dialog stays
            StartupDialogResult result = StartupDialogResult::Cancelled;
            if (PressDialogControl(dialog->request.controls[size_t(index)], result))
                EndDialog(window, INT_PTR(result));
            else
                InvalidateRect(GetDlgItem(window, id), nullptr, FALSE);  // a check box shows its new state
            return TRUE;
        }
        default: return FALSE;
    }
}

}  // namespace

StartupDialogResult RunStartupDialog(StartupDialogRequest& request) {
    Dialog dialog(request);
    if (!dialog.face.Load(request.facePath)) return StartupDialogResult::Failed;
    dialog.partsLoaded = dialog.parts.Load(request.partsPath);
    const HINSTANCE module = GetModuleHandleA(nullptr);
    // The program's own icon, from its resources (the same picture as the icon file).
    dialog.icon = LoadIconA(module, ZIRP_ICON_RESOURCE);
    const INT_PTR result =
        DialogBoxParamA(module, ZIRP_DIALOG_RESOURCE, nullptr, IntroDialogProc, reinterpret_cast<LPARAM>(&dialog));
    if (result == INT_PTR(StartupDialogResult::Accepted)) return StartupDialogResult::Accepted;
    if (result == INT_PTR(StartupDialogResult::Cancelled)) return StartupDialogResult::Cancelled;
    return StartupDialogResult::Failed;
}

}  // namespace Platform
