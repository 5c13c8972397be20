# Generates content/levels/level_0N.json: course, decoration, runners, planks, spawners, staircases, finish.
# Run from anywhere: python3 tools/levels/levels.py (rewrites the three levels and the benchmark's level).
import json, math, os, random

# The repository's content folder, found from this script's place in tools/levels.
CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")

STEP_RISE, STEP_RUN, ANCHOR_Z, ANCHOR_Y = 0.28, 0.36, 1.2, 0.1
SAND, CURB, GRASS = [0.99, 0.88, 0.66], [0.98, 0.98, 1.0], [0.56, 0.83, 0.55]

def r3(v): return [round(x, 3) for x in v]

def dump(obj, indent=0):
    pad = "  " * indent
    children = obj.get("children")
    head = {k: v for k, v in obj.items() if k != "children"}
    text = json.dumps(head)
    if not children:
        return pad + text
    inner = ",\n".join(dump(c, indent + 2) for c in children)
    return pad + text[:-1] + ', "children": [\n' + inner + "\n" + pad + "]}"

def box(name, center, size, color, layer=None, collider=False, smooth=None, shadows=True):
    o = {"name": name}
    if layer is not None: o["layer"] = layer
    o["position"] = r3(center); o["scale"] = r3(size)
    mr = {"type": "MeshRenderer", "Mesh": "Box", "Color": color}
    if smooth is not None: mr["Smoothness"] = smooth
    if not shadows: mr["CastShadows"] = False
    comps = [mr]
    if collider: comps.append({"type": "BoxCollider"})
    o["components"] = comps
    return o

def ground(rects):
    # Walkable: layer 0 boxes whose tops are at y = 0.
    out = []
    for i, (x0, x1, z0, z1) in enumerate(rects):
        out.append(box("Ground %d" % (i + 1), [(x0 + x1) / 2, -0.5, (z0 + z1) / 2], [x1 - x0, 1, z1 - z0], SAND,
                       collider=True, smooth=0.1))
    return out

def wall(name, x0, x1, z0, z1):
    # A low white curb; its collider reaches 2.5 m up so thrown planks and runners stay in.
    return {"name": name, "layer": "Wall", "position": r3([(x0 + x1) / 2, 0.25, (z0 + z1) / 2]),
            "scale": r3([x1 - x0, 0.5, z1 - z0]),
            "components": [{"type": "MeshRenderer", "Mesh": "Box", "Color": CURB},
                           {"type": "BoxCollider", "Size": [1, 5, 1], "Center": [0, 2, 0]}]}

def rock(name, x, z, r, rng):
    kids = []
    for k in range(2):
        a = rng.uniform(0, 2 * math.pi)
        s = r * rng.uniform(0.45, 0.6)
        kids.append({"name": "Pebble %d" % (k + 1), "position": r3([math.cos(a) * 0.55, -0.25, math.sin(a) * 0.55]),
                     "scale": r3([s / r, s / r * 0.8, s / r]),
                     "components": [{"type": "MeshRenderer", "Mesh": "Sphere", "Color": [0.62, 0.64, 0.7]}]})
    return {"name": name, "layer": "Wall", "position": r3([x, r * 0.45, z]), "rotation": [0, rng.randint(0, 359), 0],
            "scale": r3([2 * r, 1.3 * r, 2 * r]),
            "components": [{"type": "MeshRenderer", "Mesh": "Sphere", "Color": [0.7, 0.72, 0.78], "Smoothness": 0.3},
                           {"type": "BoxCollider", "Size": [0.8, 1.2, 0.8]}],
            "children": kids}

def decoration(hw, z0, z1, rng, holes=()):
    out = []
    b = 9.0
    # Grass around the course (tops just under the sand), water beyond.
    out.append({"name": "Water", "position": [0, -0.3, (z0 + z1) / 2], "scale": 30,
                "components": [{"type": "MeshRenderer", "Mesh": "Plane", "Color": [0.33, 0.68, 0.95],
                                "Smoothness": 0.85, "CastShadows": False}]})
    grass = [(-hw - b, -hw, z0 - b, z1 + b), (hw, hw + b, z0 - b, z1 + b), (-hw, hw, z0 - b, z0), (-hw, hw, z1, z1 + b)]
    for i, (x0, x1, a0, a1) in enumerate(grass):
        out.append(box("Grass %d" % (i + 1), [(x0 + x1) / 2, -0.54, (a0 + a1) / 2], [x1 - x0, 1, a1 - a0], GRASS))
    trees = []
    z = z0 - 4
    while z < z1 + 4:
        for side in (-1, 1):
            x = side * (hw + rng.uniform(2.0, 7.0))
            trees.append({"prefab": "prefabs/tree.json", "position": r3([x, 0, z + rng.uniform(-1.5, 1.5)]),
                          "rotation": [0, rng.randint(0, 359), 0], "scale": round(rng.uniform(1.2, 1.75), 2)})
        z += rng.uniform(4.0, 6.0)
    for x in range(int(-hw), int(hw) + 1, 5):
        trees.append({"prefab": "prefabs/tree.json", "position": r3([x + rng.uniform(-1, 1), 0, z0 - rng.uniform(3, 7)]),
                      "rotation": [0, rng.randint(0, 359), 0], "scale": round(rng.uniform(1.2, 1.75), 2)})
    out.append({"name": "Trees", "children": trees})
    bushes = []
    for k in range(14):
        side = -1 if k % 2 == 0 else 1
        s = rng.uniform(0.7, 1.3)
        bushes.append({"name": "Bush %d" % (k + 1),
                       "position": r3([side * (hw + rng.uniform(0.9, 2.0)), s * 0.3, rng.uniform(z0, z1)]),
                       "scale": r3([s * 1.3, s * 0.9, s * 1.3]),
                       "components": [{"type": "MeshRenderer", "Mesh": "Sphere",
                                       "Color": rng.choice([[0.34, 0.7, 0.36], [0.42, 0.78, 0.4], [0.3, 0.62, 0.4]])}]})
    out.append({"name": "Bushes", "children": bushes})
    return out

def plank(pid, name, x, z, yaw):
    o = {"prefab": "prefabs/plank_free.json", "name": name, "position": r3([x, 0.1, z]), "rotation": [0, yaw, 0]}
    if pid: o["id"] = pid
    return o

def staircase(name, x, z):
    return {"prefab": "prefabs/staircase.json", "name": name, "position": r3([x, 0, z])}

def level(plan):
    rng = random.Random(plan["seed"])
    hw, z0, z1, T, zs = plan["hw"], plan["z0"], plan["z1"], plan["target"], plan["stairsZ"]
    objs = []
    objs += ground(plan.get("ground", [(-hw, hw, z0, z1)]))
    walls = [wall("Wall L", -hw, -hw + 0.4, z0, z1), wall("Wall R", hw - 0.4, hw, z0, z1),
             wall("Wall Back", -hw, hw, z0, z0 + 0.4), wall("Wall Front", -hw, hw, z1 - 0.4, z1)]
    if "pool" in plan:
        px0, px1, pz0, pz1 = plan["pool"]
        walls += [wall("Pool Curb L", px0 - 0.4, px0, pz0 - 0.4, pz1 + 0.4),
                  wall("Pool Curb R", px1, px1 + 0.4, pz0 - 0.4, pz1 + 0.4),
                  wall("Pool Curb Near", px0, px1, pz0 - 0.4, pz0), wall("Pool Curb Far", px0, px1, pz1, pz1 + 0.4)]
    objs.append({"name": "Walls", "children": walls})
    obstacles = [rock("Rock %d" % (i + 1), x, z, r, rng) for i, (x, z, r) in enumerate(plan.get("rocks", []))]
    if obstacles: objs.append({"name": "Rocks", "children": obstacles})
    if "pool" in plan:
        px0, px1, pz0, pz1 = plan["pool"]
        pads = []
        for k in range(5):
            s = rng.uniform(0.6, 1.1)
            pads.append({"name": "Lily %d" % (k + 1),
                         "position": r3([rng.uniform(px0 + 1, px1 - 1), -0.27, rng.uniform(pz0 + 1, pz1 - 1)]),
                         "scale": r3([s, 0.02, s]),
                         "components": [{"type": "MeshRenderer", "Mesh": "Cylinder", "Color": [0.36, 0.75, 0.38]}]})
        objs.append({"name": "Pool", "children": pads})
    objs += decoration(hw, z0, z1, rng)

    objs.append({"prefab": "prefabs/level_config.json", "name": "LevelConfig",
                 "overrides": {":LevelConfigTemplate": {"PlanksForWin": T, "EnemyMaxPlanksInHand": plan["carry"],
                                                         "NpcSpeedMult": plan["npcSpeed"]}}})

    n = plan["runners"]
    start_z = z0 + 3.0
    runners = []
    for i in range(n):
        x = (i - (n - 1) / 2) * 2.2
        runners.append({"prefab": "prefabs/character.json", "name": "Runner %d" % (i + 1),
                        "position": r3([x, 0.02, start_z])})
    objs.append({"name": "Characters", "children": runners})

    # Keep planks off walls, rocks, the pool, the spawners, the start line and the drop-off zones.
    blocked = [(x, z, r + 1.3) for (x, z, r) in plan.get("rocks", [])]
    blocked += [(sx, sz, 2.2) for (sx, sz, *_rest) in plan.get("spawners", [])]
    def free_spot(placed):
        for _ in range(2000):
            x = rng.uniform(-hw + 1.3, hw - 1.3)
            z = rng.uniform(start_z + 2.5, zs - 2.8)
            if any(math.hypot(x - bx, z - bz) < br for bx, bz, br in blocked): continue
            if "pool" in plan:
                px0, px1, pz0, pz1 = plan["pool"]
                if px0 - 1.3 < x < px1 + 1.3 and pz0 - 1.3 < z < pz1 + 1.3: continue
            if any(math.hypot(x - a, z - b) < 1.4 for a, b in placed): continue
            return x, z
        raise RuntimeError("no room for a plank")
    placed = []
    planks = []
    for k in range(plan["planks"]):
        x, z = free_spot(placed)
        placed.append((x, z))
        planks.append(plank(None, "Plank %d" % (k + 1), x, z, rng.randint(0, 179)))
    objs.append({"name": "Planks", "children": planks})

    spawners = []
    for s, (sx, sz, stock, trig, mx, lat) in enumerate(plan.get("spawners", [])):
        kids, ids = [], []
        cols = 3
        for j in range(stock):
            cx = (j % cols - 1) * 1.3
            cz = (j // cols - (stock - 1) // cols / 2) * 0.9
            pid = "spawn%d_%d" % (s + 1, j + 1)
            ids.append("#" + pid)
            kids.append(plank(pid, "Stock %d" % (j + 1), cx, cz, 0))
        spawners.append({"prefab": "prefabs/plank_spawner.json", "name": "Spawner %d" % (s + 1),
                         "position": r3([sx, 0, sz]),
                         "overrides": {":PlankSpawnerTemplate": {"PlanksGO": ids, "PlanksNumberTrigger": trig,
                                                                  "MaxSpawnNumber": mx, "TimerLatency": lat,
                                                                  "RandomZone": [2.0, 2.0]}},
                         "children": kids})
    if spawners: objs.append({"name": "Spawners", "children": spawners})

    m = plan["runners"]
    spacing = plan["stairsSpacing"]
    stairs = [staircase("Stairs %d" % (i + 1), (i - (m - 1) / 2) * spacing, zs) for i in range(m)]
    objs.append({"name": "Staircases", "children": stairs})

    top_z = zs + ANCHOR_Z + (T - 1) * STEP_RUN
    top_y = ANCHOR_Y + (T - 1) * STEP_RISE + 0.08
    front = top_z + 0.26
    back = z1 - 0.4
    block = {"name": "Finish Block", "layer": "Wall", "position": r3([0, top_y / 2, (front + back) / 2]),
             "scale": r3([2 * hw - 0.8, top_y, back - front]),
             "components": [{"type": "MeshRenderer", "Mesh": "Box", "Color": [0.6, 0.8, 1.0], "Smoothness": 0.2},
                            {"type": "BoxCollider"}],
             "children": []}
    stripe = box("Finish Stripe", [0, top_y - 0.12, front - 0.01], [2 * hw - 0.8, 0.18, 0.04], [1.0, 0.55, 0.2])
    objs.append({"name": "Finish Area", "children": [block, stripe,
                  {"prefab": "prefabs/finish.json", "name": "Finish",
                   "position": r3([0, top_y, (front + back) / 2])}]})
    root = {"name": plan["name"], "children": objs}
    return dump(root) + "\n"

LEVELS = [
    dict(file="level_01.json", name="Level 1", seed=11, hw=8.0, z0=-3.0, z1=31.0, runners=3, target=7, carry=1,
         npcSpeed=0.45, stairsZ=22.0, stairsSpacing=4.0, planks=24),
    dict(file="level_02.json", name="Level 2", seed=22, hw=10.0, z0=-3.0, z1=43.0, runners=4, target=10, carry=4,
         npcSpeed=1.0, stairsZ=31.0, stairsSpacing=3.6, planks=28, rocks=[(-5.0, 16.0, 0.9), (5.0, 10.0, 0.8)],
         spawners=[(0.0, 19.0, 14, 8, 12, 0.6)]),
    dict(file="level_03.json", name="Level 3", seed=33, hw=12.0, z0=-3.0, z1=57.0, runners=6, target=12, carry=5,
         npcSpeed=1.15, stairsZ=41.0, stairsSpacing=3.6, planks=40,
         ground=[(-12, -4, -3, 57), (4, 12, -3, 57), (-4, 4, -3, 17), (-4, 4, 25, 57)], pool=(-4, 4, 17, 25),
         rocks=[(8.0, 12.0, 0.9), (-7.5, 30.0, 1.0), (0.0, 9.0, 0.8), (1.5, 33.0, 0.7)],
         spawners=[(-8.0, 9.0, 16, 10, 14, 0.5), (8.0, 31.0, 16, 10, 14, 0.5)]),
]

# Not shipped: the scaling benchmark's crowded course (bench/levels/), 12 runners and 200 planks.
BENCH_LEVELS = [
    dict(file="level_scale.json", name="Level Scale", seed=44, hw=20.0, z0=-3.0, z1=76.0, runners=12, target=12,
         carry=5, npcSpeed=1.15, stairsZ=60.0, stairsSpacing=3.3, planks=200,
         rocks=[(10.0, 20.0, 0.9), (-12.0, 35.0, 1.0), (0.0, 45.0, 0.8)]),
]

for plan in LEVELS:
    with open(os.path.join(CONTENT, "levels", "") + plan["file"], "w") as f:
        f.write(level(plan))
BENCH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench", "levels")
os.makedirs(BENCH, exist_ok=True)
for plan in BENCH_LEVELS:
    with open(os.path.join(BENCH, plan["file"]), "w") as f:
        f.write(level(plan))
