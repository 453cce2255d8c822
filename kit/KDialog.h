// A small modal window of its own, shown before the display opens: a face picture
// with push buttons and check boxes drawn on it from a sheet of control pictures.
// The game describes every control; the platform draws the states and runs the keys
// (Tab and Shift+Tab move the focus in the order the controls were added, Space
// presses the focused one, Enter accepts, the close box cancels).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/KRect.h"

class KDialog {
public:
    enum class Result { Failed, Cancelled, Accepted };
    // What pressing a button does.
    enum class Press { Call, Accept, Cancel };

    // width x height is the face's size in pixels and the window's client area.
    KDialog(const char* caption, int width, int height);

    // BMP files: the face (it must load, or Run fails), the control pictures (each
    // control's normal state at its part corner, state s lying s * stateStepY lower)
    // and the window's icon (optional).
    void SetPictures(const char* facePath, const char* partsPath, int stateStepY);
    void SetIcon(const char* iconPath);

    // Controls in focus order; the first one added has the focus at opening.
    // onFace is the control's rectangle on the face, x2 and y2 exclusive. Buttons'
    // states on the sheet: normal, focused, pressed.
    void AddButton(const KRect& onFace, int partX, int partY, Press press, std::function<void()> onCall = {});
    // Check box states on the sheet: unchecked, unchecked focused, checked, checked
    // focused. Returns the box's number for IsChecked.
    int AddCheckBox(const KRect& onFace, int partX, int partY, bool checked);
    bool IsChecked(int box) const;  // its state at opening, after Run its last state

    // Runs the dialog until an Accept or Cancel button, Enter or the close box.
    Result Run();

private:
    struct Control {
        bool isBox;
        Press press;
        KRect onFace;
        int partX, partY;
        bool checked;
        std::function<void()> onCall;
    };
    std::string caption_, facePath_, partsPath_, iconPath_;
    int width_, height_;
    int stateStepY_ = 0;
    std::vector<Control> controls_;
};
