# The looks a level can take: the colours of its ground, the props around the course, its sky and sun.
# A theme never touches what is inside the walls but colours: props stand outside the course, beyond
# the runners' reach, and stay low behind the start line so that the camera sees over them.
import math

def r3(v): return [round(x, 3) for x in v]

def mesh(name, pos, scale, m, color, rot=None, smooth=None, shadows=True):
    o = {"name": name, "position": r3(pos)}
    if rot is not None: o["rotation"] = r3(rot)
    o["scale"] = r3(scale) if isinstance(scale, (list, tuple)) else round(scale, 3)
    mr = {"type": "MeshRenderer", "Mesh": m, "Color": color}
    if smooth is not None: mr["Smoothness"] = smooth
    if not shadows: mr["CastShadows"] = False
    o["components"] = [mr]
    return o

def group(name, kids, pos=(0, 0, 0), rot=None, scale=None):
    o = {"name": name, "position": r3(pos)}
    if rot is not None: o["rotation"] = r3(rot)
    if scale is not None: o["scale"] = round(scale, 3)
    o["children"] = kids
    return o

# --- Props, each a small tree of primitive meshes standing on y = 0 at its origin ---

def pine(name, x, z, s, rng):
    return {"prefab": "prefabs/tree.json", "name": name, "position": r3([x, 0, z]),
            "rotation": [0, rng.randint(0, 359), 0], "scale": round(s, 2)}

def snowy_pine(name, x, z, s, rng):
    green, snow = [0.16, 0.42, 0.36], [0.96, 0.98, 1.0]
    kids = [mesh("Trunk", [0, 0.35, 0], [0.22, 0.35, 0.22], "Cylinder", [0.42, 0.3, 0.22])]
    for k, (y, w) in enumerate([(0.95, 1.3), (1.55, 1.0), (2.1, 0.7)]):
        kids.append(mesh("Needles %d" % (k + 1), [0, y, 0], [w, 0.9, w], "Cone", green))
        kids.append(mesh("Snow %d" % (k + 1), [0, y + 0.27, 0], [w * 0.48, 0.38, w * 0.48], "Cone", snow,
                         shadows=False))
    return group(name, kids, [x, 0, z], [0, rng.randint(0, 359), 0], s)

def snowman(name, x, z, s, rng):
    white, coal = [0.97, 0.98, 1.0], [0.15, 0.15, 0.18]
    kids = [mesh("Base", [0, 0.42, 0], 0.9, "Sphere", white, smooth=0.2),
            mesh("Body", [0, 1.05, 0], 0.65, "Sphere", white, smooth=0.2),
            mesh("Head", [0, 1.52, 0], 0.45, "Sphere", white, smooth=0.2),
            mesh("Nose", [0, 1.52, -0.3], [0.09, 0.22, 0.09], "Cone", [1.0, 0.5, 0.12], rot=[-90, 0, 0]),
            mesh("Eye L", [-0.09, 1.6, -0.2], 0.06, "Sphere", coal),
            mesh("Eye R", [0.09, 1.6, -0.2], 0.06, "Sphere", coal),
            mesh("Hat", [0, 1.82, 0], [0.3, 0.12, 0.3], "Cylinder", coal),
            mesh("Brim", [0, 1.72, 0], [0.45, 0.02, 0.45], "Cylinder", coal),
            mesh("Scarf", [0, 1.3, 0], [0.5, 0.06, 0.5], "Cylinder", [0.9, 0.22, 0.25])]
    return group(name, kids, [x, 0, z], [0, rng.randint(140, 220), 0], s)

def ice_block(name, x, z, s, rng):
    ice = rng.choice([[0.72, 0.88, 0.98], [0.8, 0.92, 1.0], [0.66, 0.82, 0.95]])
    kids = [mesh("Block", [0, 0.4, 0], [1.0, 0.8, 0.8], "Box", ice, rot=[0, 0, 8], smooth=0.8),
            mesh("Shard", [0.35, 0.75, 0.1], [0.4, 0.9, 0.4], "Box", ice, rot=[10, 30, -12], smooth=0.8)]
    return group(name, kids, [x, 0, z], [0, rng.randint(0, 359), 0], s)

def cactus(name, x, z, s, rng):
    green = rng.choice([[0.36, 0.62, 0.36], [0.3, 0.56, 0.34], [0.42, 0.66, 0.38]])
    kids = [mesh("Stem", [0, 1.0, 0], [0.42, 1.0, 0.42], "Capsule", green, smooth=0.25)]
    if rng.random() < 0.85:
        kids.append(mesh("Arm L Out", [-0.38, 0.95, 0], [0.26, 0.18, 0.26], "Capsule", green, rot=[0, 0, 90]))
        kids.append(mesh("Arm L Up", [-0.52, 1.3, 0], [0.26, 0.38, 0.26], "Capsule", green))
    if rng.random() < 0.6:
        kids.append(mesh("Arm R Out", [0.36, 1.3, 0], [0.24, 0.16, 0.24], "Capsule", green, rot=[0, 0, 90]))
        kids.append(mesh("Arm R Up", [0.48, 1.58, 0], [0.24, 0.3, 0.24], "Capsule", green))
    kids.append(mesh("Flower", [0, 2.02, 0], [0.18, 0.08, 0.18], "Sphere", [1.0, 0.45, 0.6]))
    return group(name, kids, [x, 0, z], [0, rng.randint(0, 359), 0], s)

def mesa(name, x, z, s, rng):
    bands = [[0.78, 0.42, 0.3], [0.88, 0.58, 0.4], [0.72, 0.36, 0.26], [0.92, 0.7, 0.5]]
    kids, y, w = [], 0.0, 1.0
    for k in range(rng.randint(3, 4)):
        h = rng.uniform(0.6, 1.1)
        kids.append(mesh("Layer %d" % (k + 1), [0, y + h / 2, 0], [w * 1.0, h / 2, w * 0.9], "Cylinder",
                         bands[k % len(bands)], smooth=0.05))
        y += h
        w *= rng.uniform(0.8, 0.92)
    return group(name, kids, [x, 0, z], [0, rng.randint(0, 359), 0], s)

def desert_rock(name, x, z, s, rng):
    c = rng.choice([[0.82, 0.52, 0.38], [0.76, 0.46, 0.34], [0.86, 0.62, 0.46]])
    kids = [mesh("Boulder", [0, 0.3, 0], [1.2, 0.75, 1.0], "Sphere", c, smooth=0.1),
            mesh("Chip", [0.6, 0.15, 0.3], [0.5, 0.35, 0.45], "Sphere", c, smooth=0.1)]
    return group(name, kids, [x, 0, z], [0, rng.randint(0, 359), 0], s)

def tumble_bush(name, x, z, s, rng):
    c = rng.choice([[0.62, 0.6, 0.36], [0.56, 0.52, 0.32]])
    return mesh(name, [x, 0.28 * s, z], [0.9 * s, 0.6 * s, 0.9 * s], "Sphere", c)

def bush(name, x, z, s, rng):
    c = rng.choice([[0.34, 0.7, 0.36], [0.42, 0.78, 0.4], [0.3, 0.62, 0.4]])
    return mesh(name, [x, 0.3 * s, z], [1.3 * s, 0.9 * s, 1.3 * s], "Sphere", c)

def flowers(name, x, z, s, rng):
    c = rng.choice([[1.0, 0.85, 0.3], [1.0, 0.55, 0.75], [0.95, 0.95, 1.0], [0.7, 0.55, 1.0]])
    kids = []
    for k in range(5):
        a = k * 1.3 + rng.uniform(0, 0.5)
        kids.append(mesh("Bloom %d" % (k + 1), [math.cos(a) * 0.45, 0.08, math.sin(a) * 0.45], 0.2, "Sphere", c,
                         shadows=False))
    return group(name, kids, [x, 0, z], scale=s)

def lamp(name, x, z, s, rng):
    # A lantern post: a dark pole, a warm globe.
    kids = [mesh("Pole", [0, 0.9, 0], [0.1, 0.9, 0.1], "Cylinder", [0.25, 0.22, 0.24]),
            mesh("Globe", [0, 1.9, 0], 0.32, "Sphere", [1.0, 0.86, 0.5], smooth=0.6, shadows=False)]
    return group(name, kids, [x, 0, z], scale=s)

# --- Themes ---

THEMES = {
    "meadow": dict(
        course=[0.99, 0.88, 0.66], curb=[0.98, 0.98, 1.0], surround=[0.56, 0.83, 0.55],
        outer=[0.33, 0.68, 0.95], outer_smooth=0.85, pool=[0.33, 0.68, 0.95], lily=[0.36, 0.75, 0.38],
        finish=[0.6, 0.8, 1.0], stone=[0.66, 0.68, 0.74], bank=[0.5, 0.42, 0.34], hedge=[0.3, 0.62, 0.36],
        rock=[0.7, 0.72, 0.78], pebble=[0.62, 0.64, 0.7],
        tall=[pine], low=[bush, bush, flowers], far=None,
        env={"AmbientSkyColor": [0.56, 0.63, 0.76], "AmbientGroundColor": [0.46, 0.42, 0.44],
             "SkyTopColor": [0.33, 0.62, 0.96], "SkyHorizonColor": [0.78, 0.9, 1.0],
             "SkyBottomColor": [0.62, 0.76, 0.92], "FogColor": [0.78, 0.9, 1.0], "FogStart": 30, "FogEnd": 120},
        sun={"Color": [1.0, 0.96, 0.9], "Intensity": 1.05}),
    "canyon": dict(
        course=[0.97, 0.9, 0.78], curb=[0.78, 0.44, 0.3], surround=[0.86, 0.58, 0.42],
        outer=[0.8, 0.52, 0.38], outer_smooth=0.0, pool=[0.2, 0.66, 0.74], lily=[0.4, 0.7, 0.4],
        finish=[0.95, 0.91, 0.84], stone=[0.8, 0.66, 0.54], bank=[0.62, 0.38, 0.28], hedge=[0.82, 0.52, 0.38],
        rock=[0.84, 0.56, 0.42], pebble=[0.76, 0.48, 0.36],
        tall=[cactus, cactus, desert_rock], low=[tumble_bush, desert_rock], far=mesa,
        env={"AmbientSkyColor": [0.68, 0.62, 0.6], "AmbientGroundColor": [0.56, 0.42, 0.36],
             "SkyTopColor": [0.26, 0.5, 0.86], "SkyHorizonColor": [0.99, 0.84, 0.64],
             "SkyBottomColor": [0.92, 0.72, 0.54], "FogColor": [0.97, 0.84, 0.68], "FogStart": 34, "FogEnd": 130},
        sun={"Color": [1.0, 0.88, 0.72], "Intensity": 1.12}),
    "snow": dict(
        course=[0.86, 0.91, 0.97], curb=[0.5, 0.6, 0.78], surround=[0.96, 0.97, 1.0],
        outer=[0.62, 0.8, 0.93], outer_smooth=0.9, pool=[0.55, 0.78, 0.94], lily=[0.9, 0.96, 1.0],
        finish=[0.7, 0.84, 1.0], stone=[0.62, 0.66, 0.74], bank=[0.5, 0.56, 0.66], hedge=[0.92, 0.95, 1.0],
        rock=[0.6, 0.64, 0.72], pebble=[0.93, 0.96, 1.0],
        tall=[snowy_pine, snowy_pine, snowy_pine, snowman], low=[ice_block], far=None,
        env={"AmbientSkyColor": [0.62, 0.7, 0.84], "AmbientGroundColor": [0.56, 0.6, 0.68],
             "SkyTopColor": [0.4, 0.58, 0.86], "SkyHorizonColor": [0.88, 0.93, 0.99],
             "SkyBottomColor": [0.8, 0.86, 0.95], "FogColor": [0.88, 0.93, 0.99], "FogStart": 26, "FogEnd": 110},
        sun={"Color": [0.94, 0.96, 1.0], "Intensity": 1.0}),
}

SUN_ROTATION = [60.31, -52.125, 0]

def environment(theme):
    # The level's own sky and sun: they outrank the game scene's while the level is loaded.
    t = THEMES[theme]
    env = dict({"type": "RenderSettings"}, **t["env"], Priority=1)
    sun = dict({"type": "Light"}, **t["sun"], Priority=1)
    return {"name": "Environment", "children": [
        {"name": "Sky", "components": [env]},
        {"name": "Sun", "rotation": SUN_ROTATION, "components": [sun]}]}

def box(name, center, size, color):
    return {"name": name, "position": r3(center), "scale": r3(size),
            "components": [{"type": "MeshRenderer", "Mesh": "Box", "Color": color}]}

def decoration(theme, hw, z0, z1, rng):
    # Ground around the course (tops just under the course), the outer plane, and the props.
    t = THEMES[theme]
    out, b = [], 9.0
    out.append({"name": "Outer", "position": [0, -0.3, round((z0 + z1) / 2, 3)], "scale": 30,
                "components": [{"type": "MeshRenderer", "Mesh": "Plane", "Color": t["outer"],
                                "Smoothness": t["outer_smooth"], "CastShadows": False}]})
    rim = [(-hw - b, -hw, z0 - b, z1 + b), (hw, hw + b, z0 - b, z1 + b), (-hw, hw, z0 - b, z0), (-hw, hw, z1, z1 + b)]
    for i, (x0, x1, a0, a1) in enumerate(rim):
        out.append(box("Surround %d" % (i + 1), [(x0 + x1) / 2, -0.54, (a0 + a1) / 2], [x1 - x0, 1, a1 - a0],
                       t["surround"]))
    tall, low = [], []
    z = z0 - 4
    while z < z1 + 4:
        for side in (-1, 1):
            x = side * (hw + rng.uniform(2.0, 7.0))
            kind = rng.choice(t["tall"])
            tall.append(kind("Prop %d" % (len(tall) + 1), x, z + rng.uniform(-1.5, 1.5), rng.uniform(1.2, 1.75), rng))
        z += rng.uniform(4.0, 6.0)
    for x in range(int(-hw), int(hw) + 1, 5):
        # Behind the start line the props stay under the camera's line of sight to the runners.
        kind = rng.choice(t["tall"])
        tall.append(kind("Prop %d" % (len(tall) + 1), x + rng.uniform(-1, 1), z0 - rng.uniform(3, 7),
                         rng.uniform(1.1, 1.5), rng))
    out.append({"name": "Props", "children": tall})
    for k in range(14):
        side = -1 if k % 2 == 0 else 1
        kind = rng.choice(t["low"])
        low.append(kind("Small %d" % (k + 1), side * (hw + rng.uniform(0.9, 2.0)), rng.uniform(z0, z1),
                        rng.uniform(0.7, 1.3), rng))
    out.append({"name": "Small Props", "children": low})
    if t["far"] is not None:
        far = []
        for k in range(6):
            side = -1 if k % 2 == 0 else 1
            far.append(t["far"]("Far %d" % (k + 1), side * (hw + rng.uniform(11.0, 16.0)),
                                z0 + (z1 - z0) * (k // 2 + 0.5) / 3 + rng.uniform(-3, 3), rng.uniform(3.0, 4.5), rng))
        far.append(t["far"]("Far Ahead", rng.uniform(-6, 6), z1 + rng.uniform(12, 16), rng.uniform(4.0, 5.0), rng))
        out.append({"name": "Far Props", "children": far})
    return out
