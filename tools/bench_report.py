#!/usr/bin/env python3
"""Prints Google Benchmark JSON results as figures beside their baselines.

Benchmarks named <Group>_Baseline and <Group>_Engine with the same arguments form a pair;
the engine figure is shown with its ratio to the baseline (and, when it reports a "budget"
counter, its share of a 60 Hz frame). A group measured at several
numeric sizes also shows how its time grows from one size to the next.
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


def report(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    runs = [r for r in data.get("benchmarks", []) if r.get("run_type", "iteration") == "iteration"]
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
    for (group, args), roles in pairs.items():
        label = group + args
        engine, base = roles.get("Engine"), roles.get("Baseline")
        if engine and base:
            ratio = seconds(engine) / seconds(base) if seconds(base) > 0 else float("inf")
            budget = f"  {engine['budget']:.2f} of a 60 Hz frame" if "budget" in engine else ""
            print(f"  {label:<40} {show(seconds(engine)):>10}  baseline {show(seconds(base)):>10}  ratio {ratio:6.2f}"
                  + budget)
        else:
            only = engine or base
            print(f"  {label:<40} {show(seconds(only)):>10}  (no baseline in this run)")
        if engine and re.fullmatch(r"/\d+", args or ""):
            growth.setdefault(group, []).append((int(args[1:]), seconds(engine)))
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
