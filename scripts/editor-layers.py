#!/usr/bin/env python3
"""Checks that the editor's files call only downwards.

The editor's sources stand in layers, lowest first:
  rules   - texts, trees and the command file model, without the toolkit
  document - the editor's document and its history, without the toolkit
  lookup  - the entries' icons looked up by the disk workers
  parts   - the tree control's structure, images, button pictures, drop targets,
            one instance
  mirror  - the tree control kept like the document
  dialog  - the dialog's own files (one class, split by subject)
  app     - the program

A file may call functions defined in a lower layer, or in its own file. Only
the dialog's files, which are one class, call each other. The check reads the
object files of a build (nm: what each defines and what it needs) and the
sources' includes (no file below the dialog includes the dialog's header).

Usage: scripts/editor-layers.py [build dir]   (default build/x64)
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LAYERS = {
    "rules": ["CommandFileCheck", "EditorSettings", "IconText", "ItemTexts", "NameRule",
              "CommandTree", "TreeWalk"],
    "document": ["EditorDocument"],
    "lookup": ["ItemIconLookup"],
    "parts": ["PathDropTarget", "ItemImages", "SingleInstance", "TreeEdits", "WxTree",
              "MenuItemData", "ButtonPictures"],
    "mirror": ["TreeMirror"],
    "dialog": ["DialogWindow", "DialogFields", "DialogState", "DialogTree", "NBMenuCfgDialog"],
    "app": ["NBMenuCfgApp"],
}
ORDER = list(LAYERS)
LAYER_OF = {name: layer for layer, names in LAYERS.items() for name in names}
SIDEWAYS = {"dialog"}


def symbols(obj):
    out = subprocess.run(["x86_64-w64-mingw32-nm", "-C", str(obj)], capture_output=True,
                         text=True, check=True).stdout
    defined, needed = set(), set()
    for line in out.splitlines():
        # Readable names hold spaces ("f(int, int)"): only the fields before
        # the name are split off.
        kind_and_name = line.split(None, 1)
        if len(kind_and_name) == 2 and kind_and_name[0] == "U":
            needed.add(kind_and_name[1].strip())
            continue
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[1] in ("T", "D", "R", "B"):
            defined.add(parts[2].strip())
    return defined, needed


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build" / "x64")
    problems = []
    objects = {}
    for obj in (build / "NBMenuCfg").rglob("*.cpp.obj"):
        stem = obj.name[: -len(".cpp.obj")]
        if not (ROOT / "NBMenuCfg" / f"{stem}.cpp").exists():
            continue  # compiled in from elsewhere
        if stem not in LAYER_OF:
            problems.append(f"{stem}: not in any layer")
            continue
        objects[stem] = symbols(obj)
    missing = [n for n, layer in LAYER_OF.items()
               if (ROOT / "NBMenuCfg" / f"{n}.cpp").exists() and n not in objects]
    if missing:
        problems.append("no object file for " + ", ".join(missing) + " (build first)")
    definer = {}
    for stem, (defined, _) in objects.items():
        for symbol in defined:
            definer.setdefault(symbol, stem)
    calls = 0
    for stem, (_, needed) in objects.items():
        for symbol in needed:
            other = definer.get(symbol)
            if not other or other == stem:
                continue
            calls += 1
            mine, theirs = ORDER.index(LAYER_OF[stem]), ORDER.index(LAYER_OF[other])
            if theirs > mine or (theirs == mine and LAYER_OF[stem] not in SIDEWAYS):
                problems.append(f"{stem} ({LAYER_OF[stem]}) calls {symbol} of {other} "
                                f"({LAYER_OF[other]})")
    include = re.compile(r'#include "([^"]+)\.h"')
    for source in sorted((ROOT / "NBMenuCfg").glob("*.[ch]*")):
        stem = source.stem
        if stem not in LAYER_OF:
            problems.append(f"{source.name}: not in any layer")
            continue
        for name in include.findall(source.read_text(encoding="utf-8")):
            if name in LAYER_OF and ORDER.index(LAYER_OF[name]) > ORDER.index(LAYER_OF[stem]):
                problems.append(f"{source.name} ({LAYER_OF[stem]}) includes {name}.h "
                                f"({LAYER_OF[name]})")
    for problem in problems:
        print(problem)
    print(f"{len(objects)} object files, {calls} calls between them: "
          f"{'no upward call' if not problems else f'{len(problems)} problem(s)'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
