#!/usr/bin/env python3
"""Checks the competitor palette for colour-blind players.

Reads the progress-bar colours of content/settings/color.json (the same colours
paint the bodies, rings and planks), simulates protanopia and deuteranopia with
the full-severity matrices of Machado, Oliveira and Fernandes (2009) applied in
linear sRGB, and prints the smallest CIEDE2000 difference between any two
competitors that can race together (the first N colours for N runners).

    python3 tools/palette/colorblind.py            # check the shipped palette
    python3 tools/palette/colorblind.py --min 12   # exit 1 when a pair is closer

Standard library only.
"""
import argparse
import itertools
import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

# Full-severity (1.0) simulation matrices, linear RGB in and out.
SIMULATIONS = {
    "normal": ((1, 0, 0), (0, 1, 0), (0, 0, 1)),
    "protanopia": ((0.152286, 1.052583, -0.204868),
                   (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968),
                     (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
}


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def simulate(rgb, matrix):
    lin = [to_linear(min(max(c, 0.0), 1.0)) for c in rgb]
    return [min(max(sum(m * v for m, v in zip(row, lin)), 0.0), 1.0) for row in matrix]


def lab(linear_rgb):
    r, g, b = linear_rgb
    x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b
    z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b
    white = (0.95047, 1.0, 1.08883)

    def f(t):
        return t ** (1 / 3) if t > (6 / 29) ** 3 else t / (3 * (6 / 29) ** 2) + 4 / 29

    fx, fy, fz = (f(v / w) for v, w in zip((x, y, z), white))
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def ciede2000(lab1, lab2):
    l1, a1, b1 = lab1
    l2, a2, b2 = lab2
    c1, c2 = math.hypot(a1, b1), math.hypot(a2, b2)
    cbar7 = ((c1 + c2) / 2) ** 7
    g = 0.5 * (1 - math.sqrt(cbar7 / (cbar7 + 25 ** 7)))
    a1p, a2p = a1 * (1 + g), a2 * (1 + g)
    c1p, c2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360
    h2p = math.degrees(math.atan2(b2, a2p)) % 360
    dl, dc = l2 - l1, c2p - c1p
    if c1p * c2p == 0:
        dh = 0.0
    else:
        dh = h2p - h1p
        if dh > 180:
            dh -= 360
        elif dh < -180:
            dh += 360
    dH = 2 * math.sqrt(c1p * c2p) * math.sin(math.radians(dh / 2))
    lbar, cbar = (l1 + l2) / 2, (c1p + c2p) / 2
    if c1p * c2p == 0:
        hbar = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        hbar = (h1p + h2p) / 2
    else:
        hbar = (h1p + h2p + 360) / 2 if h1p + h2p < 360 else (h1p + h2p - 360) / 2
    t = (1 - 0.17 * math.cos(math.radians(hbar - 30)) + 0.24 * math.cos(math.radians(2 * hbar))
         + 0.32 * math.cos(math.radians(3 * hbar + 6)) - 0.20 * math.cos(math.radians(4 * hbar - 63)))
    sl = 1 + 0.015 * (lbar - 50) ** 2 / math.sqrt(20 + (lbar - 50) ** 2)
    sc = 1 + 0.045 * cbar
    sh = 1 + 0.015 * cbar * t
    dtheta = 30 * math.exp(-(((hbar - 275) / 25) ** 2))
    rc = 2 * math.sqrt(cbar ** 7 / (cbar ** 7 + 25 ** 7))
    rt = -math.sin(math.radians(2 * dtheta)) * rc
    return math.sqrt((dl / sl) ** 2 + (dc / sc) ** 2 + (dH / sh) ** 2 + rt * (dc / sc) * (dH / sh))


def closest_pair(colors, matrix):
    labs = [lab(simulate(c, matrix)) for c in colors]
    return min((ciede2000(labs[i], labs[j]), i, j) for i, j in itertools.combinations(range(len(colors)), 2))


def load_palette(path):
    with open(path) as f:
        return [c[:3] for c in json.load(f)["ProgressBars"]]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--colors", default=os.path.join(ROOT, "content", "settings", "color.json"))
    parser.add_argument("--runners", type=int, nargs="*", default=[4, 6, 8],
                        help="race sizes to check (the first N colours race together)")
    parser.add_argument("--min", type=float, default=0.0, help="fail when any checked pair is closer than this")
    args = parser.parse_args()

    palette = load_palette(args.colors)
    worst = math.inf
    print(f"{'runners':>7}  " + "  ".join(f"{name:>22}" for name in SIMULATIONS))
    for n in args.runners:
        if n < 2 or n > len(palette):
            sys.exit(f"colorblind.py: {n} runners but the palette has {len(palette)} colours")
        cells = []
        for matrix in SIMULATIONS.values():
            delta, i, j = closest_pair(palette[:n], matrix)
            worst = min(worst, delta)
            cells.append(f"{delta:6.1f} ({i} vs {j})")
        print(f"{n:>7}  " + "  ".join(f"{c:>22}" for c in cells))
    print(f"smallest CIEDE2000 difference: {worst:.1f}")
    if worst < args.min:
        print(f"colorblind.py: a pair is closer than {args.min}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
