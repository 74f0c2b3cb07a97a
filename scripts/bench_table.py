#!/usr/bin/env python3
"""Turns Google Benchmark's JSON output into the performance table.

    build/bench/vitrel_bench --benchmark_out=out/bench.json --benchmark_out_format=json
    scripts/bench_table.py out/bench.json             # the table
    scripts/bench_table.py --targets out/bench.json   # each target, met or missed

Each row stands for its fastest repetition: a busy machine only ever makes a
repetition slower. For the same reason the floor of a size is the fastest one
the whole run timed at that size (beside any row, or as a Floor row), and a
row's floor_ratio is its fastest repetition over that floor; a run that did
not say its sizes keeps the ratio its fastest repetition measured. Counts are not times: allocs is the most any
repetition made, wakeups_per_s, cpu_ms_per_s and bytes (kB held) the median
repetition's.
"""
import argparse
import json
import statistics
import sys

# The families whose rows run once per style, named FAMILY/STYLE/...: the
# styles judged are those the run measured, in the order it measured them.
STYLE_FAMILIES = ("Paint", "Redraw", "Resize", "Flip", "QtFlip", "QtClick", "Create", "CreateShown", "FirstCaption", "Rest", "Memory",
                  "GtkFlip", "GtkClick", "GtkCreate")
STATES = ("eNormal", "ePressed", "eFocus", "eHover", "eChecked")
MIN_REPETITIONS = 9


def micros(run):
    return run["real_time"] * {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[run.get("time_unit", "ns")]


class Row:
    """Every repetition of one benchmark."""

    def __init__(self, name):
        self.name = name
        self.runs = []
        self.errors = []
        self.floor_ns = None  # the run's fastest floor at this row's size

    def add(self, run):
        if run.get("error_occurred"):
            self.errors.append(run.get("error_message", "failed"))
        else:
            self.runs.append(run)

    @property
    def ok(self):
        return bool(self.runs) and not self.errors

    @property
    def fastest(self):
        return min(self.runs, key=micros)

    @property
    def us(self):
        return micros(self.fastest)

    def counter(self, name):
        if name == "floor_ratio" and self.floor_ns:
            return self.us * 1e3 / self.floor_ns
        if name == "allocs":
            values = [run[name] for run in self.runs if name in run]
            return max(values) if values else None
        if name in ("wakeups_per_s", "cpu_ms_per_s", "bytes"):
            values = [run[name] for run in self.runs if name in run]
            return statistics.median(values) if values else None
        return self.fastest.get(name)


def fastest_floors(rows):
    """The fastest floor of each size (by pixel count) in the whole run, in ns."""
    floors = {}
    for row in rows.values():
        for run in row.runs:
            pixels = run.get("pixels")
            if pixels is None:
                continue
            candidates = [run["floor_ns"]] if "floor_ns" in run else []
            if row.name.startswith("Floor/"):
                candidates.append(micros(run) * 1e3)
            for ns in candidates:
                floors[pixels] = min(floors.get(pixels, ns), ns)
    for row in rows.values():
        if row.ok:
            pixels = row.fastest.get("pixels")
            row.floor_ns = floors.get(pixels) if pixels is not None else None
    return floors


def load_rows(benchmarks):
    """The rows in the order they were registered, whatever order they ran in."""
    rows, order = {}, {}
    for run in benchmarks:
        if run.get("run_type") == "aggregate":
            continue
        name = run.get("run_name", run["name"])
        rows.setdefault(name, Row(name)).add(run)
        order.setdefault(name, (run.get("family_index", 0), run.get("per_family_instance_index", 0)))
    rows = {name: rows[name] for name in sorted(rows, key=lambda name: order[name])}
    fastest_floors(rows)
    return rows


def styles_in(rows):
    styles = {}
    for name in rows:
        parts = name.split("/")
        if len(parts) >= 2 and parts[0] in STYLE_FAMILIES:
            # Memory/Form300/STYLE is the Memory family's second row of a style.
            style = parts[2] if parts[1] == "Form300" and len(parts) >= 3 else parts[1]
            styles.setdefault(style, None)
    return tuple(styles)


def us_text(value):
    if value < 1:
        return f"{value:.3f}"
    if value < 1000:
        return f"{value:.1f}"
    return f"{value:,.0f}"


def kilobytes(value):
    return "" if value is None else f"{value / 1000:,.1f}"


def cell(value, digits):
    return "" if value is None else f"{value:.{digits}f}"


def print_table(rows):
    print("| case | time (µs) | floor_ratio | ns_per_pixel | allocs | wakeups/s | CPU ms/s | kB held | repetitions |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for row in rows.values():
        if not row.ok:
            print(f"| `{row.name}` | failed: {'; '.join(sorted(set(row.errors))) or 'no run'} | | | | | | | |")
            continue
        label = row.fastest.get("label")
        label = f" ({label})" if label else ""
        print(f"| `{row.name}`{label} | {us_text(row.us)} | {cell(row.counter('floor_ratio'), 2)} | "
              f"{cell(row.counter('ns_per_pixel'), 2)} | {cell(row.counter('allocs'), 2)} | "
              f"{cell(row.counter('wakeups_per_s'), 1)} | {cell(row.counter('cpu_ms_per_s'), 1)} | "
              f"{kilobytes(row.counter('bytes'))} | {len(row.runs)} |")


class Judge:
    def __init__(self, rows):
        self.rows = rows
        self.styles = styles_in(rows)
        self.lines = []

    def row(self, name):
        row = self.rows.get(name)
        return row if row is not None and row.ok else None

    def report(self, what, passed, figures):
        self.lines.append(f"- {what}: {'met' if passed else 'missed'} ({figures})")

    def absent(self, what, *names):
        failed = [name for name in names if self.row(name) is None]
        if failed:
            self.lines.append(f"- {what}: not judged (no figure for {', '.join(failed)})")
        return bool(failed)

    def times_peer(self, what, name, peer, factor):
        if self.absent(what, name, peer):
            return
        ours, theirs = self.row(name).us, self.row(peer).us
        self.report(what, ours <= factor * theirs,
                    f"{us_text(ours)} us against {factor:g} x {us_text(theirs)} us = {us_text(factor * theirs)} us; "
                    f"{ours / theirs:.2f} x")

    def styles_against_peer(self, what, family, size, peer, factor):
        names = [f"{family}/{style}/{size}" for style in self.styles]
        if self.absent(what, peer, *names):
            return
        theirs = self.row(peer).us
        figures = ", ".join(f"{style} {us_text(self.row(name).us)} us ({self.row(name).us / theirs:.2f} x)"
                            for style, name in zip(self.styles, names))
        passed = all(self.row(name).us <= factor * theirs for name in names)
        self.report(what, passed, f"{figures}; {peer} {us_text(theirs)} us")

    def within_us(self, what, names, limit):
        if self.absent(what, *names):
            return
        times = [self.row(name).us for name in names]
        self.report(what, max(times) <= limit,
                    ", ".join(f"{name} {us_text(t)} us" for name, t in zip(names, times)) + f" against {limit:g} us")

    def floor_ratios(self, what, names, limit):
        if self.absent(what, *names):
            return
        ratios = [self.row(name).counter("floor_ratio") for name in names]
        spread = f"{min(ratios):.2f}" if len(ratios) == 1 else f"{min(ratios):.2f}-{max(ratios):.2f}"
        self.report(what, max(ratios) <= limit, f"floor_ratio {spread}")


def print_targets(rows):
    judge = Judge(rows)
    styles = judge.styles
    for style in styles:
        judge.times_peer(f"Create/{style} at most 3 x Peer/QPushButtonCreate", f"Create/{style}",
                         "Peer/QPushButtonCreate", 3)
        judge.times_peer(f"CreateShown/{style} at most 3 x Peer/QPushButtonCreateShown", f"CreateShown/{style}",
                         "Peer/QPushButtonCreateShown", 3)
    judge.times_peer("Form300/Vitrel at most 3 x Form300/QPushButton", "Form300/Vitrel", "Form300/QPushButton", 3)
    judge.within_us("FirstCaption at most 3 us, every style", [f"FirstCaption/{style}" for style in styles], 3)
    for size in ("195x119", "800x240"):
        judge.styles_against_peer(f"QtFlip at {size} at most 0.25 x Peer/QPushButtonFlip", "QtFlip", size,
                                  f"Peer/QPushButtonFlip/{size}", 0.25)
    for size in ("195x119", "40x16", "800x240"):
        judge.styles_against_peer(f"QtClick at {size} at most 0.5 x Peer/QPushButtonClick", "QtClick", size,
                                  f"Peer/QPushButtonClick/{size}", 0.5)
    for size in ("195x119", "40x16", "800x240"):
        for style in styles:
            judge.times_peer(f"QtClickAfterSwitch/{style}/{size} at most 1.5 x QtClick",
                             f"QtClickAfterSwitch/{style}/{size}", f"QtClick/{style}/{size}", 1.5)
    for style in styles:
        what = f"Memory/Form300/{style} at most 4 x Peer/QPushButtonMemory/Form300 per button"
        peer = "Peer/QPushButtonMemory/Form300"
        if not judge.absent(what, f"Memory/Form300/{style}", peer):
            ours = judge.row(f"Memory/Form300/{style}").counter("bytes")
            theirs = judge.row(peer).counter("bytes")
            judge.report(what, ours <= 4 * theirs,
                         f"{kilobytes(ours)} kB against 4 x {kilobytes(theirs)} kB = {kilobytes(4 * theirs)} kB; "
                         f"{ours / theirs:.1f} x")
    for style in styles:
        # The lone button of the Memory rows is at the design size.
        what = f"Memory/{style} at most the pixels of one 195x119 frame"
        if not judge.absent(what, f"Memory/{style}"):
            ours = judge.row(f"Memory/{style}").counter("bytes")
            frame = 195 * 119 * 4
            judge.report(what, ours <= frame, f"{kilobytes(ours)} kB against {kilobytes(frame)} kB")
    for style in styles:
        # Wakeups are whole events in a second, less the loop's own: no
        # more than the peer's, to the whole wakeup.
        what = f"Rest/{style} wakes no more than Peer/QPushButtonRest"
        if not judge.absent(what, f"Rest/{style}", "Peer/QPushButtonRest"):
            wakeups = judge.row(f"Rest/{style}").counter("wakeups_per_s")
            peer = judge.row("Peer/QPushButtonRest").counter("wakeups_per_s")
            judge.report(what, round(wakeups) <= round(peer),
                         f"{wakeups:.1f} wakeups/s; Peer/QPushButtonRest {peer:.1f}")
    # The GTK button beside GtkButton, judged as the Qt widget beside QPushButton.
    for family, peer in (("GtkFlip", "Peer/GtkButtonFlip"), ("GtkClick", "Peer/GtkButtonClick")):
        for size in ("195x119", "40x16", "800x240"):
            judge.styles_against_peer(f"{family} at {size} at most 0.5 x {peer}", family, size, f"{peer}/{size}", 0.5)
    for style in styles:
        judge.times_peer(f"GtkCreate/{style} at most 2 x Peer/GtkButtonCreate", f"GtkCreate/{style}",
                         "Peer/GtkButtonCreate", 2)
    what = "GtkRest wakes no more than Peer/GtkButtonRest"
    if not judge.absent(what, "GtkRest", "Peer/GtkButtonRest"):
        wakeups = judge.row("GtkRest").counter("wakeups_per_s")
        peer = judge.row("Peer/GtkButtonRest").counter("wakeups_per_s")
        judge.report(what, round(wakeups) <= round(peer), f"{wakeups:.1f} wakeups/s; Peer/GtkButtonRest {peer:.1f}")
    for style in styles:
        judge.floor_ratios(f"Redraw/{style} at 195x119 at most 3 x the floor, every state",
                           [f"Redraw/{style}/{state}/195x119" for state in STATES], 3)
    for style in styles:
        limit = 4 if style.startswith("XP") else 6
        judge.floor_ratios(f"Paint/{style} at 195x119 at most {limit} x the floor, every state",
                           [f"Paint/{style}/{state}/195x119" for state in STATES], limit)
    for size in ("195x119", "800x240"):
        for style in styles:
            judge.floor_ratios(f"Resize/{style} at {size} at most 10 x the floor", [f"Resize/{style}/{size}"], 10)
    # A redraw of a kept face is a copy and the caption: at 800 x 240 within
    # twice the floor and the caption's own cost (its blend at the design size).
    caption = "DrawIconWCaption/caption"
    for style in styles:
        what = f"Redraw/{style} at 800x240 at most 2 x the floor + {caption}, every state"
        names = [f"Redraw/{style}/{state}/800x240" for state in STATES]
        if judge.absent(what, caption, *names):
            continue
        floor_us = judge.row(names[0]).floor_ns / 1e3 if judge.row(names[0]).floor_ns else None
        if floor_us is None:
            judge.lines.append(f"- {what}: not judged (no floor of the size)")
            continue
        limit = 2 * floor_us + judge.row(caption).us
        times = [judge.row(name).us for name in names]
        judge.report(what, max(times) <= limit,
                     f"{us_text(min(times))}-{us_text(max(times))} us against 2 x {us_text(floor_us)} + "
                     f"{us_text(judge.row(caption).us)} = {us_text(limit)} us")
    for size in ("195x119", "800x240"):
        peer = f"Peer/QPushButton/{size}"
        for style in styles:
            what = f"Redraw/{style} at {size} at least 2 x faster than {peer}, every state"
            names = [f"Redraw/{style}/{state}/{size}" for state in STATES]
            if judge.absent(what, peer, *names):
                continue
            times = [judge.row(name).us for name in names]
            theirs = judge.row(peer).us
            judge.report(what, max(times) <= theirs / 2,
                         f"{us_text(min(times))}-{us_text(max(times))} us against {us_text(theirs)} us / 2 = "
                         f"{us_text(theirs / 2)} us")
    zero = [row for name, row in rows.items() if name.split("/")[0] in ("Redraw", "Flip", "Resize") and row.ok]
    allocating = [f"{row.name} {row.counter('allocs'):.2f}" for row in zero if (row.counter("allocs") or 0) > 0]
    judge.report("0 allocations per Redraw, Flip and Resize", zero and not allocating,
                 ", ".join(allocating) if allocating else f"none of {len(zero)} rows allocates")
    for family, peer in (("QtFlip", "Peer/QPushButtonFlip"), ("QtClick", "Peer/QPushButtonClick")):
        over, figures = [], []
        for size in ("195x119", "40x16", "800x240"):
            theirs = judge.row(f"{peer}/{size}")
            if theirs is None:
                continue
            figures.append(f"{peer}/{size} {theirs.counter('allocs'):.1f}")
            for style in styles:
                ours = judge.row(f"{family}/{style}/{size}")
                if ours is not None and ours.counter("allocs") > theirs.counter("allocs"):
                    over.append(f"{ours.name} {ours.counter('allocs'):.1f}")
        if figures:
            judge.report(f"{family} allocates no more than {peer}", not over,
                         (", ".join(over) + " against " if over else "none above; ") + ", ".join(figures))
    fewest = min((len(row.runs) for row in rows.values() if row.ok), default=0)
    if fewest < MIN_REPETITIONS:
        print(f"(judged from as few as {fewest} repetitions of a row; the verdicts want at least "
              f"{MIN_REPETITIONS}: run without --benchmark_repetitions)")
    print("\n".join(judge.lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("json", help="the file vitrel_bench wrote with --benchmark_out_format=json")
    parser.add_argument("--targets", action="store_true", help="list the targets, each met or missed")
    args = parser.parse_args()
    try:
        with open(args.json, encoding="utf-8") as source:
            report = json.load(source)
    except (OSError, ValueError) as error:
        sys.exit(f"bench_table: {args.json}: {error}")
    rows = load_rows(report.get("benchmarks", []))
    if args.targets:
        print_targets(rows)
        return
    context = report.get("context", {})
    print(f"<!-- {context.get('date', '?')}, {context.get('num_cpus', '?')} cpus -->")
    print_table(rows)


if __name__ == "__main__":
    main()
