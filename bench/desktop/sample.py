#!/usr/bin/env python3
"""Samples a process for a while: CPU (% of one core, summed over its threads),
context switches per second over all its threads, and its memory at the end.
PID may list several processes (PID,PID,...): a program with servers of its own
(zirp.exe and the Wine server) is measured with them, their figures summed; the
memory is the first one's.

Usage: sample.py PID[,PID...] SECONDS   prints key=value pairs on one line:
  cpu        % of one core from /proc/PID/stat utime+stime (dead threads included)
  switches   context switches per second, voluntary and not, over every thread
  voluntary  the voluntary ones alone (the thread slept and was woken)
  threads    name:% for each thread that used any CPU, busiest first
  hwm, anon  VmHWM and RssAnon in KiB at the end
"""
import os
import sys
import time

TICKS = os.sysconf("SC_CLK_TCK")


def process_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        # The name may hold spaces; the fields after it are fixed.
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def threads(pid):
    """{tid: (name, ticks, voluntary, involuntary)} for the threads alive now."""
    out = {}
    base = f"/proc/{pid}/task"
    for tid in os.listdir(base):
        try:
            with open(f"{base}/{tid}/stat") as f:
                head, tail = f.read().rsplit(")", 1)
            name = head.split("(", 1)[1]
            fields = tail.split()
            status = {}
            with open(f"{base}/{tid}/status") as f:
                for line in f:
                    key, _, value = line.partition(":")
                    status[key] = value.strip()
            out[tid] = (
                name,
                int(fields[11]) + int(fields[12]),
                int(status["voluntary_ctxt_switches"]),
                int(status["nonvoluntary_ctxt_switches"]),
            )
        except (FileNotFoundError, ProcessLookupError, KeyError):
            pass  # the thread ended between the listing and the read
    return out


def memory(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmHWM", "RssAnon"):
                values[key] = int(value.split()[0])
    return values


def processes_ticks(pids):
    total = 0
    for pid in pids:
        try:
            total += process_ticks(pid)
        except (FileNotFoundError, ProcessLookupError):
            pass  # a server that ended meanwhile
    return total


def processes_threads(pids):
    """threads() of every process, keyed by (pid, tid)."""
    out = {}
    for pid in pids:
        try:
            out.update({(pid, tid): value for tid, value in threads(pid).items()})
        except (FileNotFoundError, ProcessLookupError):
            pass
    return out


def main():
    pids, seconds = [int(pid) for pid in sys.argv[1].split(",")], float(sys.argv[2])
    pid = pids[0]
    start_clock = time.monotonic()
    start_ticks = processes_ticks(pids)
    start_threads = processes_threads(pids)
    time.sleep(seconds)
    end_ticks = processes_ticks(pids)
    end_threads = processes_threads(pids)
    elapsed = time.monotonic() - start_clock

    voluntary = involuntary = 0
    per_name = {}
    for tid, (name, ticks, vol, invol) in end_threads.items():
        _, ticks0, vol0, invol0 = start_threads.get(tid, (name, 0, 0, 0))
        voluntary += vol - vol0
        involuntary += invol - invol0
        per_name[name] = per_name.get(name, 0) + ticks - ticks0
    percent = lambda ticks: 100.0 * ticks / (TICKS * elapsed)
    busiest = sorted(((t, n) for n, t in per_name.items() if t > 0), reverse=True)
    mem = memory(pid)
    names = ",".join(f"{n.replace(' ', '_')}:{percent(t):.2f}" for t, n in busiest) or "-"
    print(
        f"cpu={percent(end_ticks - start_ticks):.3f}"
        f" switches={(voluntary + involuntary) / elapsed:.1f}"
        f" voluntary={voluntary / elapsed:.1f}"
        f" threads={names}"
        f" hwm={mem.get('VmHWM', 0)} anon={mem.get('RssAnon', 0)}"
    )


if __name__ == "__main__":
    main()
