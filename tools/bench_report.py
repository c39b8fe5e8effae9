#!/usr/bin/env python3
"""Prints Google Benchmark JSON results as figures beside their baselines.

Benchmarks named <Group>_Baseline and <Group>_Engine with the same arguments form a pair;
the engine figure is shown with its ratio to the baseline (and, when it reports a "budget"
counter, its share of a 60 Hz frame). A group measured at several
numeric sizes also shows how its time grows from one size to the next. A benchmark run several
times (repetitions) is shown by the median of its runs.
"""
import json
import re
import sys

UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
NAME = re.compile(r"^(?:.*::)?(?P<group>\w+?)_(?P<role>Baseline|Engine)(?P<args>(?:/[^/]+)*)$")


def seconds(run):
    return run["real_time"] * UNITS.get(run.get("time_unit", "ns"), 1e-9)


def show(t):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if t >= scale:
            return f"{t / scale:.3g} {unit}"
    return f"{t / 1e-9:.3g} ns"


def representative_runs(benchmarks):
    """One run per benchmark: its median aggregate where it was repeated, else its only run."""
    medians = {r["run_name"]: r for r in benchmarks
               if r.get("run_type") == "aggregate" and r.get("aggregate_name") == "median"}
    chosen, seen = [], set()
    for r in benchmarks:
        if r.get("run_type", "iteration") != "iteration":
            continue
        name = r.get("run_name", r["name"])
        if name in seen:
            continue
        seen.add(name)
        median = medians.get(name)
        chosen.append(dict(median, name=name) if median else r)
    return chosen


def report(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    runs = representative_runs(data.get("benchmarks", []))
    program = path.rsplit("/", 1)[-1].removesuffix(".json")
    print(program)
    pairs = {}
    others = []
    for r in runs:
        m = NAME.match(r["name"])
        if not m:
            others.append(r)
            continue
        pairs.setdefault((m["group"], m["args"]), {})[m["role"]] = r
    growth = {}
    # By group and size: repeated rows run interleaved, so the file's order is the draw's.
    def order(key):
        group, args = key
        size = re.match(r"/(\d+)", args or "")
        return group, int(size[1]) if size else -1, args
    for (group, args), roles in sorted(pairs.items(), key=lambda item: order(item[0])):
        label = group + args
        engine, base = roles.get("Engine"), roles.get("Baseline")
        if engine and base:
            ratio = seconds(engine) / seconds(base) if seconds(base) > 0 else float("inf")
            budget = f"  {engine['budget']:.3f} of a 60 Hz frame" if "budget" in engine else ""
            print(f"  {label:<40} {show(seconds(engine)):>10}  baseline {show(seconds(base)):>10}  ratio {ratio:6.2f}"
                  + budget)
        else:
            only = engine or base
            print(f"  {label:<40} {show(seconds(only)):>10}  (no baseline in this run)")
        # One numeric size, perhaps followed by how it was run ("/repeats:5", "/manual_time").
        size = re.fullmatch(r"/(\d+)(?:/[a-z_]+(?::[\d.]+)?)*", args or "")
        if engine and size:
            growth.setdefault(group, []).append((int(size[1]), seconds(engine)))
    for r in others:
        print(f"  {r['name']:<40} {show(seconds(r)):>10}  (not a Baseline/Engine pair)")
    for group, points in growth.items():
        points.sort()
        for (n0, t0), (n1, t1) in zip(points, points[1:]):
            print(f"  growth of {group}: {n0} -> {n1} is x{n1 / n0:.2f} the size, x{t1 / t0:.2f} the time")


def main():
    if len(sys.argv) < 2:
        print("usage: bench_report.py RESULT.json...", file=sys.stderr)
        return 2
    for path in sys.argv[1:]:
        report(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
