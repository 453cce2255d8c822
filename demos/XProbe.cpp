// Watches an X display for the measurements of the real game: when a window of a
// given name is mapped, and when a pixel of it first turns from black.
// Usage: zirp_xprobe window NAME TIMEOUT_MS
//        zirp_xprobe pixel NAME X Y TIMEOUT_MS
// Prints the wall-clock time of the event in seconds (as `date +%s.%N` does).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "testing/XWindowSearch.h"

namespace {

double Now() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A window can go away between two looks; that is not worth dying for.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

void SleepMs(int ms) {
    timespec t = {0, ms * 1000000L};
    nanosleep(&t, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 3;
    XSetErrorHandler(IgnoreErrors);
    const std::string what = argv[1];
    const char* name = argv[2];
    const int timeoutMs = std::atoi(argv[argc - 1]);
    const double end = Now() + timeoutMs / 1000.0;
    Window window = 0;
    while (Now() < end) {
        if (!window) window = xwindows::FindViewable(display, DefaultRootWindow(display), name);
        if (window && what == "window") {
            std::printf("%.4f\n", Now());
            return 0;
        }
        if (window && what == "pixel" && argc >= 6) {
            XImage* image =
                XGetImage(display, window, std::atoi(argv[3]), std::atoi(argv[4]), 1, 1, AllPlanes, ZPixmap);
            if (image) {
                const unsigned long pixel = XGetPixel(image, 0, 0);
                XDestroyImage(image);
                if ((pixel & 0xFFFFFF) != 0) {
                    std::printf("%.4f\n", Now());
                    return 0;
                }
            }
        }
        SleepMs(1);
    }
    return 1;
}
