# The pieces of a level: course, walls, rocks, pools, hazards, runners, planks, spawners, staircases, finish.
# tools/levels/levels.py holds the plans and writes the files.
import json, math, random

from themes import THEMES, decoration, environment

STEP_RISE, STEP_RUN, ANCHOR_Z, ANCHOR_Y = 0.28, 0.36, 1.2, 0.1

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

def ground(rects, color):
    # Walkable: layer 0 boxes whose tops are at y = 0.
    out = []
    for i, (x0, x1, z0, z1) in enumerate(rects):
        out.append(box("Ground %d" % (i + 1), [(x0 + x1) / 2, -0.5, (z0 + z1) / 2], [x1 - x0, 1, z1 - z0], color,
                       collider=True, smooth=0.1))
    return out

def wall(name, x0, x1, z0, z1, color, height=0.5):
    # A low curb; its collider reaches 2.5 m up so thrown planks and runners stay in.
    return {"name": name, "layer": "Wall", "position": r3([(x0 + x1) / 2, height / 2, (z0 + z1) / 2]),
            "scale": r3([x1 - x0, height, z1 - z0]),
            "components": [{"type": "MeshRenderer", "Mesh": "Box", "Color": color},
                           {"type": "BoxCollider", "Size": r3([1, 5 * 0.5 / height, 1]),
                            "Center": r3([0, 2 * 0.5 / height, 0])}]}

def rock(name, x, z, r, rng, colors):
    kids = []
    for k in range(2):
        a = rng.uniform(0, 2 * math.pi)
        s = r * rng.uniform(0.45, 0.6)
        kids.append({"name": "Pebble %d" % (k + 1), "position": r3([math.cos(a) * 0.55, -0.25, math.sin(a) * 0.55]),
                     "scale": r3([s / r, s / r * 0.8, s / r]),
                     "components": [{"type": "MeshRenderer", "Mesh": "Sphere", "Color": colors[1]}]})
    return {"name": name, "layer": "Wall", "position": r3([x, r * 0.45, z]), "rotation": [0, rng.randint(0, 359), 0],
            "scale": r3([2 * r, 1.3 * r, 2 * r]),
            "components": [{"type": "MeshRenderer", "Mesh": "Sphere", "Color": colors[0], "Smoothness": 0.3},
                           {"type": "BoxCollider", "Size": [0.8, 1.2, 0.8]}],
            "children": kids}

def plank(pid, name, x, z, yaw):
    o = {"prefab": "prefabs/plank_free.json", "name": name, "position": r3([x, 0.1, z]), "rotation": [0, yaw, 0]}
    if pid: o["id"] = pid
    return o

def staircase(name, x, z):
    return {"prefab": "prefabs/staircase.json", "name": name, "position": r3([x, 0, z])}


WATER_DEEP = [0.2, 0.5, 0.8]

def moat_tiles(hw):
    # Tiles of 3 m across a moat, leaving at least half a metre of bank inside each wall.
    return int((2 * hw - 1.8) // 3.0)

def hazards(plan, hw, theme):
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
                stone = box("Stone %d" % (k + 1), [x, -0.5, mz], [2.98, 1, 3], theme["stone"], collider=True, smooth=0.2)
                stone["components"][1]["Size"] = [1.04, 1, 1.04]
                kids.append(stone)
                sid = "moat%d_spot%d" % (m + 1, k + 1)
                spots.append("#" + sid)
                kids.append({"id": sid, "name": "Landing %d" % (k + 1), "position": r3([x, 0.05, mz])})
        # The moat itself: banks, dark water far below the deck, and the catcher under it.
        width = 3.0 * n
        kids.append(box("Bank Near", [0, -1.6, mz - 1.45], [width, 3.2, 0.1], theme["bank"], shadows=False))
        kids.append(box("Bank Far", [0, -1.6, mz + 1.45], [width, 3.2, 0.1], theme["bank"], shadows=False))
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

def coins(plan, hw, start_z, zs, solid=()):
    # Short rows of coins along the course, on their own random stream.
    rng = random.Random(plan["seed"] * 7 + 3)
    out, rows = [], plan.get("coinRows", 3)
    for r in range(rows):
        z = start_z + 3.0 + (zs - start_z - 6.0) * (r + 0.5) / rows
        if any(abs(z - mz) < 2.4 for mz in plan.get("moats", [])): z += 3.0
        for _ in range(50):
            # A row that would lie over a pool or a hedge is drawn again.
            x = rng.uniform(-hw + 2.5, hw - 2.5 - 3.0)
            dx, dz = rng.choice([(1.2, 0.0), (0.9, 0.9), (-0.9, 0.9)])
            row = [(max(-hw + 1.2, min(hw - 1.2, x + dx * k)), z + dz * k) for k in range(4)]
            if not any(in_rects(cx, cz, solid, 0.8) for cx, cz in row): break
        else:
            raise RuntimeError("no room for a row of coins")
        for cx, cz in row:
            out.append({"prefab": "prefabs/coin.json", "name": "Coin %d" % (len(out) + 1),
                        "position": r3([cx, 0, cz])})
    return [{"name": "Coins", "children": out}]

def pool_rects(plan):
    return plan.get("pools", [plan["pool"]] if "pool" in plan else [])

def in_rects(x, z, rects, margin):
    return any(x0 - margin < x < x1 + margin and z0 - margin < z < z1 + margin for (x0, x1, z0, z1) in rects)

def stairs_xs(plan):
    # Where the staircases stand across the course: a centred row unless the plan places them.
    if "stairsX" in plan: return plan["stairsX"]
    m, spacing = plan["runners"], plan["stairsSpacing"]
    return [(i - (m - 1) / 2) * spacing + plan.get("stairsShift", 0.0) for i in range(m)]

def level(plan):
    rng = random.Random(plan["seed"])
    # Props have a stream of their own, so a new look never moves a plank.
    props_rng = random.Random(plan["seed"] * 13 + 5)
    theme = THEMES[plan["theme"]]
    hw, z0, z1, T, zs = plan["hw"], plan["z0"], plan["z1"], plan["target"], plan["stairsZ"]
    objs = [environment(plan["theme"])]
    rects = plan.get("ground", [(-hw, hw, z0, z1)])
    for mz in plan.get("moats", []):
        rects = carve(rects, (-1.5 * moat_tiles(hw), 1.5 * moat_tiles(hw), mz - 1.5, mz + 1.5))
    pools = pool_rects(plan)
    for hole in pools:
        rects = carve(rects, hole)
    objs += ground(rects, theme["course"])
    curb = theme["curb"]
    walls = [wall("Wall L", -hw, -hw + 0.4, z0, z1, curb), wall("Wall R", hw - 0.4, hw, z0, z1, curb),
             wall("Wall Back", -hw, hw, z0, z0 + 0.4, curb), wall("Wall Front", -hw, hw, z1 - 0.4, z1, curb)]
    for n, (px0, px1, pz0, pz1) in enumerate(pools):
        tag = "Pool %d " % (n + 1) if len(pools) > 1 else "Pool "
        walls += [wall(tag + "Curb L", px0 - 0.4, px0, pz0 - 0.4, pz1 + 0.4, curb),
                  wall(tag + "Curb R", px1, px1 + 0.4, pz0 - 0.4, pz1 + 0.4, curb),
                  wall(tag + "Curb Near", px0, px1, pz0 - 0.4, pz0, curb),
                  wall(tag + "Curb Far", px0, px1, pz1, pz1 + 0.4, curb)]
    # Hedges: long low walls inside the course that split it into lanes.
    for n, (hx0, hx1, hz0, hz1) in enumerate(plan.get("hedges", [])):
        walls.append(wall("Hedge %d" % (n + 1), hx0, hx1, hz0, hz1, theme["hedge"], height=0.8))
    objs.append({"name": "Walls", "children": walls})
    obstacles = [rock("Rock %d" % (i + 1), x, z, r, rng, (theme["rock"], theme["pebble"]))
                 for i, (x, z, r) in enumerate(plan.get("rocks", []))]
    if obstacles: objs.append({"name": "Rocks", "children": obstacles})
    for n, (px0, px1, pz0, pz1) in enumerate(pools):
        kids = [{"name": "Pool Water", "position": r3([(px0 + px1) / 2, -0.3, (pz0 + pz1) / 2]),
                 "scale": r3([(px1 - px0) / 10, 1, (pz1 - pz0) / 10]),
                 "components": [{"type": "MeshRenderer", "Mesh": "Plane", "Color": theme["pool"], "Smoothness": 0.85,
                                 "CastShadows": False}]}]
        for k in range(5):
            s = rng.uniform(0.6, 1.1)
            kids.append({"name": "Lily %d" % (k + 1),
                         "position": r3([rng.uniform(px0 + 1, px1 - 1), -0.27, rng.uniform(pz0 + 1, pz1 - 1)]),
                         "scale": r3([s, 0.02, s]),
                         "components": [{"type": "MeshRenderer", "Mesh": "Cylinder", "Color": theme["lily"]}]})
        objs.append({"name": "Pool" if len(pools) == 1 else "Pool %d" % (n + 1), "children": kids})
    objs += decoration(plan["theme"], hw, z0, z1, props_rng)
    objs += hazards(plan, hw, theme)

    objs.append({"prefab": "prefabs/level_config.json", "name": "LevelConfig",
                 "overrides": {":LevelConfigTemplate": {"PlanksForWin": T, "EnemyMaxPlanksInHand": plan["carry"],
                                                         "NpcSpeedMult": plan["npcSpeed"]}}})

    n = plan["runners"]
    start_z = z0 + 3.0
    starts = [(i - (n - 1) / 2) * 2.2 for i in range(n)]
    runners = [{"prefab": "prefabs/character.json", "name": "Runner %d" % (i + 1),
                "position": r3([x, 0.02, start_z])} for i, x in enumerate(starts)]
    objs.append({"name": "Characters", "children": runners})
    # Far below the whole course: whatever falls off for any reason is put back at the start line.
    spots = [{"id": "start%d" % (i + 1), "name": "Start %d" % (i + 1),
              "position": r3([x, 0.05, start_z])} for i, x in enumerate(starts)]
    objs.append({"name": "Safety Net", "children": spots + [
        {"name": "Catcher", "layer": "Ignore Raycast", "position": r3([0, -14, (z0 + z1) / 2]),
         "components": [{"type": "BoxCollider", "Size": r3([2 * hw + 40, 4, z1 - z0 + 40]), "IsTrigger": True},
                        {"type": "FallCatcher", "LandingSpots": ["#start%d" % (i + 1) for i in range(n)]}]}]})

    # Keep planks off walls, rocks, pools, hedges, the spawners, the start line and the drop-off zones.
    blocked = [(x, z, r + 1.3) for (x, z, r) in plan.get("rocks", [])]
    blocked += [(sx, sz, 2.2) for (sx, sz, *_rest) in plan.get("spawners", [])]
    # Planks lie right at the edge of a geyser's column: a tempting pickup that may cost a stack.
    blocked += [(gx, gz, 1.2) for (gx, gz) in plan.get("geysers", [])]
    blocked += [(bx, bz, 1.6) for (bx, bz) in plan.get("balls", [])]
    solid = pools + plan.get("hedges", [])
    def free_spot(placed):
        for _ in range(2000):
            x = rng.uniform(-hw + 1.3, hw - 1.3)
            z = rng.uniform(start_z + 2.5, zs - 2.8)
            if any(math.hypot(x - bx, z - bz) < br for bx, bz, br in blocked): continue
            if in_rects(x, z, solid, 1.3): continue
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

    stairs = [staircase("Stairs %d" % (i + 1), x, zs) for i, x in enumerate(stairs_xs(plan))]
    objs.append({"name": "Staircases", "children": stairs})

    top_z = zs + ANCHOR_Z + (T - 1) * STEP_RUN
    top_y = ANCHOR_Y + (T - 1) * STEP_RISE + 0.08
    front = top_z + 0.26
    back = z1 - 0.4
    block = {"name": "Finish Block", "layer": "Wall", "position": r3([0, top_y / 2, (front + back) / 2]),
             "scale": r3([2 * hw - 0.8, top_y, back - front]),
             "components": [{"type": "MeshRenderer", "Mesh": "Box", "Color": theme["finish"], "Smoothness": 0.2},
                            {"type": "BoxCollider"}],
             "children": []}
    stripe = box("Finish Stripe", [0, top_y - 0.12, front - 0.01], [2 * hw - 0.8, 0.18, 0.04], [1.0, 0.55, 0.2])
    objs.append({"name": "Finish Area", "children": [block, stripe,
                  {"prefab": "prefabs/finish.json", "name": "Finish",
                   "position": r3([0, top_y, (front + back) / 2])}]})
    objs += coins(plan, hw, start_z, zs, solid)
    root = {"name": plan["name"], "children": objs}
    return dump(root) + "\n"

