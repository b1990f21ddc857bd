#!/usr/bin/env python3
"""Medians of the pixel benchmark's raw lines (bench/pixel_bench.sh), side by side.
usage: summary.py RESULTS RUNS"""
import statistics
import sys

rows = []
for line in open(sys.argv[1], encoding="utf-8"):
    words = line.split()
    row = {"kind": words[0]}
    row.update(w.split("=", 1) for w in words[1:] if "=" in w)
    rows.append(row)


def median(key, **match):
    values = [float(r[key]) for r in rows
              if all(r.get(k) == v for k, v in match.items()) and key in r and float(r[key]) >= 0]
    return (statistics.median(values), len(values)) if values else (None, 0)


def seconds(value):
    return f"{value[0]:.3f} s" if value[0] is not None else "n/a"


def mib(value):
    return f"{value[0] / 1024:.0f} MiB" if value[0] is not None else "n/a"


def ratio(a, b):
    return f"{a[0] / b[0]:.2f}x" if a[0] is not None and b[0] else "n/a"


print(f"pixel benchmark, medians of up to {sys.argv[2]} runs (n = runs that gave a figure)")
errors = [r for r in rows if "error" in r]
for r in errors:
    print(f"  failed: {r['kind']} {r.get('subject', '')} {r.get('phase', r.get('stage', ''))}: {r['error']}")

if any(r["kind"] == "start" for r in rows):
    print("start-up (process start -> first row of cards drawn with posters)")
    for phase in ("first", "warm"):
        a = median("home_s", kind="start", subject="app", phase=phase)
        f = median("home_s", kind="start", subject="floor", phase=phase)
        print(f"  {phase:5}: app {seconds(a)} (n={a[1]}), bare Qt Quick window {seconds(f)} (n={f[1]}), ratio {ratio(a, f)}")
    for phase in ("first", "warm"):
        a = median("first_s", kind="start", subject="app", phase=phase)
        f = median("first_s", kind="start", subject="floor", phase=phase)
        print(f"  first pixels of any kind ({phase}): app {seconds(a)}, bare window {seconds(f)}, ratio {ratio(a, f)}")
    a_rss, a_pss = median("rss_kb", kind="start", subject="app", phase="warm"), median("pss_kb", kind="start", subject="app", phase="warm")
    f_rss, f_pss = median("rss_kb", kind="start", subject="floor", phase="warm"), median("pss_kb", kind="start", subject="floor", phase="warm")
    print(f"  memory at home (warm, process tree, 3 s after the row): app RSS {mib(a_rss)} PSS {mib(a_pss)};"
          f" bare window RSS {mib(f_rss)} PSS {mib(f_pss)}")

if any(r["kind"] == "play" for r in rows):
    print("OK on 立即播放 -> first video pixels (app) against launching bare mpv --vo=x11 -> first pixels")
    for fmt in ("hls", "mp4"):
        a = median("video_s", kind="play", subject="app", format=fmt)
        m = median("video_s", kind="play", subject="mpv", format=fmt)
        print(f"  {fmt}: app {seconds(a)} (n={a[1]}), mpv {seconds(m)} (n={m[1]}), ratio {ratio(a, m)}")
    for fmt in ("hls", "mp4"):
        r, p = median("rss_kb", kind="play", subject="app", format=fmt), median("pss_kb", kind="play", subject="app", format=fmt)
        print(f"  memory 3 s into the {fmt} episode: RSS {mib(r)} PSS {mib(p)}")

if any(r["kind"] == "web" for r in rows):
    print("web episode (process tree)")
    shown = median("page_s", kind="web", stage="shown")
    print(f"  OK on the episode -> its page's text on screen: {seconds(shown)} (n={shown[1]})")
    for stage in ("before", "open", "after"):
        r, p = median("rss_kb", kind="web", stage=stage), median("pss_kb", kind="web", stage=stage)
        procs = median("procs", kind="web", stage=stage)
        print(f"  {stage:6}: RSS {mib(r)} PSS {mib(p)}, processes {procs[0] if procs[0] is not None else 'n/a'}")
    before, after = median("rss_kb", kind="web", stage="before"), median("rss_kb", kind="web", stage="after")
    if before[0] is not None and after[0] is not None:
        print(f"  after leaving the web episode: {(after[0] - before[0]) / 1024:+.0f} MiB against before it was opened")
