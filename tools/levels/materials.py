import json, os
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "settings")
colors = [("red", (1.0, 0.33, 0.30)), ("blue", (0.25, 0.55, 1.0)), ("yellow", (1.0, 0.80, 0.20)),
          ("green", (0.35, 0.80, 0.35)), ("purple", (0.70, 0.42, 1.0)), ("orange", (1.0, 0.55, 0.15)),
          ("pink", (1.0, 0.45, 0.75)), ("teal", (0.15, 0.80, 0.80))]
def r(v): return [round(x, 3) for x in v]
def write(path, obj):
    with open(os.path.join(root, path), "w") as f:
        f.write(json.dumps(obj) + "\n")
write("materials/plank_default.json", {"type": "Material", "Color": [1.0, 0.72, 0.38], "Smoothness": 0.15})
write("materials/ghost.json", {"type": "Material", "Color": [1.0, 1.0, 1.0, 0.35], "Smoothness": 0.0})
planks, bodies, rings, bars = [], [], [], []
for name, c in colors:
    lighter = tuple(x + (1 - x) * 0.2 for x in c)
    write(f"materials/plank_{name}.json", {"type": "Material", "Color": r(lighter), "Smoothness": 0.2})
    write(f"materials/body_{name}.json", {"type": "Material", "Color": r(c), "Smoothness": 0.35})
    write(f"materials/ring_{name}.json", {"type": "Material", "Color": r(c) + [0.45], "Smoothness": 0.0})
    planks.append(f"settings/materials/plank_{name}.json")
    bodies.append(f"settings/materials/body_{name}.json")
    rings.append(f"settings/materials/ring_{name}.json")
    bars.append(r(c) + [1.0])
with open(os.path.join(root, "color.json"), "w") as f:
    f.write('{"type": "ColorConfig",\n "DefaultPlank": "settings/materials/plank_default.json",\n')
    f.write(' "Planks": ' + json.dumps(planks, indent=None) + ',\n')
    f.write(' "Players": ' + json.dumps(bodies) + ',\n')
    f.write(' "PlayersAoe": ' + json.dumps(rings) + ',\n')
    f.write(' "ProgressBars": ' + json.dumps(bars) + '}\n')
