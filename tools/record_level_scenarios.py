#!/usr/bin/env python3
"""Records the levelN_win scenarios: the autoplayer plays level N on a fresh data folder and
writes the input it gave as a script (input only: frames, axis, press, release, click), which
tests/scenarios/levelN_win then replays, checking the success dialog and the saved progress.

A change to the missions' content or to how anything in them moves changes what a run does, so
rerun this after such a change (and look at what changed):

    python3 tools/record_level_scenarios.py build/release/app/quench [LEVEL...]

Level 1's scenario is written by hand and is left alone unless asked for by number.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCENARIOS = os.path.join(ROOT, "tests", "scenarios")
LIMITS = {1: 130, 2: 270, 3: 360, 4: 340, 5: 380, 6: 360, 7: 370, 8: 390, 9: 400, 10: 450}
REWARDS = {1: 400, 2: 600, 3: 1000, 4: 1200, 5: 1400, 6: 1600, 7: 1800, 8: 2000, 9: 2200, 10: 2400}


def record(quench, level):
    folder = os.path.join(SCENARIOS, "level%d_win" % level)
    os.makedirs(folder, exist_ok=True)
    data = tempfile.mkdtemp(prefix="quench-record-")
    script = os.path.join(folder, "script.txt")
    args = ["--scene", "GamePlay", "--level", str(level)]
    cmd = [quench, "--headless", "--data-dir", data, "--autoplay", "--record-script", script,
           "--frames", str((LIMITS[level] + 15) * 60)] + args
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=900)
    shutil.rmtree(data, ignore_errors=True)
    won = [l for l in run.stderr.splitlines() if "autoplay: won" in l]
    if run.returncode != 0 or not won:
        last = [l for l in run.stderr.splitlines() if "autoplay:" in l][-3:]
        sys.exit("level %d: the autoplayer did not win (%s)" % (level, "; ".join(last)))
    with open(script, encoding="utf-8") as f:
        lines = f.read().splitlines()
    header = ["# Level %d from the briefing to the success dialog, on a fresh data folder, by the" % level,
              "# player's controls only. Recorded from the autoplayer by tools/record_level_scenarios.py;",
              "# record it again after changing the mission's content."]
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(header + lines[1:]) + "\n")
    with open(os.path.join(folder, "args.txt"), "w", encoding="utf-8") as f:
        f.write(" ".join(args) + "\n")
    expect = {"settings": {"LockLevels": level, "Score": REWARDS[level]},
              "statics": {"GameConstants": {"currentLevel": level}},
              "active": {"/Canvas/SuccessDialog": True}, "timeScale": 1}
    with open(os.path.join(folder, "expect.json"), "w", encoding="utf-8") as f:
        json.dump(expect, f, indent=1)
        f.write("\n")
    print("level %d: %s; %d lines" % (level, won[0].split("autoplay: ")[1], len(lines)))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    quench = os.path.abspath(sys.argv[1])
    levels = [int(a) for a in sys.argv[2:]] or list(range(2, 11))
    for level in levels:
        record(quench, level)


if __name__ == "__main__":
    main()
