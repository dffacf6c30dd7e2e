#!/usr/bin/env python3
"""Checks that the launcher's files call only downwards.

The launcher's sources stand in layers, lowest first:
  foundation - src/source, shared with the editor
  menus      - launcher/menus, the owner-drawn menus, folders, icons, skins
  rundialog  - launcher/rundialog, the run box; what it needs of the core is
               handed in when the core creates it
  core       - launcher/, in an order of its own (CORE_LAYERS, lowest first):
    core:settings - the settings file, the process-wide state, the program's
                    folder, autostart, the hook library, rules without windows
    core:look     - the menus' and dialogs' theme, the tray icon, the logo
    core:menus    - the main and internal menus, the command file, the skin
                    and language switches, the About box, the run box's link
    core:triggers - the hotkeys and the mouse: what opens the menus
    core:window   - the main window, which routes every message
  program    - launcher/Main.cpp

A file may call functions defined in its own layer or a lower one. The check
reads the object files of a build (nm: what each defines and what it needs)
and the sources' includes (no file includes a header of a higher layer), and
fails on any loop of includes between the core's modules, even inside one of
its layers.

Usage: scripts/launcher-layers.py [build dir]   (default build/x64)
"""
import importlib.util
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# What an object file defines and needs: read as the editor's check reads it.
_spec = importlib.util.spec_from_file_location("editor_layers",
                                               pathlib.Path(__file__).with_name("editor-layers.py"))
_editor_layers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_editor_layers)
symbols = _editor_layers.symbols
CORE_LAYERS = {
    "core:settings": ["LauncherState", "ProgramFolder", "Settings", "HotkeyTable", "SettingIcon",
                      "Priority", "SingleInstance", "Autostart", "HookLibrary",
                      "MessageHandlers", "MenuGate", "TriggerRules", "InternalMenuModel",
                      "AboutBoxRules", "EnvironmentRefresh"],
    "core:look": ["MenuTheme", "DialogTheme", "Ripple", "RippleLogo", "TrayIcon"],
    "core:menus": ["MainMenu", "CommandFile", "AboutBox", "RunDialogLink", "InternalMenu",
                   "SkinChoice"],
    "core:triggers": ["Hotkeys", "MouseTriggers"],
    "core:window": ["MainWindow"],
}
CORE_LAYER_OF = {name: layer for layer, names in CORE_LAYERS.items() for name in names}
ORDER = ["foundation", "menus", "rundialog", *CORE_LAYERS, "program"]
FOLDERS = {
    "foundation": ROOT / "src" / "source",
    "menus": ROOT / "launcher" / "menus",
    "rundialog": ROOT / "launcher" / "rundialog",
    "core": ROOT / "launcher",
}


def layer_of_source(path):
    if path.name == "Main.cpp" and path.parent == FOLDERS["core"]:
        return "program"
    if path.parent == FOLDERS["core"]:
        return CORE_LAYER_OF.get(path.stem)
    for layer, folder in FOLDERS.items():
        if path.parent == folder:
            return layer
    return None


def include_loops(edges):
    """The loops of a graph of names, each as a sorted list (Tarjan)."""
    index, low, stack, on_stack, loops = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for other in edges.get(node, ()):
            if other not in index:
                visit(other)
                low[node] = min(low[node], low[other])
            elif other in on_stack:
                low[node] = min(low[node], index[other])
        if low[node] == index[node]:
            group = []
            while True:
                other = stack.pop()
                on_stack.discard(other)
                group.append(other)
                if other == node:
                    break
            if len(group) > 1:
                loops.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return loops


def sources():
    for layer, folder in FOLDERS.items():
        for source in sorted(folder.glob("*.[ch]*")):
            if source.suffix in (".cpp", ".h"):
                yield source, layer_of_source(source)


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build" / "x64")
    problems = []
    objects = {}
    # Each library's objects, from the folder its sources are in (not from
    # object files an older layout of the build left behind).
    targets = {"nbfoundation": FOLDERS["foundation"], "nbmenus": FOLDERS["menus"],
               "nbrundialog": FOLDERS["rundialog"], "nblauncher": FOLDERS["core"],
               "Nimbar": FOLDERS["core"]}
    for target, folder in targets.items():
        for obj in build.rglob(f"{target}.dir/*.cpp.obj"):
            source = folder / obj.name[: -len(".obj")]
            if not source.exists():
                problems.append(f"{obj}: no source {source.relative_to(ROOT)}")
                continue
            objects[source] = (layer_of_source(source), symbols(obj))
    if not objects:
        problems.append("no object files (build first)")
    definer = {}
    for source, (_, (defined, _)) in objects.items():
        for symbol in defined:
            definer.setdefault(symbol, source)
    calls = 0
    for source, (layer, (_, needed)) in objects.items():
        for symbol in needed:
            other = definer.get(symbol)
            if not other or other == source:
                continue
            calls += 1
            theirs = objects[other][0]
            if layer is None or theirs is None:
                continue  # reported below, with the sources
            if ORDER.index(theirs) > ORDER.index(layer):
                problems.append(f"{source.relative_to(ROOT)} ({layer}) calls {symbol} of "
                                f"{other.relative_to(ROOT)} ({theirs})")
    header_layer = {}
    for source, layer in sources():
        if source.suffix == ".h":
            header_layer[source.name] = layer
    include = re.compile(r'#include "([^"]+\.h)"')
    includes = 0
    core_edges = {}
    for source, layer in sources():
        if layer is None:
            problems.append(f"{source.relative_to(ROOT)}: not in any layer")
            continue
        for name in include.findall(source.read_text(encoding="utf-8")):
            if layer.startswith("core:") and header_layer.get(name, "").startswith("core:"):
                if name[:-2] != source.stem:
                    core_edges.setdefault(source.stem, set()).add(name[:-2])
            theirs = header_layer.get(name)
            if theirs is None:
                continue
            includes += 1
            if ORDER.index(theirs) > ORDER.index(layer):
                problems.append(f"{source.relative_to(ROOT)} ({layer}) includes {name} ({theirs})")
    for loop in include_loops(core_edges):
        problems.append("a loop of includes between " + ", ".join(loop))
    for problem in problems:
        print(problem)
    print(f"{len(objects)} object files, {calls} calls and {includes} includes between them: "
          f"{'no upward call' if not problems else f'{len(problems)} problem(s)'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
