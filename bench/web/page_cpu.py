#!/usr/bin/env python3
"""CPU of the browser page in headless Chromium: the idle menu, a game left alone (the
hint pulsing) and paused, each 10 s, as % of one core summed over every Chromium
process. Several page folders (builds) are measured interleaved, run by run. Prints
the medians; not a test.

Usage: bench/web/page_cpu.py [--runs N] LABEL=PAGE_FOLDER...   (e.g. after=build-web/zirp-web)
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from browser import Browser, static_server  # noqa: E402
from process_cpu import TICKS, cpu_ticks, descendants  # noqa: E402

PLAY = (489, 364)  # frame pixels of the play button
WIDTH, HEIGHT = 640, 480


def sample(browser, seconds):
    pids = descendants(browser.driver.pid)
    before, began = cpu_ticks(pids), time.monotonic()
    time.sleep(seconds)
    return 100.0 * (cpu_ticks(pids) - before) / TICKS / (time.monotonic() - began)


def click_frame(browser, x, y):
    rect = browser.run("var r = document.getElementById('canvas').getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height];")
    browser.click(rect[0] + (x + 0.5) * rect[2] / WIDTH, rect[1] + (y + 0.5) * rect[3] / HEIGHT)


def measure(url):
    browser = Browser()
    try:
        browser.open(url)
        browser.wait_for("var f = document.getElementById('startup'); return f && !f.hidden;", 60)
        ok = browser.run("var b = document.querySelector('#startup [name=ok]').getBoundingClientRect();"
                         "return [b.left + b.width / 2, b.top + b.height / 2];")
        browser.click(*ok)
        browser.wait_for("return document.getElementById('startup').hidden;", 10)
        time.sleep(3)
        browser.move(1, 1)
        figures = {"menu": sample(browser, 10)}
        click_frame(browser, *PLAY)
        time.sleep(3)
        figures["game, hint pulsing"] = sample(browser, 10)
        browser.key("p")
        time.sleep(1)
        figures["paused"] = sample(browser, 10)
        return figures
    finally:
        browser.close()


def main():
    arguments = sys.argv[1:]
    runs = 3
    if arguments[:1] == ["--runs"]:
        runs, arguments = int(arguments[1]), arguments[2:]
    pages = [argument.split("=", 1) for argument in arguments]
    results = {}
    servers = [static_server(folder) for _, folder in pages]
    bases = [server.__enter__() for server in servers]
    try:
        for run in range(runs):
            for (label, _), base in zip(pages, bases):
                for state, value in measure(base + "index.html").items():
                    results.setdefault(state, {}).setdefault(label, []).append(value)
                print("run %d: %s done" % (run + 1, label), file=sys.stderr)
    finally:
        for server in servers:
            server.__exit__(None, None, None)
    labels = [label for label, _ in pages]
    print("| State, %% of one core (median of %d) | %s |" % (runs, " | ".join(labels)))
    print("|---|" + "---|" * len(labels))
    for state, by_label in results.items():
        print("| %s | %s |" % (state, " | ".join("%.1f" % statistics.median(by_label[label]) for label in labels)))


if __name__ == "__main__":
    main()
