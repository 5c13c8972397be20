#!/usr/bin/env python3
"""Writes the lists of SDL, OpenAL and GL functions that the engine calls through
its late-bound libraries (engine/input/SdlFunctions.inc, engine/audio/AlFunctions.inc,
engine/render/GlFunctions.inc): every function of the library that engine/ (or a test or benchmark over it) calls,
with its prototype taken from the installed headers. Run it from the source tree
after the engine starts calling another function of these libraries:

    python3 tools/late_libs/make_stubs.py
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]

LIBRARIES = [
    # (output, header code, name pattern)
    ("engine/input/SdlFunctions.inc", "#include <SDL2/SDL.h>\n", r"\bSDL_[A-Za-z0-9_]+"),
    ("engine/audio/AlFunctions.inc", "#include <AL/al.h>\n#include <AL/alc.h>\n",
     r"\balc?[A-Z][A-Za-z0-9]+"),
    ("engine/render/GlFunctions.inc", "#define GL_GLEXT_PROTOTYPES 1\n#include <GL/glcorearb.h>\n",
     r"\bgl[A-Z][A-Za-z0-9]+"),
]


def called_names(pattern):
    names = set()
    for folder in ("engine", "tests", "bench"):
        for path in (ROOT / folder).rglob("*"):
            if path.suffix not in (".cpp", ".h") or not path.is_file():
                continue
            names.update(re.findall(pattern, path.read_text()))
    return names


def prototypes(header):
    text = subprocess.run(["g++", "-E", "-P", "-x", "c++", "-"], input=header, capture_output=True, text=True,
                          check=True).stdout
    text = re.sub(r"__attribute__\s*\(\((?:[^()]|\([^()]*\))*\)\)", " ", text)
    text = re.sub(r"\s+", " ", text)
    found = {}
    for decl in re.split(r"[;{}]", text):
        m = re.match(r"\s*(?:extern\s+(?:\"C\"\s+)?)?(.+?)\b([A-Za-z_][A-Za-z0-9_]*)\s*\((.*)\)\s*$", decl)
        if m:
            found[m.group(2)] = (m.group(1).strip(), m.group(3).strip())
    return found


def arguments(params):
    if params in ("", "void"):
        return ""
    names = []
    for p in params.split(","):
        m = re.search(r"([A-Za-z_][A-Za-z0-9_]*)\s*(\[[^\]]*\])?\s*$", p.strip())
        if not m:
            sys.exit("cannot name the parameter " + p)
        names.append(m.group(1))
    return ", ".join(names)


def main():
    for output, header, pattern in LIBRARIES:
        known = prototypes(header)
        lines = [
            "// Made by tools/late_libs/make_stubs.py from the installed headers: each function",
            "// of the library that the engine calls, as RM_LATE(return type, name, (parameters), (arguments)).",
        ]
        for name in sorted(called_names(pattern)):
            if name not in known:
                continue  # a macro, or a name in a comment
            ret, params = known[name]
            lines.append(f"RM_LATE({ret}, {name}, ({params}), ({arguments(params)}))")
        (ROOT / output).write_text("\n".join(lines) + "\n")
        print(output, len(lines) - 2, "functions")


if __name__ == "__main__":
    main()
