# Generates content/levels/level_0N.json: course, decoration, runners, planks, spawners, staircases, finish.
# Run from anywhere: python3 tools/levels/levels.py (rewrites every level and the benchmark's level).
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

def carve(rects, hole):
    # The rectangles minus one hole (x0, x1, z0, z1): up to four pieces each.
    hx0, hx1, hz0, hz1 = hole
    out = []
    for (x0, x1, z0, z1) in rects:
        if hx1 <= x0 or hx0 >= x1 or hz1 <= z0 or hz0 >= z1:
            out.append((x0, x1, z0, z1)); continue
        if z0 < hz0: out.append((x0, x1, z0, hz0))
        if hz1 < z1: out.append((x0, x1, hz1, z1))
        a, b = max(z0, hz0), min(z1, hz1)
        if x0 < hx0: out.append((x0, hx0, a, b))
        if hx1 < x1: out.append((hx1, x1, a, b))
    return out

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


STONE, WATER_DEEP = [0.66, 0.68, 0.74], [0.2, 0.5, 0.8]

def moat_tiles(hw):
    # Tiles of 3 m across a moat, leaving at least half a metre of bank inside each wall.
    return int((2 * hw - 1.8) // 3.0)

def hazards(plan, hw):
    # Balls, geysers, moats crossed by falling platforms and stone tiles, boost spawn points.
    out = []
    balls = [{"prefab": "prefabs/ball.json", "name": "Ball %d" % (i + 1), "position": r3([x, 0.76, z]),
              "rotation": [0, 180, 0]} for i, (x, z) in enumerate(plan.get("balls", []))]
    if balls: out.append({"name": "Balls", "children": balls})
    geysers = [{"prefab": "prefabs/geyser.json", "name": "Geyser %d" % (i + 1), "position": r3([x, 0, z])}
               for i, (x, z) in enumerate(plan.get("geysers", []))]
    if geysers: out.append({"name": "Geysers", "children": geysers})
    for m, mz in enumerate(plan.get("moats", [])):
        kids, spots = [], []
        # Tiles of 3 m across the moat: falling platforms where the plan says, stone elsewhere.
        n = moat_tiles(hw)
        left = -1.5 * n + 1.5
        for k in range(n):
            x = left + 3.0 * k
            if k in plan["platformTiles"][m]:
                kids.append({"prefab": "prefabs/platform.json", "name": "Platform %d" % (k + 1), "position": r3([x, 0, mz])})
            else:
                # A little wider and deeper than its slot, so no seam is left for a ground ray to slip through.
                stone = box("Stone %d" % (k + 1), [x, -0.5, mz], [2.98, 1, 3], STONE, collider=True, smooth=0.2)
                stone["components"][1]["Size"] = [1.04, 1, 1.04]
                kids.append(stone)
                sid = "moat%d_spot%d" % (m + 1, k + 1)
                spots.append("#" + sid)
                kids.append({"id": sid, "name": "Landing %d" % (k + 1), "position": r3([x, 0.05, mz])})
        # The moat itself: banks, dark water far below the deck, and the catcher under it.
        width = 3.0 * n
        kids.append(box("Bank Near", [0, -1.6, mz - 1.45], [width, 3.2, 0.1], [0.5, 0.42, 0.34], shadows=False))
        kids.append(box("Bank Far", [0, -1.6, mz + 1.45], [width, 3.2, 0.1], [0.5, 0.42, 0.34], shadows=False))
        kids.append({"name": "Moat Water", "position": r3([0, -2.6, mz]), "scale": r3([width, 1, 3]),
                     "components": [{"type": "MeshRenderer", "Mesh": "Plane", "Color": WATER_DEEP, "Smoothness": 0.9,
                                     "CastShadows": False}]})
        kids.append({"name": "Catcher", "layer": "Ignore Raycast", "position": r3([0, -4.5, mz]),
                     "components": [{"type": "BoxCollider", "Size": r3([width + 2, 3, 5]), "IsTrigger": True},
                                    {"type": "FallCatcher", "LandingSpots": spots}]})
        out.append({"name": "Moat %d" % (m + 1), "children": kids})
    spawns, hidden = [], []
    for i, (x, z) in enumerate(plan.get("boostSpawns", [])):
        bid = "boost%d" % (i + 1)
        hidden.append({"prefab": "prefabs/boost.json", "id": bid, "name": "Boost %d" % (i + 1),
                       "position": r3([x, 1.0, z])})
        spawns.append({"prefab": "prefabs/boost_spawn.json", "name": "Boost Spawn %d" % (i + 1),
                       "position": r3([x, 2.0, z]),
                       "overrides": {":RandomBoostSpawnTemplate": {"Radius": 2.5, "BoostGO": "#" + bid}}})
    for i, (x, z) in enumerate(plan.get("boosts", [])):
        hidden.append({"prefab": "prefabs/boost.json", "name": "Free Boost %d" % (i + 1), "position": r3([x, 1.0, z])})
    if hidden: out.append({"name": "Boosts", "children": hidden + spawns})
    return out

def coins(plan, hw, start_z, zs):
    # Short rows of coins along the course, on their own random stream.
    rng = random.Random(plan["seed"] * 7 + 3)
    out, rows = [], plan.get("coinRows", 3)
    for r in range(rows):
        z = start_z + 3.0 + (zs - start_z - 6.0) * (r + 0.5) / rows
        if any(abs(z - mz) < 2.4 for mz in plan.get("moats", [])): z += 3.0
        x = rng.uniform(-hw + 2.5, hw - 2.5 - 3.0)
        dx, dz = rng.choice([(1.2, 0.0), (0.9, 0.9), (-0.9, 0.9)])
        for k in range(4):
            cx = max(-hw + 1.2, min(hw - 1.2, x + dx * k))
            out.append({"prefab": "prefabs/coin.json", "name": "Coin %d" % (len(out) + 1),
                        "position": r3([cx, 0, z + dz * k])})
    return [{"name": "Coins", "children": out}]

def level(plan):
    rng = random.Random(plan["seed"])
    hw, z0, z1, T, zs = plan["hw"], plan["z0"], plan["z1"], plan["target"], plan["stairsZ"]
    objs = []
    rects = plan.get("ground", [(-hw, hw, z0, z1)])
    for mz in plan.get("moats", []):
        rects = carve(rects, (-1.5 * moat_tiles(hw), 1.5 * moat_tiles(hw), mz - 1.5, mz + 1.5))
    objs += ground(rects)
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
    objs += hazards(plan, hw)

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
    # Far below the whole course: whatever falls off for any reason is put back at the start line.
    spots = [{"id": "start%d" % (i + 1), "name": "Start %d" % (i + 1),
              "position": r3([(i - (n - 1) / 2) * 2.2, 0.05, start_z])} for i in range(n)]
    objs.append({"name": "Safety Net", "children": spots + [
        {"name": "Catcher", "layer": "Ignore Raycast", "position": r3([0, -14, (z0 + z1) / 2]),
         "components": [{"type": "BoxCollider", "Size": r3([2 * hw + 40, 4, z1 - z0 + 40]), "IsTrigger": True},
                        {"type": "FallCatcher", "LandingSpots": ["#start%d" % (i + 1) for i in range(n)]}]}]})

    # Keep planks off walls, rocks, the pool, the spawners, the start line and the drop-off zones.
    blocked = [(x, z, r + 1.3) for (x, z, r) in plan.get("rocks", [])]
    blocked += [(sx, sz, 2.2) for (sx, sz, *_rest) in plan.get("spawners", [])]
    # Planks lie right at the edge of a geyser's column: a tempting pickup that may cost a stack.
    blocked += [(gx, gz, 1.2) for (gx, gz) in plan.get("geysers", [])]
    blocked += [(bx, bz, 1.6) for (bx, bz) in plan.get("balls", [])]
    def free_spot(placed):
        for _ in range(2000):
            x = rng.uniform(-hw + 1.3, hw - 1.3)
            z = rng.uniform(start_z + 2.5, zs - 2.8)
            if any(math.hypot(x - bx, z - bz) < br for bx, bz, br in blocked): continue
            if "pool" in plan:
                px0, px1, pz0, pz1 = plan["pool"]
                if px0 - 1.3 < x < px1 + 1.3 and pz0 - 1.3 < z < pz1 + 1.3: continue
            if any(math.hypot(x - a, z - b) < 1.4 for a, b in placed): continue
            if any(abs(z - mz) < 2.6 for mz in plan.get("moats", [])): continue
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
    objs += coins(plan, hw, start_z, zs)
    root = {"name": plan["name"], "children": objs}
    return dump(root) + "\n"

LEVELS = [
    dict(file="level_01.json", name="Level 1", seed=11, hw=8.0, z0=-3.0, z1=31.0, runners=3, target=7, carry=1,
         npcSpeed=0.45, stairsZ=22.0, stairsSpacing=4.0, planks=24, coinRows=2),
    dict(file="level_02.json", name="Level 2", seed=22, hw=10.0, z0=-3.0, z1=43.0, runners=4, target=10, carry=4,
         npcSpeed=1.0, stairsZ=31.0, stairsSpacing=3.6, planks=28, rocks=[(-5.0, 16.0, 0.9), (5.0, 10.0, 0.8)],
         spawners=[(0.0, 19.0, 14, 8, 12, 0.6)]),
    dict(file="level_03.json", name="Level 3", seed=33, hw=12.0, z0=-3.0, z1=57.0, runners=6, target=12, carry=5,
         npcSpeed=1.15, stairsZ=41.0, stairsSpacing=3.6, planks=40,
         ground=[(-12, -4, -3, 57), (4, 12, -3, 57), (-4, 4, -3, 17), (-4, 4, 25, 57)], pool=(-4, 4, 17, 25),
         rocks=[(8.0, 12.0, 0.9), (-7.5, 30.0, 1.0), (0.0, 9.0, 0.8), (1.5, 33.0, 0.7)],
         spawners=[(-8.0, 9.0, 16, 10, 14, 0.5), (8.0, 31.0, 16, 10, 14, 0.5)], coinRows=4),
    # Speed boosts on their own: one lies in sight, spawn points drop the rest.
    dict(file="level_04.json", name="Level 4", seed=44, hw=10.0, z0=-3.0, z1=45.0, runners=4, target=11, carry=4,
         npcSpeed=1.0, stairsZ=33.0, stairsSpacing=3.6, planks=44, rocks=[(6.0, 20.0, 0.8)],
         spawners=[(-5.0, 18.0, 12, 8, 12, 0.6)], boosts=[(0.0, 6.5)],
         boostSpawns=[(-4.0, 12.0), (5.0, 25.0), (0.0, 18.0)], coinRows=4),
    # Rolling balls on their own.
    dict(file="level_05.json", name="Level 5", seed=55, hw=10.0, z0=-3.0, z1=45.0, runners=4, target=11, carry=4,
         npcSpeed=1.05, stairsZ=33.0, stairsSpacing=3.6, planks=48, rocks=[(-6.0, 22.0, 0.8)],
         spawners=[(5.0, 17.0, 14, 8, 12, 0.6)], balls=[(-6.0, 14.0), (6.0, 26.0)], coinRows=4),
    # Geysers on their own.
    dict(file="level_06.json", name="Level 6", seed=66, hw=11.0, z0=-3.0, z1=49.0, runners=5, target=11, carry=4,
         npcSpeed=1.05, stairsZ=37.0, stairsSpacing=3.6, planks=58, rocks=[(7.5, 28.0, 0.8)],
         spawners=[(-7.0, 16.0, 14, 8, 12, 0.6)], geysers=[(-3.0, 11.0), (4.0, 19.0), (-2.0, 27.0)], coinRows=4),
    # Falling platforms on their own: a moat crossed by platforms and stone tiles.
    dict(file="level_07.json", name="Level 7", seed=77, hw=10.0, z0=-3.0, z1=47.0, runners=5, target=11, carry=4,
         npcSpeed=1.05, stairsZ=35.0, stairsSpacing=3.6, planks=60, spawners=[(6.0, 26.0, 14, 8, 12, 0.6)],
         moats=[16.0], platformTiles=[[0, 2, 4]], coinRows=4),
    # Balls, geysers and boosts together.
    dict(file="level_08.json", name="Level 8", seed=88, hw=12.0, z0=-3.0, z1=55.0, runners=6, target=12, carry=4,
         npcSpeed=1.05, stairsZ=41.0, stairsSpacing=3.6, planks=76, rocks=[(8.0, 30.0, 0.9), (-8.0, 12.0, 0.8)],
         spawners=[(-7.0, 24.0, 16, 10, 14, 0.5), (7.0, 16.0, 16, 10, 14, 0.5)],
         balls=[(0.0, 20.0), (-6.0, 32.0)], geysers=[(4.0, 10.0), (-3.0, 26.0)],
         boostSpawns=[(-5.0, 8.0), (5.0, 28.0), (0.0, 34.0)], coinRows=5),
    # Everything: two moats of platforms, balls, a geyser, boosts.
    dict(file="level_09.json", name="Level 9", seed=99, hw=12.0, z0=-3.0, z1=59.0, runners=6, target=12, carry=4,
         npcSpeed=1.05, stairsZ=45.0, stairsSpacing=3.6, planks=84, rocks=[(-8.0, 33.0, 0.9)],
         spawners=[(7.0, 8.0, 16, 10, 14, 0.5), (-7.0, 28.0, 16, 10, 14, 0.5)],
         moats=[14.0, 38.0], platformTiles=[[1, 3, 5], [0, 2, 4, 6]], balls=[(5.0, 24.0), (-4.0, 30.0)],
         geysers=[(2.0, 22.0)], boostSpawns=[(-6.0, 20.0), (6.0, 32.0)], coinRows=5),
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
