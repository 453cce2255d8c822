// The start-up dialog on the headless platform: scripted answers and a record of each run.
#include "kit/platform/Platform.h"
#include "kit/platform/headless/Headless.h"

namespace {
std::vector<Headless::DialogAction> script;
std::vector<Headless::DialogRecord> records;
}  // namespace

namespace Headless {

void SetDialogScript(std::vector<DialogAction> actions) { script = std::move(actions); }
const std::vector<DialogRecord>& StartupDialogs() { return records; }

void ResetStartupDialog() {
    script.clear();
    records.clear();
}

}  // namespace Headless

namespace Platform {

namespace {
// Called before and after the actions, because presses may change the checked fields in the
// request itself.
std::vector<bool> CheckedFields(const StartupDialogRequest& request) {
    std::vector<bool> checked;
    for (const DialogControl& control : request.controls) checked.push_back(control.checked);
    return checked;
}

// Flattens each control to plain values, so a record does not hold on to the request or its
// functions.
std::vector<Headless::DialogRecord::Control> Described(const StartupDialogRequest& request) {
    std::vector<Headless::DialogRecord::Control> controls;
    for (const DialogControl& c : request.controls) {
        controls.push_back({c.kind == DialogControl::Kind::CheckBox, static_cast<int>(c.press), c.x1, c.y1, c.x2, c.y2,
                            c.partX, c.partY, static_cast<bool>(c.onPress)});
    }
    return controls;
}
}  // namespace

StartupDialogResult RunStartupDialog(StartupDialogRequest& request) {
    using Kind = Headless::DialogAction::Kind;
    const std::vector<bool> checkedAtOpen = CheckedFields(request);
    const std::vector<Headless::DialogAction> actions = std::move(script);
    // A moved-from vector has no promised content, so it is emptied explicitly. This happens
    // before any press, so a script set by a control's function waits for the next dialog.
    script.clear();
    // Stands when the script is empty or runs out without an action changing it.
    StartupDialogResult result = StartupDialogResult::Accepted;
    // Actions after the one that ends the dialog are dropped: in Escape, Enter, Close, Escape
    // passes, Enter accepts and Close is never reached.
    for (const Headless::DialogAction& action : actions) {
        bool ends = true;
        switch (action.kind) {
            // The index is tested first, so a bad one never reaches the controls.
            // PressDialogControl may set result, and its return value decides whether the dialog
            // ends.
            case Kind::Press:
                // A press beside every control hits nothing.
                ends = action.control >= 0 && action.control < static_cast<int>(request.controls.size()) &&
                       PressDialogControl(request.controls[action.control], result);
                break;
            case Kind::Enter: result = StartupDialogResult::Accepted; break;
            case Kind::Escape: ends = false; break;
            case Kind::Close: result = StartupDialogResult::Cancelled; break;
            case Kind::FailToOpen: result = StartupDialogResult::Failed; break;
        }
        if (ends) break;
    }
    // Added for every outcome, a failed opening included.
    records.push_back({request.caption, request.facePath, request.partsPath, request.iconPath, request.width,
                       request.height, request.partStateStepY, Described(request), checkedAtOpen,
                       CheckedFields(request), static_cast<int>(result)});
    return result;
}

}  // namespace Platform
