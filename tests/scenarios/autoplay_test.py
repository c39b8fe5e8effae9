#!/usr/bin/env python3
"""Lets the autoplayer play one mission from its start, once per seed, on fresh data folders,
and checks that it wins within the level's time limit: the success dialog shows, the level is
saved as unlocked and its reward is the score.

usage: autoplay_test.py QUENCH LEVEL WORK_DIR [SEED...]
"""
import json
import os
import re
import shutil
import subprocess
import sys

# Per level: time limit (s) and reward, as the game's tables hold them.
LIMITS = {1: 130, 2: 270, 3: 360, 4: 340, 5: 380, 6: 360, 7: 370, 8: 390, 9: 400, 10: 450}
REWARDS = {1: 400, 2: 600, 3: 1000, 4: 1200, 5: 1400, 6: 1600, 7: 1800, 8: 2000, 9: 2200, 10: 2400}


def play(quench, level, seed, work):
    data = os.path.join(work, "seed%d" % seed)
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    dump = os.path.join(data, "state.json")
    # The briefing, the limit and the 2 s before the success dialog, with a little to spare.
    frames = int((LIMITS[level] + 15) * 60)
    cmd = [quench, "--headless", "--scene", "GamePlay", "--level", str(level), "--autoplay",
           "--seed", str(seed), "--frames", str(frames), "--data-dir", data, "--dump-state", dump]
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    failures = []
    if run.returncode != 0:
        failures.append("quench exited with %d: %s" % (run.returncode, run.stderr.strip()[-400:]))
        return failures, None
    state = json.load(open(dump))
    texts = [line["text"] for line in state["log"]]
    won = [t for t in texts if t.startswith("autoplay: won")]
    if not won:
        doing = [t for t in texts if t.startswith("autoplay:")]
        failures.append("the autoplayer did not win; its last steps: %s" % doing[-4:])
        return failures, None
    seconds = float(re.search(r"in ([0-9.]+) s", won[0]).group(1))
    if seconds > LIMITS[level]:
        failures.append("won in %.1f s, over the limit of %d s" % (seconds, LIMITS[level]))
    settings = state["settings"]
    if settings.get("LockLevels") != level:
        failures.append("LockLevels is %r, expected %d" % (settings.get("LockLevels"), level))
    if settings.get("Score") != REWARDS[level]:
        failures.append("Score is %r, expected %d" % (settings.get("Score"), REWARDS[level]))
    return failures, seconds


def main():
    quench, level, work = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    seeds = [int(s) for s in sys.argv[4:]] or [1, 2, 3]
    os.makedirs(work, exist_ok=True)
    all_failures = []
    times = []
    for seed in seeds:
        failures, seconds = play(quench, level, seed, work)
        all_failures += ["seed %d: %s" % (seed, f) for f in failures]
        if seconds is not None:
            times.append(seconds)
            print("level %d, seed %d: won in %.1f s (limit %d s)" % (level, seed, seconds, LIMITS[level]))
    for f in all_failures:
        print("FAIL level %d %s" % (level, f))
    return 1 if all_failures else 0


if __name__ == "__main__":
    sys.exit(main())
