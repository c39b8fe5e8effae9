#!/usr/bin/env python3
"""Plays the ad_exits scenario twice on fresh data folders: with the same seed, the two runs
must show the same ads on the same frames and log the same ad events in the same order.

usage: ad_repeat_test.py QUENCH WORK_DIR
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from run_scenario import play  # noqa: E402

SCENARIO = os.path.join(HERE, "ad_exits")


def shown_and_lines(quench, work):
    state = play(quench, SCENARIO, work)
    lines = [l["text"] for l in state["log"] if l["text"].startswith("Handle") or l["text"].startswith("The ad ")]
    return state["systems"]["AdSimulator"]["shown"], lines


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    quench, work = (os.path.abspath(p) for p in sys.argv[1:3])
    first = shown_and_lines(quench, os.path.join(work, "first"))
    second = shown_and_lines(quench, os.path.join(work, "second"))
    if not first[0]:
        sys.exit("the scenario showed no ad, so there is nothing to compare")
    if first != second:
        sys.exit("the runs differ:\n first: %r\nsecond: %r" % (first, second))
    print("ad_repeat: both runs showed %s and logged %d ad lines alike" % (first[0], len(first[1])))


if __name__ == "__main__":
    main()
