// Links the game hands to the desktop, and the message when the desktop cannot open them.
#include "shell/Links.h"

#include <string>

#include "kit/KSystem.h"

void OpenLinkOrShowWhere(const char* what, const char* target) {
    if (KSystem::OpenLink(target)) return;
    const std::string text = std::string(what) + " could not be opened on this desktop.\n\nIt is at:\n" + target;
    KSystem::ErrorBox("Zirp", text.c_str());
}
