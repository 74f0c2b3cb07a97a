#!/usr/bin/env python3
"""Turns Google Benchmark's JSON output into the README's Markdown table.

    build/bench/vitrel_bench --benchmark_format=json > out/bench.json
    scripts/bench_table.py out/bench.json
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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("json", help="the file vitrel_bench wrote with --benchmark_format=json")
    args = parser.parse_args()
    try:
        with open(args.json, encoding="utf-8") as source:
            report = json.load(source)
    except (OSError, ValueError) as error:
        sys.exit(f"bench_table: {args.json}: {error}")
    context = report.get("context", {})
    print(f"<!-- {context.get('date', '?')}, {context.get('num_cpus', '?')} cpus, "
          f"{context.get('library_build_type', '?')} benchmark library -->")
    print("| case | time (µs) | floor_ratio | ns_per_pixel | allocs |")
    print("|---|---:|---:|---:|---:|")
    for row in report.get("benchmarks", []):
        if row.get("run_type") == "aggregate":
            continue
        print(f"| `{row['name']}` | {time_us(row)} | {cell(row, 'floor_ratio', 2)} | "
              f"{cell(row, 'ns_per_pixel', 2)} | {cell(row, 'allocs', 2)} |")


if __name__ == "__main__":
    main()
