#!/usr/bin/env python3
"""Turns Google Benchmark's JSON output into the README's Markdown table.

    build/bench/vitrel_bench --benchmark_out=out/bench.json --benchmark_out_format=json
    scripts/bench_table.py out/bench.json             # the table
    scripts/bench_table.py --targets out/bench.json   # each speed target, met or missed
"""
import argparse
import json
import sys


def cell(row, name, digits):
    value = row.get(name)
    if value is None:
        return ""
    return f"{value:.{digits}f}"


def time_us(row):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[row.get("time_unit", "ns")]
    micros = row["real_time"] * scale
    return f"{micros:.3f}" if micros < 1 else f"{micros:.1f}"


STYLES = ("XP_Button", "XP_ToolBarButton", "Crystal", "IceBlock")
SIZES = ("195x119", "40x16", "800x240")


def micros(row):
    return row["real_time"] * {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[row.get("time_unit", "ns")]


def print_targets(rows):
    by_name = {row["name"]: row for row in rows if row.get("run_type") != "aggregate"}

    def report(what, passed, figures):
        print(f"- {what}: {'met' if passed else 'missed'} ({figures})")

    def matching(prefix, size):
        return [row for name, row in by_name.items() if name.startswith(prefix) and name.endswith("/" + size)]

    for size in ("195x119", "800x240"):
        peer = by_name.get(f"Peer/QPushButton/{size}")
        if peer is None:
            continue
        for style in STYLES:
            times = [micros(row) for row in matching(f"Redraw/{style}/", size)]
            if not times:
                continue
            xp = style.startswith("XP")
            limit = micros(peer) / 2 if xp else micros(peer)
            report(f"Redraw/{style} at {size} {'at most half' if xp else 'faster than'} Peer/QPushButton",
                   max(times) <= limit if xp else max(times) < limit,
                   f"{min(times):.1f}-{max(times):.1f} us against {limit:.1f} us")
    for style, limit in zip(STYLES, (6, 6, 15, 25)):
        ratios = [row["floor_ratio"] for row in matching(f"Redraw/{style}/", "195x119")]
        if ratios:
            report(f"Redraw/{style} at 195x119 within {limit} x the floor", max(ratios) <= limit,
                   f"floor_ratio {min(ratios):.2f}-{max(ratios):.2f}")
    for size in SIZES:
        ratios = [row["floor_ratio"] for row in matching("Flip/", size)]
        if ratios:
            report(f"Flip at {size} below 0.5 x the floor", max(ratios) < 0.5,
                   f"floor_ratio {min(ratios):.2f}-{max(ratios):.2f}")
        peer = by_name.get(f"Peer/QPushButtonFlip/{size}")
        times = [micros(row) for row in matching("QtFlip/", size)]
        if peer is not None and times:
            report(f"QtFlip at {size} faster than Peer/QPushButtonFlip", max(times) < micros(peer),
                   f"{min(times):.1f}-{max(times):.1f} us against {micros(peer):.1f} us")
    allocating = [name for name, row in by_name.items()
                  if name.split("/")[0] in ("Redraw", "Flip") and row.get("allocs", 0) > 0]
    report("0 allocations per Redraw and Flip", not allocating, ", ".join(allocating) or "none allocates")
    worst = max((row["ns_per_pixel"] / by_name[name.replace("/800x240", "/195x119")]["ns_per_pixel"]
                 for name, row in by_name.items()
                 if name.startswith("Redraw/") and name.endswith("/800x240")
                 and name.replace("/800x240", "/195x119") in by_name), default=0.0)
    report("Redraw ns_per_pixel at 800x240 at most 1.3 x that at 195x119", worst <= 1.3,
           f"largest ratio {worst:.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("json", help="the file vitrel_bench wrote with --benchmark_out_format=json")
    parser.add_argument("--targets", action="store_true", help="list the speed targets, each met or missed")
    args = parser.parse_args()
    try:
        with open(args.json, encoding="utf-8") as source:
            report = json.load(source)
    except (OSError, ValueError) as error:
        sys.exit(f"bench_table: {args.json}: {error}")
    context = report.get("context", {})
    if args.targets:
        print_targets(report.get("benchmarks", []))
        return
    print(f"<!-- {context.get('date', '?')}, {context.get('num_cpus', '?')} cpus -->")
    print("| case | time (µs) | floor_ratio | ns_per_pixel | allocs |")
    print("|---|---:|---:|---:|---:|")
    for row in report.get("benchmarks", []):
        if row.get("run_type") == "aggregate":
            continue
        label = f" ({row['label']})" if row.get("label") else ""
        print(f"| `{row['name']}`{label} | {time_us(row)} | {cell(row, 'floor_ratio', 2)} | "
              f"{cell(row, 'ns_per_pixel', 2)} | {cell(row, 'allocs', 2)} |")


if __name__ == "__main__":
    main()
