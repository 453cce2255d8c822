// Finding a program's window on an X display by its title, for the probes and tests
// that watch the real game from a connection of their own.
#pragma once

#include <X11/Xlib.h>

#include <cstring>

namespace xwindows {

// The first viewable window of that title at or under parent's children; 0 when none.
inline Window FindViewable(Display* display, Window parent, const char* name) {
    Window root, up, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &title) && title) {
            if (std::strcmp(title, name) == 0 && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable) {
                found = children[i];
            }
            XFree(title);
        }
        if (!found) found = FindViewable(display, children[i], name);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace xwindows
