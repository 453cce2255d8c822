#!/usr/bin/env python3
"""Measures the page in headless Chromium (not a test): load to the start-up form,
Ok to the first menu frame, and the CPU use of all of Chromium's processes while
idle on the menu and in a game left alone. Prints each run and the medians.

Usage: demos/measure-page.py PAGE_FOLDER [RUNS]
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import Browser, static_server  # noqa: E402
from page_test import PLAY_BUTTON, Page  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except OSError:
                pass
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def cpu_ticks(pids):
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


def cpu_percent(browser, seconds):
    pids = descendants(browser.driver.pid)
    before = cpu_ticks(pids)
    time.sleep(seconds)
    return 100.0 * (cpu_ticks(pids) - before) / (TICKS * seconds)


def main():
    folder = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    results = {"form": [], "menu": [], "cpu menu": [], "cpu game": []}
    with static_server(folder) as url:
        for run in range(runs):
            browser = Browser()
            try:
                page = Page(browser, url)
                began = time.monotonic()
                results["form"].append(page.start())
                results["menu"].append(time.monotonic() - began)
                browser.move(1, 1)
                time.sleep(2)
                results["cpu menu"].append(cpu_percent(browser, 10))
                page.click(*PLAY_BUTTON)
                time.sleep(3)
                browser.move(1, 1)
                results["cpu game"].append(cpu_percent(browser, 10))
            finally:
                browser.close()
            print("run %d: %s" % (run + 1, ", ".join("%s %.2f" % (k, v[-1]) for k, v in results.items())))
    print("medians: " + ", ".join("%s %.2f" % (k, statistics.median(v)) for k, v in results.items()))


if __name__ == "__main__":
    main()
