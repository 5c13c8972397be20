# Measures how often the autoplay bot (the player, at its default skill) wins each level of the catalogue.
# Every round is one run of the real program: headless, --autoplay, --rounds 1, its own seed, in a fresh data
# folder whose store starts on that level (the level counter "ls_current_level"). Runs go in parallel processes.
#
#   python3 tools/levels/balance.py                      # every level, 100 rounds each, 6 processes
#   python3 tools/levels/balance.py --rounds 60 --levels 3,5-7 --jobs 4 --program build/release/game/rungmark
#   python3 tools/levels/balance.py --content /tmp/variant/content --levels 9   # a copy with a level changed
#
# Prints a table (level, file, rounds, player wins, win %) and whether each level holds its target: the
# tutorial (catalogue position 1) at least 90 %, every other level 40 to 80 %. Exits 1 when a level misses
# its target or a run fails.
import argparse, concurrent.futures, json, os, sqlite3, subprocess, sys, tempfile, time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CATALOGUE = os.path.join(ROOT, "content", "settings", "levels_collection.json")
# The store's layout, as engine/core/PrefsStore.cpp makes it.
APPLICATION_ID, SCHEMA_VERSION = 1380797264, 1
TUTORIAL_MIN, OTHER_MIN, OTHER_MAX = 90.0, 40.0, 80.0

def seed_store(data_dir, level_index):
    db = sqlite3.connect(os.path.join(data_dir, "prefs.db"))
    try:
        db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)")
        db.execute("PRAGMA application_id = %d" % APPLICATION_ID)
        db.execute("PRAGMA user_version = %d" % SCHEMA_VERSION)
        db.executemany("INSERT INTO prefs (key, type, value) VALUES (?, 'int', ?)",
                       [("ls_current_level", level_index), ("sdk_privacy_consent", 1)])
        db.commit()
    finally:
        db.close()

def play(program, content, level_index, seed, timeout):
    # One round on one level; returns (level index, seed, won or None, error text).
    with tempfile.TemporaryDirectory(prefix="rm-balance-") as data_dir:
        seed_store(data_dir, level_index)
        report = os.path.join(data_dir, "report.json")
        cmd = [program, "--headless", "--autoplay", "--rounds", "1", "--seed", str(seed), "--data-dir", data_dir,
               "--report", report] + (["--content", content] if content else [])
        try:
            run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=timeout, text=True)
        except subprocess.TimeoutExpired:
            return level_index, seed, None, "timed out after %d s" % timeout
        if run.returncode != 0:
            return level_index, seed, None, "exit code %d: %s" % (run.returncode, run.stderr.strip()[-300:])
        try:
            with open(report) as f:
                rounds = json.load(f).get("round_results", [])
        except (OSError, ValueError) as e:
            return level_index, seed, None, "no readable report (%s)" % e
        if len(rounds) != 1 or rounds[0].get("level") != level_index:
            return level_index, seed, None, "the report holds %d rounds, not one on level index %d" % (
                len(rounds), level_index)
        return level_index, seed, rounds[0].get("result") == "completed", ""

def parse_levels(text, count):
    chosen = set()
    for part in text.split(","):
        lo, _, hi = part.partition("-")
        for n in range(int(lo), int(hi or lo) + 1):
            if not 1 <= n <= count: raise ValueError("level %d is not in the catalogue (1 to %d)" % (n, count))
            chosen.add(n)
    return sorted(chosen)

def target(position):
    return (TUTORIAL_MIN, 100.0) if position == 1 else (OTHER_MIN, OTHER_MAX)

def main():
    ap = argparse.ArgumentParser(description="Win rates of the autoplay bot per level.")
    ap.add_argument("--program", default=os.path.join(ROOT, "build", "dev", "game", "rungmark"))
    ap.add_argument("--content", help="content folder to play (default: the program's own, the source tree's)")
    ap.add_argument("--rounds", type=int, default=100, help="rounds per level (default 100)")
    ap.add_argument("--jobs", type=int, default=6, help="processes at once (default 6)")
    ap.add_argument("--levels", help="catalogue positions, 1-based: 1,3,5-7 (default all)")
    ap.add_argument("--seed", type=int, default=1000, help="first seed; round r of a level plays seed + r")
    ap.add_argument("--timeout", type=int, default=900, help="seconds a run may take")
    args = ap.parse_args()
    catalogue = os.path.join(args.content, "settings", "levels_collection.json") if args.content else CATALOGUE
    with open(catalogue) as f:
        files = json.load(f)["Levels"]
    try:
        positions = parse_levels(args.levels, len(files)) if args.levels else list(range(1, len(files) + 1))
    except ValueError as e:
        ap.error(str(e))
    if args.rounds < 1 or args.jobs < 1: ap.error("--rounds and --jobs must be at least 1")
    if not os.access(args.program, os.X_OK): ap.error("no program at %s (build it first)" % args.program)

    started = time.monotonic()
    wins = {p: 0 for p in positions}
    played = {p: 0 for p in positions}
    errors = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        # Distinct seeds for every round of every level.
        jobs = [pool.submit(play, args.program, args.content, p - 1, args.seed + 1000 * p + r, args.timeout)
                for r in range(args.rounds) for p in positions]
        for job in concurrent.futures.as_completed(jobs):
            index, seed, won, error = job.result()
            if won is None:
                errors.append("level %d, seed %d: %s" % (index + 1, seed, error))
                continue
            played[index + 1] += 1
            wins[index + 1] += 1 if won else 0

    print("| level | file | rounds | player wins | win % | target |")
    print("|---:|---|---:|---:|---:|---|")
    missed = 0
    for p in positions:
        lo, hi = target(p)
        pct = 100.0 * wins[p] / played[p] if played[p] else 0.0
        ok = played[p] > 0 and lo <= pct <= hi
        missed += 0 if ok else 1
        goal = ">= %d %%" % lo if hi >= 100 else "%d-%d %%" % (lo, hi)
        print("| %d | %s | %d | %d | %.1f | %s%s |" % (p, os.path.basename(files[p - 1]), played[p], wins[p], pct,
                                                     goal, "" if ok else " MISSED"))
    for e in errors:
        print("error: " + e, file=sys.stderr)
    print("%d runs in %.0f s with %d processes; %d levels miss their target, %d runs failed" % (
        sum(played.values()) + len(errors), time.monotonic() - started, args.jobs, missed, len(errors)))
    return 1 if missed or errors else 0

if __name__ == "__main__":
    sys.exit(main())
