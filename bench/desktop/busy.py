#!/usr/bin/env python3
"""Keeps a relaxed game's board busy for a while, as a player who always finds a
move would: it reads the board from the window's pixels, and whenever the board is
at rest it exchanges the lowest pair of neighbours that makes a run (in relaxed
mode any exchange is allowed, so when it sees none it exchanges a pair from a fixed
round instead). Gems keep vanishing, falling and cascading, specials appear and fire.

Usage: busy.py WINDOW_ID SECONDS   (the game's 640 x 480 window, at scale 1)
Prints how many exchanges it made.
"""
import subprocess
import sys
import time

COLUMNS, ROWS = 12, 8
LEFT, TOP, PITCH = 71, 90, 42  # the board's first cell on the screen, and the cell size
WIDTH, HEIGHT = 640, 480
PATCH = 8  # half the side of the square read around each cell's centre
SAME = 24  # largest colour distance between two gems of one kind


def grab(window):
    """The mean colour around each cell's centre, and a digest of each whole cell."""
    raw = subprocess.run(
        ["import", "-window", window, "-depth", "8", "rgb:-"], capture_output=True, check=True
    ).stdout
    if len(raw) != WIDTH * HEIGHT * 3:
        raise SystemExit(f"busy.py: the window is not {WIDTH} x {HEIGHT}")
    cells, looks = [], []
    for row in range(ROWS):
        for column in range(COLUMNS):
            x0, y0 = LEFT + PITCH * column, TOP + PITCH * row
            looks.append(hash(b"".join(raw[(y * WIDTH + x0) * 3 : (y * WIDTH + x0 + PITCH) * 3] for y in range(y0, y0 + PITCH))))
            cx, cy = x0 + PITCH // 2, y0 + PITCH // 2
            sums = [0, 0, 0]
            for y in range(cy - PATCH, cy + PATCH):
                line = raw[(y * WIDTH + cx - PATCH) * 3 : (y * WIDTH + cx + PATCH) * 3]
                for channel in range(3):
                    sums[channel] += sum(line[channel::3])
            cells.append(tuple(s / (4 * PATCH * PATCH) for s in sums))
    return cells, looks


def distance(a, b):
    return sum(abs(x - y) for x, y in zip(a, b))


def makes_run(cells, a, b):
    """Whether exchanging cells a and b (indices) makes a run of three through either."""
    swapped = list(cells)
    swapped[a], swapped[b] = swapped[b], swapped[a]
    for index in (a, b):
        row, column = divmod(index, COLUMNS)
        for dr, dc in ((0, 1), (1, 0)):
            length = 1
            for sign in (1, -1):
                r, c = row + sign * dr, column + sign * dc
                while 0 <= r < ROWS and 0 <= c < COLUMNS and distance(swapped[r * COLUMNS + c], swapped[index]) < SAME:
                    length += 1
                    r, c = r + sign * dr, c + sign * dc
            if length >= 3:
                return True
    return False


def find_move(cells):
    for row in reversed(range(ROWS)):
        for column in range(COLUMNS):
            index = row * COLUMNS + column
            if column + 1 < COLUMNS and makes_run(cells, index, index + 1):
                return index, index + 1
            if row + 1 < ROWS and makes_run(cells, index, index + COLUMNS):
                return index, index + COLUMNS
    return None


def main():
    window, seconds = sys.argv[1], float(sys.argv[2])
    geometry = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, check=True).stdout
    origin = [int(line.split(":")[1]) for line in geometry.splitlines() if "Absolute upper-left" in line]

    def tap(index):
        row, column = divmod(index, COLUMNS)
        x = origin[0] + LEFT + PITCH * column + PITCH // 2
        y = origin[1] + TOP + PITCH * row + PITCH // 2
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "mousedown", "1", "sleep", "0.1", "mouseup", "1", "sleep", "0.1"])

    end = time.monotonic() + seconds
    _, before = grab(window)
    still = 0
    exchanges = fallback = 0
    while time.monotonic() < end:
        time.sleep(0.04)
        cells, looks = grab(window)
        # At rest: no cell changed over three looks but perhaps the one pulsing gem.
        moved = sum(a != b for a, b in zip(before, looks))
        before = looks
        still = still + 1 if moved <= 1 else 0
        if still < 2:
            continue
        move = find_move(cells)
        if move is None:
            # A pair of a fixed round, so that the board changes anyway.
            column, row = fallback % (COLUMNS - 1), ROWS - 1 - (fallback // (COLUMNS - 1)) % ROWS
            move = (row * COLUMNS + column, row * COLUMNS + column + 1)
            fallback += 1
        tap(move[0])
        tap(move[1])
        exchanges += 1
        still = 0
        _, before = grab(window)
    print(exchanges)


if __name__ == "__main__":
    main()
