#!/usr/bin/env python3
"""The quench executable's command line: flags, start-up failures and scripts, by exit status
and message.

usage: cli_test.py QUENCH WORK_DIR
"""
import json
import os
import shutil
import subprocess
import sys


def main():
    quench, work = (os.path.abspath(p) for p in sys.argv[1:3])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "data")

    def write(name, text):
        path = os.path.join(work, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    bad_script = write("bad.txt", "frames 1\n# fine so far\njump 3\nframes 1\n")
    late_script = write("late.txt", "frames 2\nclick /Canvas/Nowhere\nframes 100\n")
    broken_scene = write("broken.json", '{"type": "scene", "objects": [{"name": "A", "components": [{"type": "Gizmo"}]}]}')
    malformed = write("malformed.json", '{"type": "scene",\n  "objects": [,]}')
    assets = os.path.join(work, "assets")
    write("assets/scenes/build.json", '{"type": "buildList", "scenes": [{"name": "Start", "file": "scenes/start.json"}]}')
    write("assets/scenes/start.json", '{"type": "scene", "objects": [{"name": "A", "tag": "Nope"}]}')
    dump = os.path.join(work, "dump.json")
    delta_tiny = write("delta-tiny.txt", "frames 1\ndelta 1e-50\nseconds 1\n")
    delta_long = write("delta-long.txt", "delta 10\nframes 1\n")
    set_huge = write("set-huge.txt", "frames 1\nset DemoCounter.step 1e400\n")
    short_script = write("short.txt", "frames 2\n")
    shot = os.path.join(work, "never.png")

    cases = [
        # (arguments, exit status, text expected in stderr (or stdout for status 0), one stderr line only)
        (["--fly"], 2, "quench: unknown flag '--fly'; see quench --help", True),
        (["--frames", "ten"], 2, "--frames needs a whole number of frames from 0 up, got 'ten'", True),
        (["--delta", "-0.1"], 2, "--delta needs seconds from 0.0001 to 1/3", True),
        (["--level", "0"], 2, "--level needs a whole number from 1 up, got '0'", True),
        (["--scene"], 2, "--scene needs a value", True),
        (["--seed", "x", "--headless"], 2, "--seed needs a whole number", True),
        (["--help"], 0, "--check-scenes", False),
        (["--version"], 0, "quench ", False),
        (["--autoplay", "--record-script"], 2, "quench: --record-script needs a file to write the script to", True),
        (["--check-scenes"], 0, "files load", False),
        (["--check-scenes", broken_scene], 2, f"Cannot load {broken_scene} at /objects/0/components/0/type: unknown component type \"Gizmo\"", True),
        (["--check-scenes", malformed], 2, f"Cannot load {malformed}: malformed JSON at line 2, column 15", True),
        (["--check-scenes", "scenes/Missing.json"], 2, "Cannot load scenes/Missing.json: missing file", True),
        (["--headless", "--data-dir", data, "--scene", "Nowhere"], 2, "--scene Nowhere is not in the build list", True),
        (["--headless", "--data-dir", data, "--scene", "Demo", "--script", bad_script], 2, f"{bad_script}:3: unknown command \"jump\"", True),
        (["--headless", "--data-dir", data, "--scene", "Demo", "--script", late_script], 2, f"{late_script}:2: no object at the path \"/Canvas/Nowhere\"", True),
        (["--headless", "--data-dir", data, "--assets", assets], 2, "Cannot load scenes/start.json at /objects/0/tag: the tag \"Nope\" is not in the tag list", True),
        (["--headless", "--data-dir", data, "--scene", "Demo", "--frames", "3", "--dump-state", dump], 0, "", False),
        # Flags and script lines are checked alike, and ranges only the game knows as the flags' own.
        (["--delta", "1e-50"], 2, "--delta needs seconds from 0.0001 to 1/3", True),
        (["--headless", "--data-dir", data, "--scene", "Demo", "--script", delta_tiny], 2, f"{delta_tiny}:2: delta needs seconds from 0.0001 to 1/3", True),
        (["--headless", "--data-dir", data, "--scene", "Demo", "--script", delta_long], 2, f"{delta_long}:1: delta needs seconds from 0.0001 to 1/3", True),
        (["--headless", "--data-dir", data, "--scene", "Demo", "--script", set_huge], 2, f"{set_huge}:2: the value \"1e400\" is not JSON (number overflow", True),
        (["--headless", "--data-dir", data, "--scene", "Demo", "--script", work], 2, f"{work}:0: cannot read the script: it is a folder, not a regular file", True),
        (["--headless", "--data-dir", data, "--level", "11"], 2, "--level 11 is not a mission; give one from 1 to 10; see quench --help", True),
        (["--headless", "--data-dir", data, "--robot", "1000000"], 2, "--robot 1000000 is not a robot skin; give one from 1 to 4; see quench --help", True),
    ]
    # A screenshot due after the script has ended is reported, not silently skipped.
    if os.environ.get("DISPLAY"):
        cases.append((["--data-dir", data, "--scene", "Demo", "--script", short_script, "--frames", "30", "--screenshot", shot],
                      1, "before frame 30 where the screenshot", False))
    failures = []
    for args, status, text, one_line in cases:
        run = subprocess.run([quench, *args], cwd=work, capture_output=True, text=True, timeout=300)
        label = " ".join(args)
        shown = run.stdout if status == 0 else run.stderr
        if run.returncode != status:
            failures.append(f"{label}: exit {run.returncode}, expected {status}; stderr: {run.stderr.strip()}")
        elif text not in shown:
            failures.append(f"{label}: expected {text!r} in the output, got {shown.strip()!r}")
        elif one_line and run.stderr.count("\n") != 1:
            failures.append(f"{label}: expected one line on stderr, got {run.stderr!r}")

    if os.path.exists(dump):
        with open(dump, encoding="utf-8") as f:
            d = json.load(f)
        if d.get("frame") != 3 or d.get("scene", {}).get("name") != "Demo":
            failures.append(f"--frames 3 --dump-state: frame {d.get('frame')}, scene {d.get('scene')}")
    else:
        failures.append("--dump-state wrote no file")
    if not os.path.exists(os.path.join(data, "quench.log")):
        failures.append("no quench.log in the data folder")

    for f in failures:
        print(f"FAILED: {f}", file=sys.stderr)
    print(f"cli: {len(cases)} cases, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
