#!/usr/bin/env python3
"""Measures the page in headless Chromium (not a test): load to the start-up form,
Ok to the first menu frame, and the CPU use of all of Chromium's processes while
idle on the menu, in a game left alone (seconds 3 to 13 and 16 to 26 after the play
button), paused, and hidden behind another tab (the tab's counterpart of a minimised
window), the phases of bench/desktop/compare.sh. Prints each run and
the medians; with --record, one run as "figure value" lines for compare.sh.

Usage: demos/measure-page.py PAGE_FOLDER [RUNS]
       demos/measure-page.py PAGE_FOLDER --record
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import Browser, static_server  # noqa: E402
from process_cpu import TICKS, cpu_ticks, descendants  # noqa: E402
from page_test import PLAY_BUTTON, Page  # noqa: E402


# The menu's first frame, as the desktop's measurement sees it: the first pixel outside
# the loading picture that is not black, looked at on each frame the page shows after a
# new present. One pixel read from the game's own context, and only then: reading the
# canvas every frame would slow the start it measures.
WATCH_FIRST_FRAME = """
window.zirpOkAt = window.zirpFirstAt = null;
document.querySelector('#startup [name=ok]').addEventListener('click', function () {
  window.zirpOkAt = performance.now();
}, true);
var pixel = new Uint8Array(4), seen = -1;
(function look() {
  var gl = Module['ctx'], presents = Module._ZirpPresentCount ? Module._ZirpPresentCount() : seen + 1;
  if (window.zirpOkAt !== null && gl && presents !== seen) {
    seen = presents;
    gl.readPixels(450, gl.drawingBufferHeight - 1 - 150, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    if (pixel[0] || pixel[1] || pixel[2]) {
      window.zirpFirstAt = performance.now();
      return;
    }
  }
  requestAnimationFrame(look);
})();
"""


def cpu_percent(browser, seconds):
    pids = descendants(browser.driver.pid)
    before = cpu_ticks(pids)
    time.sleep(seconds)
    return 100.0 * (cpu_ticks(pids) - before) / (TICKS * seconds)


def sleep_until(start, seconds):
    time.sleep(max(0.0, start + seconds - time.monotonic()))


def measure(url):
    """One run: {figure: value}, named as compare.sh names its figures."""
    figures = {}
    browser = Browser()
    try:
        page = Page(browser, url)
        began = time.monotonic()
        browser.open(url)
        browser.wait_for("var f = document.getElementById('startup'); return f && !f.hidden;", 60,
                         "the start-up form")
        figures["launch"] = time.monotonic() - began
        browser.run(WATCH_FIRST_FRAME)
        ok = browser.run("var b = document.querySelector('#startup [name=ok]').getBoundingClientRect();"
                         "return [b.left + b.width / 2, b.top + b.height / 2];")
        browser.click(*ok)
        shown = browser.wait_for("return window.zirpFirstAt !== null && [window.zirpOkAt, window.zirpFirstAt];", 20,
                                 "the menu's first frame")
        figures["menu_frame"] = (shown[1] - shown[0]) / 1000.0
        page.wait_until_steady()
        browser.move(1, 1)  # beside the canvas: the game draws no cursor
        time.sleep(2)
        figures["menu_cpu"] = cpu_percent(browser, 10)
        page.click(*PLAY_BUTTON)
        started = time.monotonic()
        browser.move(1, 1)
        sleep_until(started, 3)
        figures["hint_cpu"] = cpu_percent(browser, 10)
        sleep_until(started, 16)
        figures["still_cpu"] = cpu_percent(browser, 10)
        browser.key("p")
        time.sleep(1)
        figures["paused_cpu"] = cpu_percent(browser, 10)
        game = browser.command("GET", "/window")
        blank = browser.command("POST", "/window/new", {"type": "tab"})
        browser.command("POST", "/window", {"handle": blank["handle"]})
        time.sleep(1)
        figures["minimised_cpu"] = cpu_percent(browser, 10)
        browser.command("POST", "/window", {"handle": game})
    finally:
        browser.close()
    return figures


def main():
    folder = sys.argv[1]
    record = sys.argv[2:] == ["--record"]
    runs = 1 if record else int(sys.argv[2]) if len(sys.argv) > 2 else 3
    results = {}
    with static_server(folder) as url:
        for run in range(runs):
            figures = measure(url)
            if record:
                for figure, value in figures.items():
                    print("%s %.4f" % (figure, value))
                return
            for figure, value in figures.items():
                results.setdefault(figure, []).append(value)
            print("run %d: %s" % (run + 1, ", ".join("%s %.2f" % item for item in figures.items())))
    print("medians: " + ", ".join("%s %.2f" % (k, statistics.median(v)) for k, v in results.items()))


if __name__ == "__main__":
    main()
