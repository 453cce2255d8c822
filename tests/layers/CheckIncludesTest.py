#!/usr/bin/env python3
"""The include check's rules, on single include lines and on a small source tree."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402


class RuleTest(unittest.TestCase):
    def test_lines(self):
        # (file, quote, included name, fault expected)
        cases = [
            # Down the layers, and within a folder.
            ("board/Moves.cpp", '"', "common/PlayState.h", False),
            ("shell/Main.cpp", '"', "board/Board.h", False),
            ("common/Prefs.cpp", '"', "kit/KSystem.h", False),
            ("play/Clock.cpp", '"', "play/Play.h", False),
            # Up the layers, a header of constants too.
            ("board/ButtonBarLayout.h", '"', "shell/ScreenSize.h", True),
            ("common/PlayAssets.h", '"', "board/Board.h", True),
            ("play/Clock.cpp", '"', "shell/MainMenu.h", True),
            ("kit/KScreen.cpp", '"', "common/Prefs.h", True),
            ("kit/platform/sdl/SdlPlatform.cpp", '"', "board/Board.h", True),
            # The kit reaches its platform through Platform.h alone; nothing above it does.
            ("kit/KScreen.cpp", '"', "kit/platform/Platform.h", False),
            ("kit/KScreen.cpp", '"', "kit/platform/sdl/SdlShared.h", True),
            ("kit/KScreen.h", '"', "kit/platform/shared/BmpFile.h", True),
            ("shell/WebMain.cpp", '"', "kit/platform/web/WebPlatform.h", True),
            ("shell/Main.cpp", '"', "kit/platform/Platform.h", True),
            # A platform takes its own headers, the shared pieces and the one it stands on.
            ("kit/platform/sdl/SdlAudio.cpp", '"', "kit/platform/sdl/SdlAudio.h", False),
            ("kit/platform/web/WebPlatform.cpp", '"', "kit/platform/shared/WholeFile.h", False),
            ("kit/platform/win32/Win32Platform.cpp", '"', "kit/platform/Platform.h", False),
            ("kit/platform/headless/HeadlessPlatform.cpp", '"', "kit/platform/sdl/SdlShared.h", False),
            ("kit/platform/web/WebPlatform.cpp", '"', "kit/platform/sdl/SdlShared.h", True),
            ("kit/platform/shared/GlFrameTarget.cpp", '"', "kit/platform/sdl/SdlShared.h", True),
            # System headers of a platform only under kit/platform/.
            ("kit/platform/sdl/SdlShared.h", "<", "SDL.h", False),
            ("kit/platform/win32/Win32Platform.cpp", "<", "windows.h", False),
            ("kit/platform/web/WebPlatform.cpp", "<", "emscripten/html5.h", False),
            ("shell/WebMain.cpp", "<", "emscripten.h", True),
            ("kit/KSystem.cpp", "<", "SDL2/SDL.h", True),
            ("kit/KSample.cpp", "<", "SDL_mixer.h", True),
            ("play/PlayGame.cpp", "<", "Windows.h", True),
            ("common/GameFiles.cpp", "<", "shlobj.h", True),
            ("kit/KScreen.cpp", "<", "GL/gl.h", False),
            ("shell/Links.cpp", "<", "string", False),
            # Programs beside the game use it all, but no test's code.
            ("demos/Preview.cpp", '"', "kit/platform/headless/Headless.h", False),
            ("demos/GlFloor.cpp", "<", "SDL.h", False),
            ("demos/BoardDemo.cpp", '"', "tests/support/KitKeys.h", True),
            ("demos/BoardDemo.cpp", '"', "testing/TempFolder.h", False),
            ("tools/artgen/Main.cpp", '"', "tests/art/ArtFiles.h", True),
            # The tests themselves may reach anything.
            ("tests/platform/SdlSmokeTest.cpp", '"', "kit/platform/sdl/SdlShared.h", False),
        ]
        for path, quote, name, expected in cases:
            with self.subTest(path=path, name=name):
                why = check_includes.fault(path, quote, name)
                self.assertEqual(why is not None, expected, why)

    def test_tree(self):
        files = {
            "board/Rules.cpp": '#include "board/Rules.h"\n  #  include "play/Play.h"\n',
            "board/Rules.h": '// #include "shell/Shell.h" is only a comment\n#pragma once\n',
            "play/Play.h": "#pragma once\n#include <cstdint>\n",
            "shell/Web.cpp": '#include "play/Play.h"\n\n#include <emscripten.h>\n',
            "shell/notes.txt": '#include "kit/platform/web/WebPlatform.h"\n',
        }
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as out:
                    out.write(text)
            found = check_includes.faults(root)
        self.assertEqual([line.split(": ")[0] for line in found], ["board/Rules.cpp:2", "shell/Web.cpp:3"])


if __name__ == "__main__":
    unittest.main()
