#!/usr/bin/env python3
"""bench_report.py on a small results file: a repeated pair is shown by its medians (not by
its first or last run), rows run interleaved come out in size order, and the growth of a
repeated group is still reported."""
import json
import os
import subprocess
import sys
import tempfile

REPORT = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "bench_report.py")


def run(name, real_time, **extra):
    return dict(name=name, run_name=name, run_type="iteration", real_time=real_time, time_unit="ms", **extra)


def median(name, real_time):
    return dict(name=name + "_median", run_name=name, run_type="aggregate", aggregate_name="median",
                real_time=real_time, time_unit="ms")


# Interleaved: the draw put 20000 before 10000. The runs' own times (9, 90, 1000) would give
# other ratios than the medians (10 → 20 against 5 → 10).
RESULTS = {"benchmarks": [
    run("Load_Engine/20000/repeats:3", 1000), run("Load_Baseline/10000/repeats:3", 90),
    run("Load_Engine/10000/repeats:3", 9), run("Load_Baseline/20000/repeats:3", 9),
    median("Load_Engine/20000/repeats:3", 20), median("Load_Engine/10000/repeats:3", 10),
    median("Load_Baseline/10000/repeats:3", 5), median("Load_Baseline/20000/repeats:3", 10),
    run("Frame_Engine/100", 3, budget=0.25), run("Frame_Baseline/100", 1.5),
]}


def main():
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "Bench.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(RESULTS, f)
        out = subprocess.run([sys.executable, REPORT, path], capture_output=True, text=True, check=True).stdout
    lines = out.splitlines()
    failures = []

    def expect(fragment, why):
        if not any(fragment in line for line in lines):
            failures.append(f"expected a line with {fragment!r} ({why})")

    expect("x2.00 the size, x2.00 the time", "growth from the engine's medians")
    expect("ratio   2.00  0.250 of a 60 Hz frame", "a single run and its budget counter")
    rows = [line.split() for line in lines if line.startswith("  Load/")]
    if [row[0] for row in rows] != ["Load/10000/repeats:3", "Load/20000/repeats:3"]:
        failures.append(f"rows out of size order: {[row[0] for row in rows]}")
    for row in rows:
        if row[-1] != "2.00":
            failures.append(f"{row[0]}: ratio {row[-1]}, not the medians' 2.00")
    if failures:
        print(out)
        print("\n".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
