#!/usr/bin/env python3
"""Reduces compare.sh's results to the table: the median of each figure over the
runs, for each program, with after / before where both are there.

Usage: reduce.py RESULTS.tsv [LABEL...]   (the columns, in order; all by default)
       reduce.py --self-check
"""
import re
import statistics
import sys

# (figure in results.tsv, row title, unit, divisor)
ROWS = [
    ("hint_cpu", "game left idle, s 3-13 (hint pulsing), % of one core", "%", 1),
    ("still_cpu", "game left idle, s 16-26 (still board), %", "%", 1),
    ("paused_cpu", "paused, %", "%", 1),
    ("menu_cpu", "idle menu, %", "%", 1),
    ("minimised_cpu", "paused game minimised (the page: its tab hidden), %", "%", 1),
    ("busy_cpu", "busy board (relaxed game, a move whenever at rest), %", "%", 1),
    ("paused_switches", "context switches / s, paused (all threads)", "", 1),
    ("hint_switches", "context switches / s, hint pulsing", "", 1),
    ("still_switches", "context switches / s, still board", "", 1),
    ("paused_hwm", "peak RSS (VmHWM) after the paused phase, MiB", "", 1024),
    ("paused_anon", "anonymous RSS (RssAnon) then, MiB", "", 1024),
    ("busy_hwm", "peak RSS after the busy board, MiB", "", 1024),
    ("launch", "launch to first window, s", "", 1),
    ("menu_frame", "Ok to the first menu frame, s", "", 1),
    ("busy_exchanges", "exchanges made in the busy board's 13 s", "", 1),
    ("load", "load average (1 min) after the paused phase", "", 1),
]


def median(values):
    return statistics.median(values)


def thread_groups(field):
    """'llvmpipe-0:1.5,llvmpipe-1:1.0,zirp:2.0' -> {'llvmpipe': 2.5, 'zirp': 2.0}:
    numbered threads of one pool summed under the pool's name."""
    groups = {}
    if field in ("", "-"):
        return groups
    for item in field.split(","):
        name, _, percent = item.rpartition(":")
        name = re.sub(r"[-_:#]?\d+$", "", name) or name
        groups[name] = groups.get(name, 0.0) + float(percent)
    return groups


def load(path):
    data = {}  # (label, figure) -> [values]
    threads = {}  # (label, phase) -> [ {group: %} per run ]
    with open(path) as f:
        for line in f:
            label, run, figure, value = line.rstrip("\n").split("\t")
            if figure.endswith("_threads"):
                threads.setdefault((label, figure[: -len("_threads")]), []).append(thread_groups(value))
            else:
                try:
                    data.setdefault((label, figure), []).append(float(value))
                except ValueError:
                    pass
    return data, threads


def format_value(value, divisor):
    value /= divisor
    return f"{value:.3f}" if abs(value) < 1 else f"{value:.1f}" if abs(value) < 100 else f"{value:.0f}"


def format_ratio(value, base):
    if value is None or not base:
        return "–"
    ratio = value / base
    return f"{ratio:.2f}" if ratio < 10 else f"{ratio:.1f}"


PEERS = ("gweled", "kdiamond")


def table(data, threads, labels):
    """Columns: the labels in order, after / before right after "after" where both
    builds are there, and after / best peer at the end where a peer is there."""
    ratio = "before" in labels and "after" in labels
    peers = [label for label in labels if label in PEERS]
    versus_peer = "after" in labels and peers
    head = ["Figure"]
    for label in labels:
        head.append(label)
        if label == "after" and ratio:
            head.append("after / before")
    if versus_peer:
        head.append("after / best peer")
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for figure, title, _, divisor in ROWS:
        if not any((label, figure) in data for label in labels):
            continue
        medians = {label: median(data[(label, figure)]) for label in labels if data.get((label, figure))}
        cells = [title]
        for label in labels:
            cells.append(format_value(medians[label], divisor) if label in medians else "–")
            if label == "after" and ratio:
                b, a = medians.get("before"), medians.get("after")
                cells.append(format_ratio(a, b))
        if versus_peer:
            best = min((medians[p] for p in peers if p in medians), default=None)
            a = medians.get("after")
            cells.append(format_ratio(a, best))
        lines.append("| " + " | ".join(cells) + " |")
    runs = {label: len(data.get((label, "launch"), [])) for label in labels}
    lines.append("")
    lines.append("Runs per program: " + ", ".join(f"{label} {count}" for label, count in runs.items()))
    # Where the CPU goes, by thread (numbered pool threads summed), medians of each.
    lines.append("")
    lines.append("CPU by thread, % of one core (medians over the runs):")
    for (label, phase), per_run in sorted(threads.items()):
        if label not in labels:
            continue
        names = sorted({name for groups in per_run for name in groups})
        parts = [f"{name} {median([groups.get(name, 0.0) for groups in per_run]):.2f}" for name in names]
        lines.append(f"- {label}, {phase}: " + (", ".join(parts) or "none"))
    return "\n".join(lines)


def self_check():
    assert median([3.0, 1.0, 2.0]) == 2.0
    assert median([4.0, 1.0, 3.0, 2.0]) == 2.5
    assert thread_groups("llvmpipe-0:1.5,llvmpipe-12:1.0,zirp:2.0,SDLAudioP2:0.5") == {
        "llvmpipe": 2.5,
        "zirp": 2.0,
        "SDLAudioP": 0.5,
    }
    assert thread_groups("-") == {}
    rows = table(
        {
            ("before", "hint_cpu"): [10.0, 30.0, 20.0],
            ("after", "hint_cpu"): [1.0, 2.0, 3.0, 4.0],
            ("gweled", "hint_cpu"): [2.0],
            ("kdiamond", "hint_cpu"): [0.5],
            ("gweled", "still_cpu"): [2.0],
        },
        {},
        ["before", "after", "gweled", "kdiamond"],
    ).splitlines()
    assert rows[0] == "| Figure | before | after | after / before | gweled | kdiamond | after / best peer |", rows[0]
    assert rows[2].endswith("| 20.0 | 2.5 | 0.12 | 2.0 | 0.500 | 5.00 |"), rows[2]
    assert format_ratio(115.0, 4.1) == "28.0" and format_ratio(1.0, 0.0) == "–"
    assert rows[3].endswith("| – | – | – | 2.0 | – | – |"), rows[3]
    print("reduce.py: self-check passed")


def main():
    if sys.argv[1:] == ["--self-check"]:
        self_check()
        return
    try:
        data, threads = load(sys.argv[1])
    except FileNotFoundError:
        raise SystemExit(f"reduce.py: no results in {sys.argv[1]}")
    labels = sys.argv[2:] or sorted({label for label, _ in data})
    print(table(data, threads, labels))


if __name__ == "__main__":
    main()
