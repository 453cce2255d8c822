// The start-up dialog: the face and controls come from resources/ beside the program.
#include "shell/StartupDialog.h"

#include <string>

#include "kit/KSystem.h"
#include "kit/platform/Platform.h"
#include "shell/DialogLayout.h"
#include "shell/Prefs.h"

void OpenHelpPage() { KSystem::OpenLink(KSystem::MakePath("data\\help\\index.html")); }

bool RunStartupDialog() {
    LoadWindowMode();

    Platform::StartupDialogRequest request;
    request.caption = kDialogCaption;
    request.width = kDialogWidthPx;
    request.height = kDialogHeightPx;
    request.facePath = KSystem::MakePath(kDialogFaceFile);
    request.partsPath = KSystem::MakePath(kDialogPartsFile);
    request.iconPath = KSystem::MakePath(kIconFile);
    for (int i = 0; i < kDialogControlCount; ++i) {
        const KRect& r = kDialogControlRects[i];
        const KRect part = DialogPartRect(i, 0);
        request.controls[i] = {r.x1, r.y1, r.x2, r.y2, part.x1, part.y1};
    }
    request.partStateStepY = kDialogPartCellH;
    request.boxChecked = windowed == 0;
    request.onHelp = OpenHelpPage;

    const Platform::StartupDialogResult result = Platform::RunStartupDialog(request);
    if (result == Platform::StartupDialogResult::Ok) windowed = request.boxChecked ? 0 : 1;

    // Written back whatever the answer: "Quit" keeps the value that was read.
    SaveWindowMode();
    // A dialog that could not be shown goes on with the mode that was read.
    return result != Platform::StartupDialogResult::Quit;
}
