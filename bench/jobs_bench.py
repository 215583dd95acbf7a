#!/usr/bin/env python3
"""How a batch of headless matches at one stored level scales with --jobs.

Plays the same batch (--levels L --matches N --seed 1, a fresh settings folder each run) with
each worker count, interleaved over several rounds, and prints per count the median wall
time, matches per second, the speed-up over one worker, its share of the ideal J times, and
the peak resident memory of the largest process (a worker), with the machine's load average
when each round began. The aim: speed-up >= 0.8 x J for J up to the cores, and a worker's peak
memory the same for a short batch as for a long one.

  bench/jobs_bench.py BUILD/football [--matches N] [--level L] [--jobs 1,2,4,8,15] [--rounds R]
"""
import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time


def play(binary, matches, level, jobs):
    """Wall seconds of one batch, the peak RSS (KiB) of its largest process and the CPU seconds
    of all its processes."""
    with tempfile.TemporaryDirectory(prefix="football-jobs-") as folder:
        args = [binary, "--headless", "--levels", str(level), "--matches", str(matches), "--jobs", str(jobs),
                "--seed", "1", "--summary-json", "--settings", os.path.join(folder, "settings.json")]
        # A fresh interpreter child per batch, so RUSAGE_CHILDREN's peak is this batch's alone.
        probe = ("import resource,subprocess,sys,time;t=time.perf_counter();"
                 "r=subprocess.run(sys.argv[1:],stdout=subprocess.PIPE,stderr=subprocess.DEVNULL);"
                 "w=time.perf_counter()-t;lines=r.stdout.count(b'\\n');"
                 "u=resource.getrusage(resource.RUSAGE_CHILDREN);"
                 "print(r.returncode,w,lines,u.ru_maxrss,u.ru_utime+u.ru_stime)")
        out = subprocess.run([sys.executable, "-c", probe] + args, stdout=subprocess.PIPE, check=True, text=True)
        code, wall, lines, rss, cpu = out.stdout.split()
        if int(code) != 0 or int(lines) != matches:
            sys.exit(f"jobs_bench: the batch with --jobs {jobs} failed (exit {code}, {lines} of {matches} summaries)")
        return float(wall), int(rss), float(cpu)


def main():
    cores = len(os.sched_getaffinity(0))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--matches", type=int, default=2000)
    parser.add_argument("--level", type=int, default=3)
    parser.add_argument("--jobs", default=",".join(str(j) for j in sorted({1, 2, 4, 8, cores}) if j <= cores))
    parser.add_argument("--rounds", type=int, default=3)
    o = parser.parse_args()
    counts = [int(j) for j in o.jobs.split(",")]

    walls = {j: [] for j in counts}
    rss = {j: [] for j in counts}
    cpu = {j: [] for j in counts}
    loads = []
    for r in range(o.rounds):
        for j in counts:
            loads.append(os.getloadavg()[0])
            wall, peak, seconds = play(o.binary, o.matches, o.level, j)
            walls[j].append(wall)
            rss[j].append(peak)
            cpu[j].append(seconds)
            print(f"round {r + 1}, --jobs {j}: {wall:.2f} s, peak {peak / 1024:.0f} MiB", file=sys.stderr)

    base = statistics.median(walls[counts[0]]) * counts[0]
    print(f"{o.matches} matches at stored level {o.level}, {o.rounds} rounds, {cores} cores; "
          f"load average before the runs {min(loads):.1f} to {max(loads):.1f}")
    # CPU ms a match that stays put while the speed-up falls short means the cores were busy
    # elsewhere, not that the workers did more.
    print(f"{'jobs':>5} {'wall s':>8} {'matches/s':>10} {'speed-up':>9} {'of J':>6} {'cpu ms/match':>13} {'peak MiB':>9}")
    for j in counts:
        wall = statistics.median(walls[j])
        speedup = base / wall
        print(f"{j:>5} {wall:>8.2f} {o.matches / wall:>10.1f} {speedup:>9.2f} {speedup / j:>6.2f} "
              f"{1000 * statistics.median(cpu[j]) / o.matches:>13.1f} {statistics.median(rss[j]) / 1024:>9.0f}")


if __name__ == "__main__":
    main()
