"""The soak's report: a summary table, then the details behind every non-zero figure."""
import datetime


def clock(moment):
    return datetime.datetime.fromtimestamp(moment, datetime.timezone.utc).strftime("%H:%M:%S.%f")[:-3]


def percentile(values, share):
    if not values:
        return 0.0
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def summary(result):
    f = result["findings"]
    memory = result["memory"]
    growth = (memory[-1][1] - memory[0][1]) if len(memory) > 1 else 0
    rows = [
        ("minutes", "%.1f" % result["minutes"]),
        ("faults injected", str(result["injected"])),
        ("update runs traced", str(result["runs"])),
        ("good values checked", "%d (%d before the sampler covered them)" % (f.reads, f.unchecked)),
        ("stale shown as fresh", str(len(f.stale))),
        ("data-log lines", str(f.log_lines)),
        ("lost log lines", str(len(f.lost_lines))),
        ("wrong log lines", "%d (%d of them values from stale bytes)" % (
            len(f.wrong_lines), sum(1 for _, why in f.wrong_lines if "stale" in why))),
        ("crashes / early ends", "%d / %d" % (result["crashes"], len(result["ends"]))),
        ("restarts for no recovery", str(len(result["restarts"]))),
        ("resident memory", "%s kB after 1 min, %s kB at the end" % (
            memory[0][1] if memory else "-", memory[-1][1] if memory else "-")),
        ("memory growth", "%+d kB" % growth),
        ("longest GUI-thread stall", "%d ms (%d stalls over 100 ms; start-up: %s ms)" % (
            result["longest_stall"], len(result["stalls"]),
            "/".join(str(gap) for _, gap in result["start_stalls"]) or "none over 100")),
        ("longest time without an update run (restarts included)", "%.1f s (from %s)" % result["run_gap"]),
        ("age of shown values", "median %.2f s, 99%% %.2f s, max %.2f s (stale above %.0f s)" % (
            percentile(f.ages, 0.5), percentile(f.ages, 0.99), max(f.ages, default=0.0),
            result["window"])),
    ]
    width = max(len(name) for name, _ in rows)
    return ["%-*s  %s" % (width, name, value) for name, value in rows]


def details(result):
    f = result["findings"]
    lines = ["", "Per fault: seconds until every watch was good again after it; stale values shown"
                 " as fresh from its start to the end of its quiet (longest age; never held); the"
                 " active watches' states at the quiet's end:"]
    for (name, back), (_, stale, age, never, others) in zip(result["recoveries"], result["steps"]):
        lines.append("  %-30s %-14s stale %5d%s%s  %s" % (
            name, "%.1f s" % back if back is not None else "NOT RECOVERED", stale,
            " (%.0f s)" % age if age is not None else "", " (%d never)" % never if never else "",
            others))
    lines.append("  (%d watches good in a normal run)" % result["full"])
    lines += _examples("Stale shown as fresh", [
        "%s watch %d showed %r from bytes %s, %s" % (
            clock(t), w, v, b, "held %.1f s before" % age if age is not None else "never held")
        for t, w, v, b, age in f.stale])
    lines += _examples("Wrong log lines", ["%s %s" % (clock(t), why) for t, why in f.wrong_lines])
    lines += _examples("Lost log lines (runs without a line)", [clock(t) for t in f.lost_lines])
    lines += _examples("Early ends of the program", [
        "%s status %d" % (clock(t), status) for t, status in result["ends"]])
    lines += _examples("Restarts by the soak", [
        "%s %s" % (clock(t), reason) for t, reason in result["restarts"]])
    lines += _examples("GUI-thread stalls over 100 ms", [
        "%s %d ms" % (clock(t), gap) for t, gap in result["stalls"]])
    lines += ["", "Resident memory each minute (kB): " + " ".join(str(kb) for _, kb in result["memory"])]
    lines += ["", "Faults sent:"] + ["  %s %-28s %-36s %s" % (clock(t), name, command, reply)
                                     for t, name, command, reply in result["sent"]]
    return lines


def _examples(title, entries, limit=20):
    if not entries:
        return []
    lines = ["", "%s: %d" % (title, len(entries))]
    lines += ["  " + entry for entry in entries[:limit]]
    if len(entries) > limit:
        lines.append("  ... and %d more" % (len(entries) - limit))
    return lines
