#!/usr/bin/env python3
"""Plays the ad_exits scenario twice on fresh data folders: with the same seed, the two runs
must show the same ads on the same frames and log the same ad events in the same order.

usage: ad_repeat_test.py QUENCH WORK_DIR
"""
import json
import os
import shutil
import subprocess
import sys

SCENARIO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ad_exits")


def play(quench, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "data"))
    with open(os.path.join(SCENARIO, "args.txt"), encoding="utf-8") as f:
        args = f.read().split()
    dump = os.path.join(work, "dump.json")
    cmd = [quench, "--headless", "--data-dir", os.path.join(work, "data"), "--script",
           os.path.join(SCENARIO, "script.txt"), "--dump-state", dump] + args
    run = subprocess.run(cmd, cwd=work, capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        print(run.stderr[-4000:])
        sys.exit("quench exited with %d: %s" % (run.returncode, " ".join(cmd)))
    with open(dump, encoding="utf-8") as f:
        state = json.load(f)
    ads = state["systems"]["AdSimulator"]
    lines = [l["text"] for l in state["log"] if l["text"].startswith("Handle") or l["text"].startswith("The ad ")]
    return ads["shown"], lines


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    quench, work = (os.path.abspath(p) for p in sys.argv[1:3])
    first = play(quench, os.path.join(work, "first"))
    second = play(quench, os.path.join(work, "second"))
    if not first[0]:
        sys.exit("the scenario showed no ad, so there is nothing to compare")
    if first != second:
        sys.exit("the runs differ:\n first: %r\nsecond: %r" % (first, second))
    print("ad_repeat: both runs showed %s and logged %d ad lines alike" % (first[0], len(first[1])))


if __name__ == "__main__":
    main()
