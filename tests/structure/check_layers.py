#!/usr/bin/env python3
"""Checks the rules of the code's shape.

1. Includes run downwards only: app -> feature ui/ -> feature logic -> core -> platform.
   Logic folders (platform, core, each feature's own folder) include neither widgets,
   ui/ folders, app/ nor another feature, and no header of Qt's desktop modules. The one
   feature that builds on another is the classroom, on the results: classroom/ may
   include results/ (its ui/ folder results/ui/ too), never the other way round.
2. No source file under src/ is longer than 400 lines.
3. The tools for schools need neither Qt Widgets nor Qt Multimedia (their ELF NEEDED
   entries), so they run on a machine without a desktop.

Usage: check_layers.py SRC_FOLDER PROGRAM_FOLDER
"""
import pathlib
import re
import subprocess
import sys

FEATURES = {"exam", "practice", "exercises", "narration", "results", "classroom"}
# feature -> the features it builds on
BUILDS_ON = {"classroom": {"results"}}
# feature -> the features it may never reach, not even from its screens
NEVER = {"results": {"classroom"}}
MAX_LINES = 400
DESKTOP_QT = re.compile(r"#\s*include\s*<(Qt(Widgets|Multimedia|MultimediaWidgets|PrintSupport|Svg|SvgWidgets|Charts)/|"
                        r"Q(Widget|Dialog|Label|MessageBox|Application|PushButton|AbstractButton|GroupBox|CheckBox|LineEdit|"
                        r"MediaPlayer|AudioOutput|Printer|PrintDialog|SvgRenderer|FileDialog|InputDialog)>)")
INCLUDE = re.compile(r'#\s*include\s*"([^"]+)"')


def layer(relative: pathlib.PurePosixPath):
    """The layer of a file under src/: (kind, feature)."""
    parts = relative.parts
    top = parts[0]
    if top == "platform":
        return ("desktop", None) if len(parts) > 2 and parts[1] == "desktop" else ("platform", None)
    if top in ("core", "widgets", "app"):
        return (top, None)
    if top in FEATURES:
        return ("feature-ui", top) if len(parts) > 2 and parts[1] == "ui" else ("feature", top)
    return ("unknown", None)


def builds_on(feature, other):
    return other == feature or other in BUILDS_ON.get(feature, ())


def allowed(source, target):
    kind, feature = source
    tkind, tfeature = target
    if kind == "platform":
        return tkind == "platform"
    if kind == "desktop":
        return tkind in ("platform", "desktop")
    if kind == "core":
        return tkind in ("platform", "core")
    if kind == "feature":
        return tkind in ("platform", "core") or (tkind == "feature" and builds_on(feature, tfeature))
    if kind == "widgets":
        return tkind in ("platform", "core", "widgets")
    if kind == "feature-ui":
        if tkind in ("platform", "desktop", "core", "widgets"):
            return True
        if tkind == "feature":
            return tfeature not in NEVER.get(feature, ())
        return tkind == "feature-ui" and builds_on(feature, tfeature)
    return kind == "app"


def check_includes(src: pathlib.Path):
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = pathlib.PurePosixPath(path.relative_to(src).as_posix())
        source = layer(relative)
        text = path.read_text(encoding="utf-8")
        lines = text.count("\n")
        if lines > MAX_LINES:
            problems.append(f"{relative}: {lines} lines, more than {MAX_LINES}")
        for number, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.search(line)
            if m and (src / m.group(1)).exists():
                target = layer(pathlib.PurePosixPath(m.group(1)))
                if not allowed(source, target):
                    problems.append(f"{relative}:{number}: {source[0]} includes {m.group(1)} ({target[0]})")
            if source[0] in ("platform", "core", "feature") and DESKTOP_QT.search(line):
                problems.append(f"{relative}:{number}: logic includes a desktop Qt header: {line.strip()}")
    return problems


def check_tools(program: pathlib.Path):
    problems = []
    tools = sorted(p for p in program.glob("tavri-*") if p.is_file())
    if not tools:
        problems.append(f"no tools found in {program}")
    for tool in tools:
        out = subprocess.run(["readelf", "-d", str(tool)], capture_output=True, text=True, check=True).stdout
        needed = re.findall(r"\(NEEDED\).*\[(.+)\]", out)
        for library in needed:
            if "Qt6Widgets" in library or "Qt6Multimedia" in library:
                problems.append(f"{tool.name} needs {library}")
    return problems


def main():
    src = pathlib.Path(sys.argv[1])
    program = pathlib.Path(sys.argv[2])
    problems = check_includes(src) + check_tools(program)
    for p in problems:
        print(p)
    print(f"{len(problems)} problems" if problems else "layers and tools: as they should be")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
