"""The checks: every value the program showed as "good" against the bytes the simulator
held around that run, every data-log line against the run that wrote it, and how the
program came back after each fault."""
import bisect
import os

# A value shown "good" is stale when the simulator last held its bytes more than WINDOW_S
# before the run (SOAK_WINDOW_S overrides it). The program keeps a value fresh until the
# controller answers with another one; at 1,200 baud the demo's values come round every 5
# to 8 s, so the window stands above that. SLACK_S covers the sampler's 50 ms period and
# the time an answer takes to reach the cache; ages are looked for up to SEARCH_S back.
WINDOW_S = float(os.environ.get("SOAK_WINDOW_S", "10"))
SLACK_S = 0.2
SEARCH_S = 120.0
# A log line belongs to the run whose trace line is this close to it.
LOG_MATCH_S = 0.04


class Findings:
    def __init__(self):
        self.reads = 0
        self.stale = []          # (time, watch, value, bytes, age or None)
        self.unchecked = 0       # reads before the sampler covered their range
        self.ages = []           # seconds since the simulator last held the shown bytes
        self.log_lines = 0
        self.lost_lines = []     # run times without a log line
        self.wrong_lines = []    # (time, why)


def check_reads(trace, history, findings):
    stale_runs = {}
    for run in trace.runs:
        for watch, (device, memory_type, address, data, value) in run.good.items():
            findings.reads += 1
            covered = history.covered_since(device, memory_type, address, len(data))
            if covered is None or covered > run.time:
                findings.unchecked += 1
                continue
            last = history.held(device, memory_type, address, data, run.time - SEARCH_S,
                                run.time + SLACK_S)
            age = None if last is None else max(0.0, run.time - last)
            if age is not None:
                findings.ages.append(age)
            if age is None or age > WINDOW_S:
                findings.stale.append((run.time, watch, value, data.hex(), age))
                stale_runs.setdefault(run.time, set()).add(watch)
    return stale_runs


def same_value(field, shown):
    """A log field is the shown value as the log writes it: the same text, the same number
    (decimal comma), or -1 for a plain value that is no number."""
    field, shown = field.strip().replace(",", "."), shown.strip()
    if field == shown.replace(",", "."):
        return True
    try:
        number = float(field)
    except ValueError:
        return False
    try:
        return float(shown.replace(",", ".")) == number
    except ValueError:
        return number == -1


def check_line(line, run, stale):
    for watch, field in line.fields.items():
        if watch is None:
            continue
        read = run.good.get(watch)
        if field == "":
            if read is not None:
                return "watch %d good but its field is empty" % watch
            continue
        if read is None:
            return "watch %d logged %r without a good read" % (watch, field)
        if not same_value(field, read[4]):
            return "watch %d logged %r, showed %r" % (watch, field, read[4])
        if watch in stale:
            return "watch %d logged %r from stale bytes" % (watch, field)
    return None


def check_log(trace, lines, stale_runs, findings):
    findings.log_lines = len(lines)
    if not lines:
        return
    times = [run.time for run in trace.runs]
    matched = match_lines(trace, lines, stale_runs, findings)
    # Each start of the program logs from its first line (the schedule starts logging a
    # moment after the first runs) to its last (an ended program's queue may go unwritten).
    bounds = trace.starts[1:] + [float("inf")]
    line_times = [line.time for line in lines]
    for begin, end in zip(trace.starts, bounds):
        first = bisect.bisect_left(line_times, begin)
        last = bisect.bisect_left(line_times, end) - 1
        if first > last:
            continue
        for index in range(bisect.bisect_left(times, line_times[first]),
                           bisect.bisect_right(times, line_times[last])):
            if index not in matched:
                findings.lost_lines.append(times[index])


def match_lines(trace, lines, stale_runs, findings):
    """Checks every line against its run; the indices of the runs that have a line."""
    times = [run.time for run in trace.runs]
    matched = set()
    for line in lines:
        index = bisect.bisect_left(times, line.time - LOG_MATCH_S)
        if index >= len(times) or abs(times[index] - line.time) > LOG_MATCH_S:
            findings.wrong_lines.append((line.time, "no update run wrote it"))
            continue
        matched.add(index)
        why = check_line(line, trace.runs[index], stale_runs.get(times[index], set()))
        if why:
            findings.wrong_lines.append((line.time, why))
    return matched


def per_step(trace, windows, findings):
    """Per fault step (from its start to the end of its quiet): the stale reads, the
    longest age among them and the status counts at the quiet's end."""
    times = [run.time for run in trace.runs]
    result = []
    for name, begin, _, until in windows:
        stale = [entry for entry in findings.stale if begin <= entry[0] < until]
        ages = [entry[4] for entry in stale if entry[4] is not None]
        index = bisect.bisect_right(times, until) - 1
        others = state_at(trace, index, until)
        result.append((name, len(stale), max(ages, default=None),
                       len([e for e in stale if e[4] is None]), others))
    return result


def state_at(trace, index, moment):
    """The watches' states in the run at `index`, the last one before `moment`."""
    if index < 0 or moment - trace.runs[index].time > 1.0:
        return "no update run for %.0f s" % (moment - (trace.runs[index].time if index >= 0 else 0))
    run = trace.runs[index]
    return run.others or "no active watch in the update run"


def recoveries(trace, windows):
    """Per fault step: seconds from its end until a run showed every watch good again,
    None when none did before the next step."""
    full = max((len(run.good) for run in trace.runs), default=0)
    times = [run.time for run in trace.runs]
    result = []
    for name, _, quiet, until in windows:
        back = None
        for index in range(bisect.bisect_left(times, quiet), bisect.bisect_right(times, until)):
            if len(trace.runs[index].good) == full:
                back = times[index] - quiet
                break
        result.append((name, back))
    return result, full


def longest_run_gap(trace, since, until):
    times = [since] + [run.time for run in trace.runs if since <= run.time <= until] + [until]
    gaps = [(b - a, a) for a, b in zip(times, times[1:])]
    return max(gaps) if gaps else (0.0, since)
