#!/usr/bin/env python3
"""Writes the competitor palette: content/settings/color.json and the body, ring
and plank materials of each colour under content/settings/materials/.

The colours were picked to stay apart for colour-blind players: check them with
tools/palette/colorblind.py after any change. Colours are handed out in order,
so the first four make the common four-runner race and the first six the
largest shipped race. Standard library only.

    python3 tools/palette/palette.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "settings")

PALETTE = [
    ("orange", (0.90, 0.39, 0.05)),
    ("blue", (0.20, 0.52, 1.00)),
    ("yellow", (1.00, 0.92, 0.20)),
    ("crimson", (0.65, 0.09, 0.03)),
    ("sky", (0.50, 0.90, 1.00)),
    ("green", (0.33, 0.65, 0.52)),
    ("navy", (0.04, 0.04, 0.80)),
    ("mint", (0.50, 1.00, 0.85)),
]


def rounded(values):
    return [round(v, 3) for v in values]


def write(path, obj):
    with open(os.path.join(ROOT, path), "w") as f:
        f.write(json.dumps(obj) + "\n")


def main():
    planks, bodies, rings, bars = [], [], [], []
    for name, color in PALETTE:
        # Laid planks are a touch lighter than their owner, so steps read as wood.
        lighter = tuple(c + (1 - c) * 0.2 for c in color)
        write(f"materials/plank_{name}.json", {"type": "Material", "Color": rounded(lighter), "Smoothness": 0.2})
        write(f"materials/body_{name}.json", {"type": "Material", "Color": rounded(color), "Smoothness": 0.35})
        write(f"materials/ring_{name}.json", {"type": "Material", "Color": rounded(color) + [0.45], "Smoothness": 0.0})
        planks.append(f"settings/materials/plank_{name}.json")
        bodies.append(f"settings/materials/body_{name}.json")
        rings.append(f"settings/materials/ring_{name}.json")
        bars.append(rounded(color) + [1.0])
    with open(os.path.join(ROOT, "color.json"), "w") as f:
        f.write('{"type": "ColorConfig",\n "DefaultPlank": "settings/materials/plank_default.json",\n')
        f.write(' "Planks": ' + json.dumps(planks) + ',\n')
        f.write(' "Players": ' + json.dumps(bodies) + ',\n')
        f.write(' "PlayersAoe": ' + json.dumps(rings) + ',\n')
        f.write(' "ProgressBars": ' + json.dumps(bars) + '}\n')


if __name__ == "__main__":
    main()
