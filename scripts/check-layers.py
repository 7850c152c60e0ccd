#!/usr/bin/env python3
"""Checks that the source folders read top-down: a file includes only its own layer and the layers
below it, and portable code never includes the Windows shell.

Layers, bottom first:
  util     text, numbers, dates, paths, trace stream, agent log, switches, process facts, pumps,
           INI and registry, system queries, the file toolbox
  ui       message box, progress display, language names
  net      HTTP client, error-page check
  payload  container format, own-file reader, extraction, setup launch, web and spanned setup
  agent    the update agent
  core     entry, run modes, main window and its timer
Portable files (src/<layer>/*.cpp|h, tools/tarvo-pack) include neither <windows.h> nor a win/
header. Exit status 1 with one line per offending include.
"""
import pathlib
import re
import sys

LAYERS = ["util", "ui", "net", "payload", "agent", "core"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def layer_of(relative):
    parts = relative.parts
    return parts[1] if len(parts) > 2 and parts[0] == "src" and parts[1] in LAYERS else None


def is_portable(relative):
    parts = relative.parts
    if parts[0] == "src":
        return len(parts) == 3  # src/<layer>/<file>: not in win/ or native/
    return parts[:2] == ("tools", "tarvo-pack")


def problems(root):
    for path in sorted(root.glob("src/**/*")) + sorted(root.glob("tools/tarvo-pack/*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        relative = path.relative_to(root)
        own = layer_of(relative)
        portable = is_portable(relative)
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            where = f"{relative}:{number}: {line.strip()}"
            if portable and (name.lower() == "windows.h" or "/win/" in name):
                yield f"{where}: portable code includes the Windows shell"
            target = name.split("/")[0] if kind == '"' else None
            if own and target in LAYERS and LAYERS.index(target) > LAYERS.index(own):
                yield f"{where}: {own} may not include {target}, a layer above it"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = list(problems(root))
    for line in found:
        print(line)
    print(f"check-layers: {len(found)} include(s) against the layer order "
          f"({' < '.join(LAYERS)})")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
