#!/usr/bin/env python3
"""Print which engine folders include which, and every cycle between them.

    python3 tools/include_graph.py [--root engine] [--files]

Each line "a -> b (n)" says that n includes in engine/a/ name a header of engine/b/. With
--files, the includes behind each edge are listed too, which is what you want when a cycle
shows up and has to be broken. The exit status is 1 when there is a cycle, so the script can
guard a build step.
"""
import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path, root):
    """The first folder below root that holds path, or None for files outside it."""
    parts = path.replace(os.sep, "/").split("/")
    if len(parts) < 3 or parts[0] != root:
        return None
    return parts[1]


def read_edges(repo, root):
    edges = defaultdict(list)  # (from folder, to folder) -> [(file, included header)]
    for dirpath, _, names in os.walk(os.path.join(repo, root)):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(dirpath, name), repo)
            source = folder_of(path, root)
            with open(os.path.join(repo, path), encoding="utf-8") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = folder_of(m.group(1), root)
                    if target is not None and target != source:
                        edges[(source, target)].append((path, m.group(1)))
    return edges


def find_cycles(edges):
    """Strongly connected groups of more than one folder (Tarjan), each sorted."""
    graph = defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
        graph.setdefault(b, set())
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return sorted(groups)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default="engine", help="the layer whose folders are compared")
    parser.add_argument("--files", action="store_true", help="list the includes behind each edge")
    args = parser.parse_args()
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if not os.path.isdir(os.path.join(repo, args.root)):
        sys.exit(f"include_graph: no folder {args.root}/ in {repo}")

    edges = read_edges(repo, args.root)
    for (a, b), uses in sorted(edges.items()):
        print(f"{a} -> {b} ({len(uses)})")
        if args.files:
            for path, header in uses:
                print(f"    {path}: {header}")
    cycles = find_cycles(edges)
    if not cycles:
        print("no cycles")
        return 0
    for group in cycles:
        pairs = [f"{a} <-> {b}" for a in group for b in group if a < b and (a, b) in edges and (b, a) in edges]
        print("cycle: " + " -> ".join(group) + (f"  ({', '.join(pairs)})" if pairs else ""))
    return 1


if __name__ == "__main__":
    sys.exit(main())
