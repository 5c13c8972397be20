# Generates content/levels/level_NN.json from the plans below (course, theme, runners, planks, hazards).
# Run from anywhere: python3 tools/levels/levels.py (rewrites every level and the benchmark's level);
# python3 tools/levels/levels.py --check rewrites nothing and fails when a checked-in file differs.
# The catalogue's play order is content/settings/levels_collection.json (see docs/levels.md).
import os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from course import level  # noqa: E402

# The repository's content folder, found from this script's place in tools/levels.
CONTENT = os.path.join(HERE, "..", "..", "content")

LEVELS = [
    dict(file="level_01.json", theme="meadow", name="Level 1", seed=11, hw=8.0, z0=-3.0, z1=31.0, runners=3, target=7, carry=1,
         npcSpeed=0.45, stairsZ=22.0, stairsSpacing=4.0, planks=24, coinRows=2),
    dict(file="level_02.json", theme="meadow", name="Level 2", seed=22, hw=10.0, z0=-3.0, z1=43.0, runners=4, target=10, carry=4,
         npcSpeed=1.0, stairsZ=31.0, stairsSpacing=3.6, planks=28, rocks=[(-5.0, 16.0, 0.9), (5.0, 10.0, 0.8)],
         spawners=[(0.0, 19.0, 14, 8, 12, 0.6)]),
    dict(file="level_03.json", theme="meadow", name="Level 3", seed=33, hw=12.0, z0=-3.0, z1=57.0, runners=6, target=12, carry=5,
         npcSpeed=1.15, stairsZ=41.0, stairsSpacing=3.6, planks=40,
         ground=[(-12, -4, -3, 57), (4, 12, -3, 57), (-4, 4, -3, 17), (-4, 4, 25, 57)], pool=(-4, 4, 17, 25),
         rocks=[(8.0, 12.0, 0.9), (-7.5, 30.0, 1.0), (0.0, 9.0, 0.8), (1.5, 33.0, 0.7)],
         spawners=[(-8.0, 9.0, 16, 10, 14, 0.5), (8.0, 31.0, 16, 10, 14, 0.5)], coinRows=4),
    # Speed boosts on their own: one lies in sight, spawn points drop the rest.
    dict(file="level_04.json", theme="canyon", name="Level 4", seed=44, hw=10.0, z0=-3.0, z1=45.0, runners=4, target=11, carry=4,
         npcSpeed=0.92, stairsZ=33.0, stairsSpacing=3.6, planks=44, rocks=[(6.0, 20.0, 0.8)],
         spawners=[(-5.0, 18.0, 12, 8, 12, 0.6)], boosts=[(0.0, 6.5)],
         boostSpawns=[(-4.0, 12.0), (5.0, 25.0), (0.0, 18.0)], coinRows=4),
    # Rolling balls on their own.
    dict(file="level_05.json", theme="canyon", name="Level 5", seed=55, hw=10.0, z0=-3.0, z1=45.0, runners=4, target=11, carry=4,
         npcSpeed=0.75, stairsZ=33.0, stairsSpacing=3.6, planks=48, rocks=[(-6.0, 22.0, 0.8)],
         spawners=[(5.0, 17.0, 14, 8, 12, 0.6)], balls=[(-6.0, 14.0), (6.0, 26.0)], coinRows=4),
    # Geysers on their own.
    dict(file="level_06.json", theme="snow", name="Level 6", seed=66, hw=11.0, z0=-3.0, z1=49.0, runners=5, target=11, carry=4,
         npcSpeed=0.78, stairsZ=37.0, stairsSpacing=3.6, planks=58, rocks=[(7.5, 28.0, 0.8)],
         spawners=[(-7.0, 16.0, 14, 8, 12, 0.6)], geysers=[(-7.0, 12.0), (7.0, 24.0)], coinRows=4),
    # Falling platforms on their own: a moat crossed by platforms and stone tiles.
    dict(file="level_07.json", theme="snow", name="Level 7", seed=77, hw=10.0, z0=-3.0, z1=47.0, runners=5, target=11, carry=4,
         npcSpeed=0.75, stairsZ=35.0, stairsSpacing=3.6, planks=60, spawners=[(6.0, 26.0, 14, 8, 12, 0.6)],
         moats=[16.0], platformTiles=[[0, 2, 4]], coinRows=4),
    # Balls, geysers and boosts together.
    dict(file="level_08.json", theme="canyon", name="Level 8", seed=88, hw=12.0, z0=-3.0, z1=55.0, runners=6, target=12, carry=4,
         npcSpeed=0.72, stairsZ=41.0, stairsSpacing=3.6, planks=76, rocks=[(8.0, 30.0, 0.9), (-8.0, 12.0, 0.8)],
         spawners=[(-7.0, 24.0, 16, 10, 14, 0.5), (7.0, 16.0, 16, 10, 14, 0.5)],
         balls=[(0.0, 20.0), (-6.0, 32.0)], geysers=[(4.0, 10.0), (-3.0, 26.0)],
         boostSpawns=[(-5.0, 8.0), (5.0, 28.0), (0.0, 34.0)], coinRows=5),
    # Everything: two moats of platforms, balls, a geyser, boosts.
    dict(file="level_09.json", theme="snow", name="Level 9", seed=99, hw=12.0, z0=-3.0, z1=59.0, runners=6, target=12, carry=4,
         npcSpeed=0.72, stairsZ=45.0, stairsSpacing=3.6, planks=84, rocks=[(-8.0, 33.0, 0.9)],
         spawners=[(7.0, 8.0, 16, 10, 14, 0.5), (-7.0, 28.0, 16, 10, 14, 0.5)],
         moats=[14.0, 38.0], platformTiles=[[1, 3, 5], [0, 2, 4, 6]], balls=[(5.0, 24.0), (-4.0, 30.0)],
         geysers=[(8.0, 22.0)], boostSpawns=[(-6.0, 20.0), (6.0, 32.0)], coinRows=5),
    # Two ponds split the meadow; the staircases stand in two groups with a gap in the middle; one moat.
    dict(file="level_10.json", theme="meadow", name="Level 10", seed=110, hw=12.0, z0=-3.0, z1=59.0, runners=6,
         target=12, carry=4, npcSpeed=0.62, stairsZ=45.0, stairsX=[-10.0, -6.6, -3.2, 3.2, 6.6, 10.0], planks=86,
         pools=[(-9.0, -2.5, 11.0, 18.0), (2.5, 9.0, 22.0, 29.0)], rocks=[(8.0, 12.0, 0.8), (-7.5, 27.0, 0.9)],
         spawners=[(0.0, 9.0, 15, 9, 12, 0.5)], moats=[36.0], platformTiles=[[1, 2, 5]],
         balls=[(-4.0, 24.0), (5.0, 14.0)], coinRows=4),
    # A canyon that narrows: two ridges leave a gate in the middle, balls wait behind it, boosts before it.
    dict(file="level_11.json", theme="canyon", name="Level 11", seed=121, hw=12.0, z0=-3.0, z1=61.0, runners=6,
         target=12, carry=4, npcSpeed=0.6, stairsZ=47.0, stairsSpacing=3.4, stairsShift=-1.5, planks=88,
         hedges=[(-11.6, -3.5, 21.6, 22.6), (3.5, 11.6, 21.6, 22.6)],
         rocks=[(-6.0, 32.0, 1.0), (6.5, 38.0, 0.9), (0.0, 12.0, 0.8)],
         spawners=[(-7.0, 13.0, 15, 9, 12, 0.5), (7.0, 31.0, 15, 9, 12, 0.5)],
         balls=[(-3.0, 27.0), (3.5, 36.0)], boostSpawns=[(-6.0, 6.0), (6.0, 16.0), (0.0, 30.0)],
         coinRows=5),
    # Three moats of thin ice, geysers between them.
    dict(file="level_12.json", theme="snow", name="Level 12", seed=132, hw=10.5, z0=-3.0, z1=63.0, runners=6,
         target=12, carry=4, npcSpeed=0.75, stairsZ=49.0, stairsSpacing=3.3, planks=90,
         spawners=[(-6.0, 19.0, 15, 9, 12, 0.5), (6.0, 31.0, 15, 9, 12, 0.5)],
         moats=[13.0, 25.0, 38.0], platformTiles=[[0, 2, 4], [1, 3, 5], [0, 2, 3, 5]],
         geysers=[(3.0, 19.0), (-7.5, 31.0)], coinRows=5),
    # Three lanes between hedges, a geyser in each outer lane, balls in the middle one.
    dict(file="level_13.json", theme="meadow", name="Level 13", seed=143, hw=12.5, z0=-3.0, z1=61.0, runners=6,
         target=13, carry=4, npcSpeed=0.6, stairsZ=47.0, stairsSpacing=3.6, planks=96,
         hedges=[(-4.6, -4.0, 8.0, 34.0), (4.0, 4.6, 8.0, 34.0)],
         spawners=[(-8.5, 38.0, 15, 9, 12, 0.5), (8.5, 38.0, 15, 9, 12, 0.5)],
         geysers=[(-8.0, 16.0), (8.5, 26.0)], balls=[(0.0, 18.0), (0.0, 30.0)],
         boostSpawns=[(0.0, 5.0), (-8.0, 30.0)], rocks=[(-8.5, 8.0, 0.8), (8.5, 12.0, 0.8)], coinRows=5),
    # Boulder run: four balls on an open red plain, geysers, boosts and a moat before the stairs.
    dict(file="level_14.json", theme="canyon", name="Level 14", seed=154, hw=13.0, z0=-3.0, z1=61.0, runners=6,
         target=13, carry=4, npcSpeed=0.6, stairsZ=47.0, stairsSpacing=3.8, planks=100,
         rocks=[(-9.0, 10.0, 1.0), (9.5, 22.0, 1.1), (-2.0, 30.0, 0.8)],
         spawners=[(8.0, 10.0, 15, 9, 12, 0.5), (-8.0, 28.0, 15, 9, 12, 0.5)],
         balls=[(-6.0, 14.0), (5.0, 18.0), (-4.0, 26.0), (6.0, 32.0)], geysers=[(0.0, 20.0), (-8.0, 20.0)],
         moats=[38.0], platformTiles=[[1, 3, 5, 6]], boostSpawns=[(0.0, 6.0), (7.0, 27.0)], coinRows=5),
    # The summit: everything at once on the longest course, behind a snow bank with two gaps.
    dict(file="level_15.json", theme="snow", name="Level 15", seed=165, hw=12.5, z0=-3.0, z1=69.0, runners=6,
         target=14, carry=4, npcSpeed=0.6, stairsZ=53.0, stairsSpacing=3.6, planks=112,
         hedges=[(-12.1, -6.0, 20.6, 21.4), (-2.0, 2.0, 20.6, 21.4), (6.0, 12.1, 20.6, 21.4)],
         rocks=[(-8.0, 34.0, 0.9), (8.0, 8.0, 0.8)],
         spawners=[(7.5, 14.0, 15, 9, 12, 0.5), (-7.5, 30.0, 15, 9, 12, 0.5)],
         moats=[26.0, 44.0], platformTiles=[[1, 3, 5], [0, 2, 4, 6]],
         balls=[(4.0, 16.0), (-5.0, 36.0), (5.0, 38.0)], geysers=[(-9.0, 12.0), (9.0, 33.0)],
         boostSpawns=[(-7.0, 6.0), (0.0, 18.0), (6.0, 32.0)], coinRows=6),
]

# Not shipped: the scaling benchmark's crowded course (bench/levels/), 12 runners and 200 planks.
BENCH_LEVELS = [
    dict(file="level_scale.json", theme="meadow", name="Level Scale", seed=44, hw=20.0, z0=-3.0, z1=76.0, runners=12, target=12,
         carry=5, npcSpeed=1.15, stairsZ=60.0, stairsSpacing=3.3, planks=200,
         rocks=[(10.0, 20.0, 0.9), (-12.0, 35.0, 1.0), (0.0, 45.0, 0.8)]),
]

def main(argv):
    check = "--check" in argv[1:]
    if any(a != "--check" for a in argv[1:]):
        print("usage: levels.py [--check]", file=sys.stderr)
        return 2
    bench = os.path.join(HERE, "..", "..", "bench", "levels")
    outputs = [(os.path.join(CONTENT, "levels", p["file"]), p) for p in LEVELS]
    outputs += [(os.path.join(bench, p["file"]), p) for p in BENCH_LEVELS]
    stale = []
    for path, plan in outputs:
        text = level(plan)
        if check:
            try:
                with open(path) as f:
                    same = f.read() == text
            except FileNotFoundError:
                same = False
            if not same: stale.append(os.path.relpath(path, os.path.join(HERE, "..", "..")))
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
    for path in stale:
        print("levels.py: %s differs from what the generator makes; run python3 tools/levels/levels.py" % path,
              file=sys.stderr)
    return 1 if stale else 0

if __name__ == "__main__":
    sys.exit(main(sys.argv))
