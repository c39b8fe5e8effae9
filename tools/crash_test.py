#!/usr/bin/env python3
"""Kills the real quench binary with SIGKILL at random moments while it saves, and checks after
every kill that the saved progress reads whole and is no older than the last save the game
acknowledged.

Each run plays headless a scene holding only the mission HUD (so a run starts in a blink and
nearly all its time goes to saving), with a script that completes the level over and over
through the HUD's own success dialog (every success saves "LockLevels" and adds the level's
reward to "Score") and writes a state dump after each one. A dump is written only once the save before it returned, so the "Score"
in the newest dump is an acknowledged save: settings.json must hold at least that much.

usage: crash_test.py QUENCH [--kills N] [--jobs J] [--seed S] [--work DIR]
Exit status 0 when every check held, 1 otherwise; the last line sums it up.
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time


def strict_load(text):
    """JSON as the game reads it: a key given twice is an error, not the last one winning."""
    def pairs(items):
        seen = {}
        for k, v in items:
            if k in seen:
                raise ValueError(f"key {k!r} twice")
            seen[k] = v
        return seen
    return json.loads(text, object_pairs_hook=pairs)


class Worker:
    def __init__(self, quench, assets, folder, rng, kills, totals, lock):
        self.quench, self.assets, self.folder, self.rng, self.kills = quench, assets, folder, rng, kills
        self.totals, self.lock = totals, lock
        self.data = os.path.join(folder, "data")
        self.ack = os.path.join(folder, "ack.json")
        self.script = os.path.join(folder, "script.txt")
        os.makedirs(self.data, exist_ok=True)
        with open(self.script, "w", encoding="utf-8") as f:
            f.write("frames 1\n")
            for _ in range(400):
                f.write(f"call UIScript.Dia_Success\ndump {self.ack}\n")
        self.highest = 0  # the highest Score ever seen on disk: it must never go back

    def problem(self, kind, text):
        with self.lock:
            self.totals[kind] += 1
            if self.totals[kind] <= 5:
                print(f"crash_test: {kind}: {text}", file=sys.stderr)

    def check(self):
        settings = os.path.join(self.data, "settings.json")
        acked = None
        if os.path.exists(self.ack):
            try:
                with open(self.ack, encoding="utf-8") as f:
                    acked = strict_load(f.read())["settings"].get("Score", 0)
            except (ValueError, KeyError) as e:
                self.problem("unreadable", f"the state dump {self.ack} does not read: {e}")
        if not os.path.exists(settings):
            if acked:
                self.problem("stale", f"no {settings} although a save of Score {acked} was acknowledged")
            return
        try:
            with open(settings, encoding="utf-8") as f:
                values = strict_load(f.read())
            if not isinstance(values, dict) or not all(isinstance(v, int) for v in values.values()):
                raise ValueError("not an object of whole numbers")
        except ValueError as e:
            self.problem("unreadable", f"{settings} does not read: {e}")
            return
        score = values.get("Score", 0)
        if acked is not None and score < acked:
            self.problem("stale", f"{settings} holds Score {score}, older than the acknowledged {acked}")
        if score < self.highest:
            self.problem("stale", f"{settings} went back from Score {self.highest} to {score}")
        self.highest = max(self.highest, score)
        with self.lock:
            self.totals["acknowledged"] += 1 if acked else 0
        broken = [n for n in os.listdir(self.data) if ".broken-" in n]
        if broken:
            self.problem("unreadable", f"the game kept a settings file aside: {broken}")
            for n in broken:
                os.remove(os.path.join(self.data, n))

    def run(self):
        for _ in range(self.kills):
            if not os.access(self.quench, os.X_OK):
                # The binary is being rebuilt under us: stop rather than count kills of nothing.
                self.problem("unreadable", f"{self.quench} cannot be run any more; stopping this worker")
                return
            proc = subprocess.Popen(
                [self.quench, "--headless", "--assets", self.assets, "--level", "1", "--data-dir", self.data,
                 "--script", self.script],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Start-up (the settings are opened, stale temp files removed) takes part of this,
            # so some kills land there and most amid the saves.
            time.sleep(self.rng.uniform(0.0, 0.4))
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            with self.lock:
                self.totals["kills"] += 1 if proc.returncode == -signal.SIGKILL else 0
                self.totals["finished"] += 0 if proc.returncode == -signal.SIGKILL else 1
            self.check()
        temps = [n for n in os.listdir(self.data) if ".tmp-" in n]
        if len(temps) > 1:
            self.problem("unreadable", f"temp files pile up: {temps}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("quench")
    parser.add_argument("--kills", type=int, default=200, help="kills in all (default 200)")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("QUENCH_JOBS", "3")))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--work", help="folder for the runs' data (default: a temporary one, removed after)")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="quench-crash-")
    totals = {"kills": 0, "finished": 0, "unreadable": 0, "stale": 0, "acknowledged": 0}
    lock = threading.Lock()
    jobs = max(1, args.jobs)
    assets = os.path.join(work, "assets")
    os.makedirs(os.path.join(assets, "scenes"), exist_ok=True)
    with open(os.path.join(assets, "scenes", "build.json"), "w", encoding="utf-8") as f:
        f.write('{"type": "buildList", "scenes": [{"name": "Saves", "file": "scenes/Saves.json"}]}\n')
    with open(os.path.join(assets, "scenes", "Saves.json"), "w", encoding="utf-8") as f:
        f.write('{"type": "scene", "objects": [{"name": "HUD", "components": [{"type": "UIScript"}]}]}\n')
    workers = []
    for j in range(jobs):
        share = args.kills // jobs + (1 if j < args.kills % jobs else 0)
        workers.append(Worker(os.path.abspath(args.quench), assets, os.path.join(work, f"w{j}"),
                              random.Random(args.seed * 1000 + j), share, totals, lock))
    started = time.monotonic()
    threads = [threading.Thread(target=w.run) for w in workers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    highest = max(w.highest for w in workers)
    print(f"crash_test: {totals['kills']} kills ({totals['finished']} runs ended before their kill) in "
          f"{time.monotonic() - started:.0f} s; {totals['acknowledged']} checks against an acknowledged save; "
          f"highest Score saved {highest}; {totals['unreadable']} unreadable, {totals['stale']} stale")
    ok = totals["unreadable"] == 0 and totals["stale"] == 0 and totals["acknowledged"] > 0
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
