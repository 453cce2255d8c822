// The start-up dialog's description, handed to the platform as one request.
#include "kit/KDialog.h"

#include "kit/platform/Platform.h"

// Collects a dialog's pictures and controls, runs it once they are complete, and keeps the check
// boxes' final states. The setters and Add calls only store values, with null strings kept as
// empty ones; nothing reaches the platform until Run copies it all into a request. A control's
// index in controls_ links the stored control, its copy in the request and the number given to
// IsChecked.
KDialog::KDialog(const char* caption, int width, int height)
    : caption_(caption ? caption : ""), width_(width), height_(height) {}

void KDialog::SetPictures(const char* facePath, const char* partsPath, int stateStepY) {
    facePath_ = facePath ? facePath : "";
    partsPath_ = partsPath ? partsPath : "";
    stateStepY_ = stateStepY;
}

void KDialog::SetIcon(const char* iconPath) { iconPath_ = iconPath ? iconPath : ""; }

void KDialog::AddButton(const KRect& onFace, int partX, int partY, Press press, std::function<void()> onCall) {
    controls_.push_back({false, press, onFace, partX, partY, false, std::move(onCall)});
}

// The number counts buttons too: after two buttons, the first check box gets 2.
int KDialog::AddCheckBox(const KRect& onFace, int partX, int partY, bool checked) {
    controls_.push_back({true, Press::Call, onFace, partX, partY, checked, {}});
    return static_cast<int>(controls_.size()) - 1;
}

// A number out of range, such as -1, reads as unchecked.
bool KDialog::IsChecked(int box) const {
    return box >= 0 && box < static_cast<int>(controls_.size()) && controls_[box].checked;
}

KDialog::Result KDialog::Run() {
    using Platform::DialogControl;
    Platform::StartupDialogRequest request;
    request.caption = caption_;
    request.width = width_;
    request.height = height_;
    request.facePath = facePath_;
    request.partsPath = partsPath_;
    request.iconPath = iconPath_;
    request.partStateStepY = stateStepY_;
    for (const Control& c : controls_) {
        DialogControl control;
        control.kind = c.isBox ? DialogControl::Kind::CheckBox : DialogControl::Kind::Button;
        control.press = c.press == Press::Accept   ? DialogControl::Press::Accept
                        : c.press == Press::Cancel ? DialogControl::Press::Cancel
                                                   : DialogControl::Press::Call;
        control.x1 = c.onFace.x1;
        control.y1 = c.onFace.y1;
        control.x2 = c.onFace.x2;
        control.y2 = c.onFace.y2;
        control.partX = c.partX;
        control.partY = c.partY;
        control.checked = c.checked;
        // Copied, not moved, so controls_ keeps its callbacks for another Run.
        control.onPress = c.onCall;
        request.controls.push_back(std::move(control));
    }

    const Platform::StartupDialogResult result = Platform::RunStartupDialog(request);
    // Matches by index, so the request must keep its controls in the order pushed above. This
    // comes before the result is looked at, so a cancelled dialog updates the states too.
    for (size_t i = 0; i < controls_.size(); ++i) controls_[i].checked = request.controls[i].checked;
    switch (result) {
        case Platform::StartupDialogResult::Accepted: return Result::Accepted;
        case Platform::StartupDialogResult::Cancelled: return Result::Cancelled;
        case Platform::StartupDialogResult::Failed: break;
    }
    return Result::Failed;
}
