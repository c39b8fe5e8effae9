#!/usr/bin/env python3
"""Plays one scenario headless on a fresh data folder and checks the state dump.

usage: run_scenario.py QUENCH SCENARIO_DIR WORK_DIR

SCENARIO_DIR holds script.txt, args.txt (further quench flags on one line, such as
"--scene GamePlay --level 1"), optionally data/ (files the data folder starts with, such as a
settings.json of saved progress) and one or both checks of the final dump:
  expect.json  {"settings": {key: int}, "statics": {...}, "active": {path: bool},
                "log": [exact texts], "timeScale": number}; every listed item must match and
               anything not listed is not checked;
  check.py     check(final, mid, expect): mid is the dump the script wrote with
               `dump mid.json` (None without one), expect(ok, message) notes a failure;
               check(final, mid, expect, dumps) also gets every dump the script wrote, by
               file name, for scenarios that look at several moments.
quench runs in WORK_DIR, so a script's `dump FILE` lands there.
"""
import glob
import importlib.util
import inspect
import json
import os
import shutil
import subprocess
import sys


def check_expect_json(expect, state, failures):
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


def check_python(path, state, mid, dumps, failures):
    # check.py files share the dump readers in state_dump.py beside this script.
    here = os.path.dirname(os.path.abspath(__file__))
    if here not in sys.path:
        sys.path.insert(0, here)
    found = importlib.util.spec_from_file_location("scenario_check", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)

    def expect(ok, message):
        if not ok:
            failures.append(message)

    try:
        if len(inspect.signature(module.check).parameters) >= 4:
            module.check(state, mid, expect, dumps)
        else:
            module.check(state, mid, expect)
    except (AssertionError, KeyError, TypeError, IndexError) as e:
        failures.append("the dump lacks what check.py reads: %r" % (e,))


def play(quench, scenario, work):
    """Plays the scenario's script on a fresh data folder in WORK_DIR; returns the final dump.
    Exits with quench's error output when the run fails."""
    data = os.path.join(work, "data")
    shutil.rmtree(work, ignore_errors=True)
    if os.path.isdir(os.path.join(scenario, "data")):
        shutil.copytree(os.path.join(scenario, "data"), data)
    else:
        os.makedirs(data)
    dump = os.path.join(work, "dump.json")
    args = []
    if os.path.exists(os.path.join(scenario, "args.txt")):
        with open(os.path.join(scenario, "args.txt"), encoding="utf-8") as f:
            args = f.read().split()
    cmd = [quench, "--headless", "--data-dir", data, "--script", os.path.join(scenario, "script.txt"),
           "--dump-state", dump] + args
    run = subprocess.run(cmd, cwd=work, capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        print(run.stderr[-4000:])
        sys.exit("quench exited with %d: %s" % (run.returncode, " ".join(cmd)))
    with open(dump, encoding="utf-8") as f:
        return json.load(f)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    quench, scenario, work = (os.path.abspath(p) for p in sys.argv[1:4])
    name = os.path.basename(scenario)
    state = play(quench, scenario, work)
    dump = os.path.join(work, "dump.json")
    mid = None
    if os.path.exists(os.path.join(work, "mid.json")):
        with open(os.path.join(work, "mid.json"), encoding="utf-8") as f:
            mid = json.load(f)

    dumps = {}
    for path in glob.glob(os.path.join(work, "*.json")):
        if path != dump:
            with open(path, encoding="utf-8") as f:
                dumps[os.path.basename(path)] = json.load(f)

    failures = []
    checks = 0
    if os.path.exists(os.path.join(scenario, "expect.json")):
        with open(os.path.join(scenario, "expect.json"), encoding="utf-8") as f:
            check_expect_json(json.load(f), state, failures)
        checks += 1
    if os.path.exists(os.path.join(scenario, "check.py")):
        check_python(os.path.join(scenario, "check.py"), state, mid, dumps, failures)
        checks += 1
    if checks == 0:
        failures.append("the scenario has neither expect.json nor check.py")

    if failures:
        print("\n".join(failures))
        sys.exit("scenario %s failed (dump: %s)" % (name, dump))
    print("scenario %s: passed" % name)


if __name__ == "__main__":
    main()
