#!/usr/bin/env python3
"""Fails on an include line that runs up the game's layers or across into a platform.

The game's folders stand one on another: kit <- common <- board <- play <- shell.
A file may include its own folder's headers and those of the folders below it.
Only kit/platform/<name>/ may include a platform's headers (SDL, Win32, the
browser's); the rest of the kit reaches its platform through kit/platform/Platform.h
alone, and nothing above the kit reaches the platform at all. Programs beside the
game (demos, tools, benchmarks, fuzzers) include no test's code.

Usage: check_includes.py <source root>; prints one line per fault.
"""
import os
import re
import sys

LAYERS = ["kit", "common", "board", "play", "shell"]
PLATFORM = "kit/platform/"
PLATFORM_CONTRACT = "kit/platform/Platform.h"
# Programs beside the game, which may use all of it but not the tests' code.
BESIDE = ["demos", "tools", "bench", "fuzz"]
# System headers that belong to one platform.
PLATFORM_HEADER = re.compile(
    r"^(SDL2?/|SDL[_.A-Za-z0-9]*\.h$|emscripten|windows\.h$|win[a-z0-9]*\.h$|shellapi\.h$|"
    r"shlobj\.h$|shlwapi\.h$|commdlg\.h$|commctrl\.h$|mmsystem\.h$|mmreg\.h$|dsound\.h$|"
    r"knownfolders\.h$|objbase\.h$|wingdi\.h$|X11/|GL/glx\.h$|GL/wgl)", re.IGNORECASE)
# A platform built on another: the headless one is SDL's offscreen driver under a
# virtual clock.
STANDS_ON = {"headless": "sdl"}
# Files allowed a fault for now, each with its reason.
ALLOWED = {
    # The plain POSIX calls the saves are written with, and the few stand-ins Windows'
    # C library needs for them: macros, which a call of Platform.h cannot carry.
    ("kit/FileAccess.cpp", "kit/platform/files/FileCalls.h"),
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp")


def layer_of(path):
    top = path.split("/", 1)[0]
    return LAYERS.index(top) if top in LAYERS else None


def platform_of(path):
    """The platform folder a path lies in ("sdl", "shared", ...), or None."""
    if not path.startswith(PLATFORM):
        return None
    rest = path[len(PLATFORM):]
    return rest.split("/", 1)[0] if "/" in rest else ""


def fault(path, quote, name):
    """Why `path` may not include `name` (quote '"' or '<'), or None when it may."""
    if (path, name) in ALLOWED:
        return None
    here = layer_of(path)
    here_platform = platform_of(path)
    if quote == "<":
        if here is not None and here_platform is None and PLATFORM_HEADER.match(name):
            return "a platform's header outside kit/platform/"
        return None
    if path.split("/", 1)[0] in BESIDE and name.startswith("tests/"):
        return "a test's code in a program beside the game"
    there = layer_of(name)
    if here is None or there is None:
        return None
    if there > here:
        return f"runs up from {LAYERS[here]}/ to {LAYERS[there]}/"
    there_platform = platform_of(name)
    if there_platform is None:
        return None
    if here_platform is None:
        if here > 0:
            return "reaches into the platform from above the kit"
        if name != PLATFORM_CONTRACT:
            return "the kit reaches its platform through Platform.h alone"
        return None
    if there_platform not in ("", "shared", here_platform, STANDS_ON.get(here_platform)):
        return f"runs across from platform {here_platform} to {there_platform}"
    return None


def faults(root):
    found = []
    for top in LAYERS + BESIDE:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for file in sorted(files):
                if not file.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(folder, file)
                path = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if match:
                            why = fault(path, match.group(1), match.group(2))
                            if why:
                                found.append(f"{path}:{number}: {line.strip()}: {why}")
    return sorted(found)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    found = faults(sys.argv[1])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
