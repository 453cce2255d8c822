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

StartupDialogResult RunStartupDialog(StartupDialogRequest& request) {
    using Headless::DialogAction;
    const bool checkedAtOpen = request.boxChecked;
    const std::vector<DialogAction> actions = std::move(script);
    script.clear();
    StartupDialogResult result = StartupDialogResult::Ok;
    for (DialogAction action : actions) {
        bool ends = true;
        switch (action) {
            case DialogAction::ToggleBox: request.boxChecked = !request.boxChecked; ends = false; break;
            case DialogAction::Help:
                if (request.onHelp) request.onHelp();
                ends = false;
                break;
            case DialogAction::Escape: ends = false; break;
            case DialogAction::Ok: result = StartupDialogResult::Ok; break;
            case DialogAction::Quit:
            case DialogAction::Close: result = StartupDialogResult::Quit; break;
            case DialogAction::FailToOpen: result = StartupDialogResult::Failed; break;
        }
        if (ends) break;
    }
    records.push_back({request.caption, request.facePath, request.partsPath, checkedAtOpen,
                       request.boxChecked, static_cast<int>(result)});
    return result;
}

}  // namespace Platform
