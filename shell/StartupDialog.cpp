// The start-up dialog: the face and controls come from resources/ in the game's data.
#include "shell/StartupDialog.h"

#include <string>

#include "kit/KDialog.h"
#include "kit/KScreen.h"
#include "kit/KSystem.h"
#include "common/DataFiles.h"
#include "shell/DialogLayout.h"
#include "shell/Links.h"
#include "common/Prefs.h"
#include "common/ScreenSize.h"

void OpenHelpPage() {
    const std::string page = KSystem::MakePath("data\\help\\index.html");
    OpenLinkOrShowWhere("The help page", page.c_str());
}

bool RunStartupDialog() {
    LoadWindowMode();
    KScreen::ExpectGameWindow(kScreenWidthPx, kScreenHeightPx, windowed != 0);

    KDialog dialog(kDialogCaption, kDialogWidthPx, kDialogHeightPx);
    // MakePath answers in one shared buffer: copy each path before the next.
    const std::string facePath = KSystem::MakePath(DataFiles::kDialogFace);
    const std::string partsPath = KSystem::MakePath(DataFiles::kDialogParts);
    dialog.SetPictures(facePath.c_str(), partsPath.c_str(), kDialogPartCellHeightPx);
    dialog.SetIcon(KSystem::MakePath(DataFiles::kIcon));
    int fullScreenBox = -1;
    for (DialogControl control : kDialogFocusOrder) {
        const int i = static_cast<int>(control);
        const KRect& onFace = kDialogControlRects[i];
        const KRect part = DialogPartRect(i, 0);
        switch (control) {
            case DialogControl::Help:
                dialog.AddButton(onFace, part.x1, part.y1, KDialog::Press::Call, OpenHelpPage);
                break;
            case DialogControl::Quit: dialog.AddButton(onFace, part.x1, part.y1, KDialog::Press::Cancel); break;
            case DialogControl::Ok: dialog.AddButton(onFace, part.x1, part.y1, KDialog::Press::Accept); break;
            case DialogControl::FullScreenBox:
                fullScreenBox = dialog.AddCheckBox(onFace, part.x1, part.y1, windowed == 0);
                break;
        }
    }

    const KDialog::Result result = dialog.Run();
    if (result == KDialog::Result::Accepted) windowed = dialog.IsChecked(fullScreenBox) ? 0 : 1;

    // Written back whatever the answer: "Quit" keeps the value that was read.
    SaveWindowMode();
    // A dialog that could not be shown goes on with the mode that was read.
    return result != KDialog::Result::Cancelled;
}
