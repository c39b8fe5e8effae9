#!/usr/bin/env python3
"""Plays win-and-reload cycles of the mission in one headless quench process for a while and
reports how its memory grows: the slope of the resident set size (RSS) after a warm-up, by a
least-squares fit, and the live engine object count after each reload, which must come back to
the same figure every time.

A cycle: the briefing's OK, the success dialog (which saves), a reload of the mission scene,
frames for the load to finish. Every few cycles the script dumps the state, whose
"liveObjects" is read back here.

usage: soak.py QUENCH [--minutes M] [--warmup M] [--level N] [--work DIR]
Exit status 0 when the slopes of RSS and of its anonymous part are both within --limit MB per
hour (default 0.5) and the live object count held; 1 otherwise.
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def rss_kib(pid):
    """(VmRSS, RssAnon) in KiB. The anonymous part is the process's own memory; the rest are pages
    of its program and libraries, which the kernel drops and reads back as other processes need
    memory, so RSS alone can hide growth or show some that is not there."""
    found = {}
    with open(f"/proc/{pid}/status", encoding="utf-8") as f:
        for line in f:
            key = line.split(":")[0]
            if key in ("VmRSS", "RssAnon"):
                found[key] = int(line.split()[1])
    return (found["VmRSS"], found["RssAnon"]) if len(found) == 2 else None


def slope_per_hour(samples):
    """Least-squares slope of (seconds, KiB) samples, in MB per hour."""
    n = len(samples)
    if n < 2:
        return 0.0
    mt = sum(t for t, _ in samples) / n
    mr = sum(r for _, r in samples) / n
    den = sum((t - mt) ** 2 for t, _ in samples)
    if den == 0:
        return 0.0
    kib_per_s = sum((t - mt) * (r - mr) for t, r in samples) / den
    return kib_per_s * 3600 / 1024


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("quench")
    p.add_argument("--minutes", type=float, default=30)
    p.add_argument("--warmup", type=float, default=None, help="minutes left out of the fit (default: a fifth)")
    p.add_argument("--level", type=int, default=1)
    p.add_argument("--limit", type=float, default=0.5, help="largest RSS slope allowed, MB per hour")
    p.add_argument("--work")
    args = p.parse_args()
    warmup = args.warmup if args.warmup is not None else args.minutes / 5
    work = args.work or tempfile.mkdtemp(prefix="quench-soak-")
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    dump = os.path.join(work, "cycle.json")
    script = os.path.join(work, "soak.txt")
    # More cycles than the run can play; the process is stopped when the time is up.
    cycles = int(args.minutes * 60 / 0.05) + 100
    with open(script, "w", encoding="utf-8") as f:
        f.write("frames 5\n")
        for i in range(cycles):
            f.write("frames 30\nclick /Canvas/InfoDialog/OkButton\nframes 2\ncall UIScript.Dia_Success\n"
                    "call UIScript.LoadTheLevel 5\nframes 60\n")
            if i % 10 == 9:
                f.write(f"dump {dump}\n")
    proc = subprocess.Popen([args.quench, "--headless", "--scene", "GamePlay", "--level", str(args.level),
                             "--data-dir", data, "--script", script],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    start = time.monotonic()
    end = start + args.minutes * 60
    samples, anon, live, last_dump = [], [], [], 0.0
    try:
        while time.monotonic() < end and proc.poll() is None:
            time.sleep(2)
            t = time.monotonic() - start
            r = rss_kib(proc.pid)
            if r is not None:
                samples.append((t, r[0]))
                anon.append((t, r[1]))
            try:
                m = os.path.getmtime(dump)
                if m != last_dump:
                    with open(dump, encoding="utf-8") as f:
                        d = json.load(f)
                    last_dump = m
                    live.append((t, d.get("liveObjects"), d.get("settings", {}).get("Score", 0)))
            except (OSError, ValueError):
                pass
    finally:
        ended_early = proc.poll() is not None
        if not ended_early:
            proc.send_signal(signal.SIGKILL)
        proc.wait()
    errors = proc.stderr.read().strip().splitlines()
    if ended_early:
        print(f"soak: quench stopped on its own after {time.monotonic() - start:.0f} s: {errors[-3:]}", file=sys.stderr)
    slope = slope_per_hour([(t, r) for t, r in samples if t >= warmup * 60])
    anon_slope = slope_per_hour([(t, r) for t, r in anon if t >= warmup * 60])
    # The first dump comes after ten successes on a fresh data folder: its score is ten rewards.
    reward = live[0][2] // 10 if live and live[0][2] else 0
    done = live[-1][2] // reward if reward else 0
    after = [n for t, n, _ in live if t >= warmup * 60]
    baseline = after[0] if after else None
    held = bool(after) and all(n == baseline for n in after)
    first, last = (samples[0][1] / 1024, samples[-1][1] / 1024) if samples else (0, 0)
    print(f"soak: {args.minutes:g} min, about {done} win-and-reload cycles; RSS {first:.1f} -> {last:.1f} MB; "
          f"slope after {warmup:g} min of warm-up: {slope:+.2f} MB/h, of its anonymous part {anon_slope:+.2f} MB/h "
          f"(limit {args.limit} for both); live objects after each "
          f"dumped reload: {sorted(set(after)) if after else 'none read'} ({'steady' if held else 'NOT steady'})")
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 0 if (not ended_early and held and slope <= args.limit and anon_slope <= args.limit) else 1


if __name__ == "__main__":
    sys.exit(main())
