#!/usr/bin/env python3
"""Prints the include graph of src/ui, by folder and by unit, and every circle in it.

A unit is a header with its .cpp (ui/viewer/view_slots.h and .cpp are viewer/view_slots); it
points at every unit whose header either file includes. A folder points at a folder when one of
its units points at one of the other's. Exits 1 when the folders close a circle.
    scripts/ui_include_graph.py [SRC_UI_DIR]
"""
import pathlib
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"ui/([^"]+)\.h"', re.M)


def read_graph(ui):
    needs = defaultdict(set)
    for path in sorted(ui.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        unit = path.relative_to(ui).with_suffix("").as_posix()
        needs[unit]
        for included in INCLUDE.findall(path.read_text(errors="replace")):
            if included != unit:
                needs[unit].add(included)
    return needs


def circles(graph):
    """Tarjan's strongly connected components of more than one node, each sorted."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for next_node in sorted(graph.get(node, ())):
            if next_node not in index:
                visit(next_node)
                low[node] = min(low[node], low[next_node])
            elif next_node in on_stack:
                low[node] = min(low[node], index[next_node])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(found)


def folder(unit):
    return unit.split("/", 1)[0]


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    ui = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "src" / "ui"
    units = read_graph(ui)

    arrows = defaultdict(int)
    for unit, needed in units.items():
        for other in needed:
            if folder(other) != folder(unit):
                arrows[(folder(unit), folder(other))] += 1
    folders = defaultdict(set)
    for source, target in arrows:
        folders[source].add(target)

    print("folders (how many unit arrows make each):")
    for (source, target), count in sorted(arrows.items()):
        print(f"  {source} -> {target} ({count})")
    folder_circles = circles(folders)
    print("folder circles:", "none" if not folder_circles else "")
    for circle in folder_circles:
        print("  " + " <-> ".join(circle))

    print("units:")
    for unit in sorted(units):
        if units[unit]:
            print(f"  {unit} -> {', '.join(sorted(units[unit]))}")
    unit_circles = circles(units)
    print("unit circles:", "none" if not unit_circles else "")
    for circle in unit_circles:
        where = {folder(unit) for unit in circle}
        inside = f"inside {next(iter(where))}/" if len(where) == 1 else "across folders"
        print(f"  {', '.join(circle)} ({inside})")
    return 1 if folder_circles else 0


if __name__ == "__main__":
    sys.exit(main())
