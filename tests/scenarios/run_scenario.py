#!/usr/bin/env python3
"""Plays one scenario headless on a fresh data folder and checks the state dump.

usage: run_scenario.py QUENCH SCENARIO_DIR WORK_DIR

SCENARIO_DIR holds script.txt, args.txt (the quench flags, one line) and expect.json:
  {"settings": {key: int}, "statics": {...}, "active": {path: bool}, "log": [exact texts],
   "timeScale": number}
Every listed item must match; anything not listed is not checked.
"""
import json
import os
import shutil
import subprocess
import sys


def main():
    quench, scenario, work = sys.argv[1:4]
    data = os.path.join(work, "data")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(data)
    dump = os.path.join(work, "dump.json")
    with open(os.path.join(scenario, "args.txt")) as f:
        args = f.read().split()
    cmd = [quench, "--headless", "--data-dir", data, "--script", os.path.join(scenario, "script.txt"),
           "--dump-state", dump] + args
    run = subprocess.run(cmd, capture_output=True, text=True)
    if run.returncode != 0:
        print(run.stderr[-4000:])
        sys.exit("quench exited with %d: %s" % (run.returncode, " ".join(cmd)))
    with open(dump) as f:
        state = json.load(f)
    with open(os.path.join(scenario, "expect.json")) as f:
        expect = json.load(f)

    failures = []
    for key, value in expect.get("settings", {}).items():
        got = state["settings"].get(key)
        if got != value:
            failures.append("saved %r is %r, expected %r" % (key, got, value))

    def check_subset(path, want, have):
        if isinstance(want, dict):
            for k, v in want.items():
                if not isinstance(have, dict) or k not in have:
                    failures.append("%s/%s is missing" % (path, k))
                else:
                    check_subset(path + "/" + k, v, have[k])
        elif want != have:
            failures.append("%s is %r, expected %r" % (path, have, want))

    check_subset("statics", expect.get("statics", {}), state.get("statics", {}))
    objects = {o["path"]: o for o in state["objects"]}
    for path, active in expect.get("active", {}).items():
        if path not in objects:
            failures.append("no object at %s" % path)
        elif objects[path]["activeSelf"] != active:
            failures.append("%s activeSelf is %r, expected %r" % (path, objects[path]["activeSelf"], active))
    texts = [line["text"] for line in state["log"]]
    for text in expect.get("log", []):
        if text not in texts:
            failures.append("the log has no line %r" % text)
    if "timeScale" in expect and state["timeScale"] != expect["timeScale"]:
        failures.append("time scale is %r, expected %r" % (state["timeScale"], expect["timeScale"]))

    if failures:
        print("\n".join(failures))
        sys.exit("scenario %s failed (dump: %s)" % (os.path.basename(scenario), dump))
    print("scenario %s: %d checks passed" % (os.path.basename(scenario), sum(
        len(expect.get(k, [])) for k in ("settings", "active", "log")) + len(expect.get("statics", {}))))


if __name__ == "__main__":
    main()
