#!/usr/bin/env python3
"""The browser page end to end, in headless Chromium: the page loads, the start-up
form's Ok starts the menu, a one-minute game on "hard" is played with real mouse
events on the canvas (moves read off the canvas's pixels by zirp_find_move), the
place it wins is named, Escape leaves, and a reload finds the settings and the
place kept. The menu's frame is compared with the desktop build's. Touch: a tap
chooses and starts, a swipe from a gem to its neighbour exchanges them.

Usage: page_test.py PAGE_FOLDER FIND_MOVE [REFERENCE_FRAME_TOOL] [SHOT_FOLDER]
"""
import base64
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import KEY_RETURN, KEY_ESCAPE, Browser, static_server, watchdog  # noqa: E402

# From the command line (see the usage above).
PAGE = FIND_MOVE = REFERENCE = SHOTS = None
WIDTH, HEIGHT = 640, 480

# Frame positions, from the game's own layout.
HARD_BOX = (319, 372)
PLAY_BUTTON = (489, 364)
BOARD_LEFT, BOARD_TOP, CELL = 71, 90, 42
SCORE_PANEL = (0, 0, 640, 80)  # the captions and the score above the board

READ_FRAME = """
var source = document.getElementById('canvas');
var copy = document.createElement('canvas');
copy.width = source.width; copy.height = source.height;
var context = copy.getContext('2d');
context.drawImage(source, 0, 0);
var rgba = context.getImageData(0, 0, copy.width, copy.height).data;
var parts = [];
for (var start = 0; start < rgba.length; start += 4 * 8192) {
  var end = Math.min(rgba.length, start + 4 * 8192), chunk = [];
  for (var i = start; i < end; i += 4) chunk.push(rgba[i], rgba[i + 1], rgba[i + 2]);
  parts.push(String.fromCharCode.apply(null, chunk));
}
return btoa(parts.join(''));
"""


class Page:
    def __init__(self, browser, url):
        self.browser = browser
        self.url = url

    def frame(self):
        frame = base64.b64decode(self.browser.run(READ_FRAME))
        assert len(frame) == WIDTH * HEIGHT * 3
        return frame

    def to_viewport(self, x, y):
        rect = self.browser.run("var r = document.getElementById('canvas').getBoundingClientRect();"
                                "return [r.left, r.top, r.width, r.height];")
        return rect[0] + (x + 0.5) * rect[2] / WIDTH, rect[1] + (y + 0.5) * rect[3] / HEIGHT

    def click(self, x, y):
        self.browser.click(*self.to_viewport(x, y))

    def tap(self, x, y):
        self.browser.touch([self.to_viewport(x, y)])

    def swipe(self, x1, y1, x2, y2):
        self.browser.touch([self.to_viewport(x1, y1), self.to_viewport(x2, y2)])

    def shot(self, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            self.browser.screenshot(os.path.join(SHOTS, name + ".png"))

    def start(self):
        """Loads the page, answers the form with Ok and waits for the menu's frame."""
        began = time.monotonic()
        self.browser.open(self.url)
        self.browser.wait_for("var f = document.getElementById('startup'); return f && !f.hidden;", 60,
                              "the start-up form")
        loaded = time.monotonic() - began
        self.shot("01-form")
        ok = self.browser.run("var b = document.querySelector('#startup [name=ok]').getBoundingClientRect();"
                              "return [b.left + b.width / 2, b.top + b.height / 2];")
        self.browser.click(*ok)
        self.browser.wait_for("return document.getElementById('startup').hidden;", 10, "the form to close")
        self.wait_until_steady()
        return loaded

    def wait_until_steady(self, timeout=20):
        """Waits until two frames 150 ms apart show a drawn screen that holds still."""
        deadline = time.monotonic() + timeout
        last = self.frame()
        while time.monotonic() < deadline:
            time.sleep(0.15)
            now = self.frame()
            if now == last and any(now[i] for i in range(0, len(now), 997)):
                return now
            last = now
        raise AssertionError("the page's frame never settled")

    def file(self, path):
        return bytes(self.browser.run("try { return Array.from(FS.readFile(arguments[0])); }"
                                      " catch (e) { return null; }", path) or [])

    def wait_kept(self, timeout=15):
        self.browser.wait_for("return window.zirpKept === true;", timeout, "the files to be kept")

    def watch_keeping(self):
        self.browser.run("window.zirpKept = false; zirpFiles.onSynced = function (ok) { window.zirpKept = ok; };")


def region_differs(a, b, box):
    x1, y1, x2, y2 = box
    for y in range(y1, y2):
        row = (y * WIDTH) * 3
        if a[row + x1 * 3:row + x2 * 3] != b[row + x1 * 3:row + x2 * 3]:
            return True
    return False


class PageTest(unittest.TestCase):
    def setUp(self):
        # Clean-ups run even when a later step of setUp fails (tearDown would not):
        # a browser that cannot start must not leave the server behind.
        watchdog.arm()
        self.addCleanup(watchdog.disarm)
        self.server = static_server(PAGE)
        self.addCleanup(self.server.close)
        self.url = self.server.url
        self.browser = Browser()
        self.addCleanup(self.browser.close)
        self.page = Page(self.browser, self.url)

    def tearDown(self):
        errors = [entry["message"] for entry in self.browser.console()
                  if entry.get("level") == "SEVERE" and "favicon" not in entry["message"]]
        self.assertEqual(errors, [], "the page reported errors")

    def find_move(self):
        first = self.page.frame()
        time.sleep(0.1)
        second = self.page.frame()
        found = subprocess.run([FIND_MOVE], input=first + second, capture_output=True, timeout=10).stdout.split()
        return [int(v) for v in found] if len(found) == 4 else None

    def make_move(self, move):
        c1, r1, c2, r2 = move
        for column, row in ((c1, r1), (c2, r2)):
            self.page.click(BOARD_LEFT + CELL * column + CELL // 2, BOARD_TOP + CELL * row + CELL // 2)

    def test_game_with_a_place_is_kept_over_a_reload(self):
        page = self.page
        # An empty one-minute table, laid where the page brings kept files back from, so
        # that the few moves a slow machine makes in a minute still win a place.
        self.browser.open(self.url)
        self.browser.wait_for("var f = document.getElementById('startup'); return f && !f.hidden;", 60,
                              "the start-up form")
        self.browser.run("localStorage.setItem('zirp-file:/data/s60',"
                         " btoa(String.fromCharCode.apply(null, new Array(324).fill(0))));")
        page.start()
        self.browser.move(1, 1)  # beside the canvas: the game draws no cursor
        menu = page.wait_until_steady()
        page.shot("02-menu")
        if REFERENCE:
            # The desktop build's frame of the same menu, through the headless platform, drawn
            # on the CPU as the page draws it.
            desktop = subprocess.run([REFERENCE], capture_output=True, timeout=60, check=True,
                                     env=dict(os.environ, ZIRP_RENDERER='software')).stdout
            self.assertEqual(len(desktop), len(menu))
            differing = [(i // 3 % WIDTH, i // 3 // WIDTH) for i in range(0, len(menu), 3)
                         if menu[i:i + 3] != desktop[i:i + 3]]
            self.assertEqual(len(differing), 0, "%d pixels of the menu differ from the desktop's, first %s"
                             % (len(differing), differing[:8]))

        page.click(*HARD_BOX)
        time.sleep(0.3)
        page.click(*PLAY_BUTTON)
        time.sleep(1.5)  # the spin into the game
        started = time.monotonic()
        before = page.frame()
        self.assertTrue(region_differs(menu, before, (0, 0, WIDTH, HEIGHT)), "the game did not start")
        page.shot("03-game")

        moves = 0
        while time.monotonic() - started < 50:
            move = self.find_move()
            if not move:
                time.sleep(0.1)
                continue
            self.make_move(move)
            time.sleep(0.6)
            if moves == 0:
                after = page.frame()
                self.assertTrue(region_differs(before, after, SCORE_PANEL), "the first move scored nothing")
                page.shot("04-move")
            moves += 1
        self.assertGreater(moves, 0)

        # Another page of the game, open beside this one, keeps a hard place of its own
        # meanwhile: this page's save of its place merges with it.
        theirs = bytearray(324)
        theirs[6 * 36:6 * 36 + 3] = b"tab"
        theirs[6 * 36 + 32] = 1
        self.browser.run("localStorage.setItem('zirp-file:/data/s60', '%s');"
                         % base64.b64encode(bytes(theirs)).decode())

        # The clock runs out after a minute; the overlay grows in over about a second.
        page.watch_keeping()
        while time.monotonic() - started < 64:
            time.sleep(0.2)
        page.shot("05-over")
        for letter in "web":
            self.browser.key(letter)
            time.sleep(0.15)
        self.browser.key(KEY_RETURN)
        page.wait_kept()
        table = page.file("/zirp/data/s60")
        self.assertEqual(len(table), 324)
        self.assertIn(b"web\0", table[6 * 36:9 * 36], "the place is not among the hard places")
        self.assertIn(b"tab\0", table[6 * 36:9 * 36], "the other page's place was lost")
        self.browser.move(1, 1)  # the game's cursor would otherwise stand where the last move was
        self.browser.key(KEY_ESCAPE)
        time.sleep(1.5)
        self.assertFalse(region_differs(menu, page.wait_until_steady(), (490, 130, 610, 290)),
                         "Escape did not lead back to the menu")

        self.browser.reload()
        page.start()
        page.shot("06-reloaded")
        self.assertEqual(page.file("/zirp/data/s60"), table)
        prefs = page.file("/zirp/prefs.raw")
        self.assertEqual(len(prefs), 16)
        self.assertEqual(prefs[8], 2, "the difficulty chosen before the reload was lost")
        self.assertTrue(region_differs(menu, page.frame(), (120, 330, 360, 400)),
                        "the menu does not show the kept difficulty")

    def test_a_setting_changed_just_before_a_reload_is_kept(self):
        page = self.page
        page.start()
        page.click(*HARD_BOX)
        time.sleep(0.3)
        self.browser.reload()  # saved on the way out only (pagehide)
        page.start()
        prefs = page.file("/zirp/prefs.raw")
        self.assertEqual(len(prefs), 16)
        self.assertEqual(prefs[8], 2, "the difficulty chosen before the reload was lost")

    def test_a_key_pressed_and_released_within_one_frame_still_counts(self):
        page = self.page
        page.start()
        # Both events reach the page in one turn, as they do on a slow machine: Escape on
        # the menu must still end the game.
        self.browser.run("for (var type of ['keydown', 'keyup'])"
                         "  document.dispatchEvent(new KeyboardEvent(type, {code: 'Escape', key: 'Escape'}));")
        self.browser.wait_for("return !document.getElementById('ended').hidden;", 10, "the ended card")

    def test_a_tap_is_a_click_and_a_swipe_from_a_gem_exchanges_it(self):
        page = self.page
        page.start()
        self.browser.move(1, 1)
        menu = page.wait_until_steady()
        page.tap(*HARD_BOX)
        time.sleep(0.3)
        self.assertTrue(region_differs(menu, page.frame(), (120, 330, 360, 400)),
                        "a tap on a difficulty did not choose it")
        page.tap(*PLAY_BUTTON)
        time.sleep(1.5)  # the spin into the game
        before = page.frame()
        self.assertTrue(region_differs(menu, before, (0, 0, WIDTH, HEIGHT)), "a tap on play started no game")
        deadline = time.monotonic() + 20
        move = None
        while not move and time.monotonic() < deadline:
            move = self.find_move()
        self.assertIsNotNone(move, "no move found on the board")
        c1, r1, c2, r2 = move
        page.swipe(BOARD_LEFT + CELL * c1 + CELL // 2, BOARD_TOP + CELL * r1 + CELL // 2,
                   BOARD_LEFT + CELL * c2 + CELL // 2, BOARD_TOP + CELL * r2 + CELL // 2)
        time.sleep(0.6)
        page.shot("08-swiped")
        self.assertTrue(region_differs(before, page.frame(), SCORE_PANEL), "the swipe scored nothing")

    def test_the_forms_buttons_light_up_under_the_pointer(self):
        self.browser.open(self.url)
        self.browser.wait_for("var f = document.getElementById('startup'); return f && !f.hidden;", 60,
                              "the start-up form")
        for name in ("help", "quit", "ok"):
            button = "document.querySelector('#startup [name=%s]')" % name
            centre = self.browser.run("var b = %s.getBoundingClientRect();"
                                      "return [b.left + b.width / 2, b.top + b.height / 2];" % button)
            colour = "return getComputedStyle(%s).backgroundColor;" % button
            self.browser.move(2, 2)
            away = self.browser.run(colour)
            self.browser.move(*centre)
            lit = self.browser.run(colour)
            self.assertNotEqual(lit, away, name + " does not light up under the pointer")
        self.assertFalse(self.browser.run("return document.getElementById('startup').hidden;"))

    def presents(self):
        """The page's present count and its clock in milliseconds, read together."""
        return self.browser.run("return [Module._ZirpPresentCount(), performance.now()];")

    def test_the_menu_keeps_the_desktops_pace(self):
        if not REFERENCE:
            self.skipTest("no desktop build to compare with")
        page = self.page
        page.start()
        self.browser.move(1, 1)
        page.wait_until_steady()
        count, began = self.presents()
        time.sleep(10)
        later, ended = self.presents()
        frames = later - count
        desktop = int(subprocess.run([REFERENCE, "--presents-over", str(int(ended - began))], capture_output=True,
                                     timeout=60, check=True).stdout)
        # Never faster than the desktop; slower by a frame now and then, not by a pace of its own.
        self.assertLessEqual(frames, desktop + 1, "%d frames in %.0f ms, the desktop %d" % (frames, ended - began,
                                                                                         desktop))
        self.assertGreaterEqual(frames, desktop * 0.99, "%d frames in %.0f ms, the desktop %d"
                                % (frames, ended - began, desktop))

    def test_a_hidden_page_presents_nothing_until_shown(self):
        page = self.page
        page.start()
        self.browser.run("window.zirpShown = true;"
                         "Object.defineProperty(document, 'visibilityState',"
                         "  {configurable: true, get: function () { return window.zirpShown ? 'visible' : 'hidden'; }});"
                         "window.zirpShown = false; document.dispatchEvent(new Event('visibilitychange'));")
        time.sleep(0.2)  # the frame under way ends
        hidden, _ = self.presents()
        time.sleep(1)
        self.assertLessEqual(self.presents()[0] - hidden, 1, "the hidden page went on presenting")
        self.browser.run("window.zirpShown = true; document.dispatchEvent(new Event('visibilitychange'));")
        time.sleep(0.5)
        self.assertGreater(self.presents()[0] - hidden, 10, "the page did not go on once shown")

    def test_the_sound_rests_while_nothing_plays(self):
        page = self.page
        page.start()
        self.browser.wait_for("return Module.zirpAudio.context.state === 'suspended';", 5,
                              "the idle menu's sound to rest")
        page.click(*HARD_BOX)  # a click, with its sound
        self.browser.wait_for("return Module.zirpAudio.context.state === 'running';", 2, "the sound to wake")
        self.browser.wait_for("return Module.zirpAudio.context.state === 'suspended';", 5, "the sound to rest again")

    def test_quit_shows_the_ended_card(self):
        page = self.page
        self.browser.open(self.url)
        self.browser.wait_for("var f = document.getElementById('startup'); return f && !f.hidden;", 60)
        self.browser.run("document.querySelector('#startup [name=quit]').click();")
        self.browser.wait_for("return !document.getElementById('ended').hidden;", 10, "the ended card")
        page.shot("07-ended")


if __name__ == "__main__":
    PAGE, FIND_MOVE = sys.argv[1], sys.argv[2]
    REFERENCE = sys.argv[3] if len(sys.argv) > 3 and sys.argv[3] else None
    SHOTS = sys.argv[4] if len(sys.argv) > 4 else None
    unittest.main(argv=[sys.argv[0], "-v"])
