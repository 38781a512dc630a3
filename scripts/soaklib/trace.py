"""Reading the program's soak trace (see app/polling/SoakTrace.h for its lines) and its
data log file."""
import bisect
import datetime
import os


class Run:
    __slots__ = ("time", "good", "others")

    def __init__(self, moment, others):
        self.time = moment
        self.good = {}         # watch ID -> (device, type, address, bytes, value)
        self.others = others   # "status=count" of the active watches


class Trace:
    def __init__(self):
        self.runs, self.stalls, self.beats, self.starts = [], [], [], []

    @staticmethod
    def read(path):
        trace = Trace()
        if not os.path.exists(path):
            return trace
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                trace._line(line.rstrip("\n").split(" ", 6))
        return trace

    def _line(self, parts):
        kind = parts[0]
        if kind == "run" and len(parts) >= 2:
            self.runs.append(Run(int(parts[1]) / 1000.0, " ".join(parts[3:])))
        elif kind == "good" and len(parts) >= 6 and self.runs:
            watch, device, memory_type = (int(p) for p in parts[1:4])
            value = parts[6] if len(parts) > 6 else ""
            self.runs[-1].good[watch] = (device, memory_type, int(parts[4], 16),
                                         bytes.fromhex(parts[5]), value)
        elif kind == "stall" and len(parts) >= 3:
            self.stalls.append((int(parts[1]) / 1000.0, int(parts[2])))
        elif kind == "beat" and len(parts) >= 3:
            self.beats.append((int(parts[1]) / 1000.0, int(parts[2])))
        elif kind == "start" and len(parts) >= 2:
            self.starts.append(int(parts[1]) / 1000.0)


BEAT_WINDOW_S = 10.0


def start_ups(trace):
    """Each start of the program up to its first update run."""
    times = [run.time for run in trace.runs]
    periods = []
    for start in trace.starts:
        index = bisect.bisect_left(times, start)
        periods.append((start, times[index] if index < len(times) else float("inf")))
    return periods


def stalls(trace):
    """The stalls after start-up, those during start-up, and the longest gap of the GUI
    thread after start-up (ms)."""
    periods = start_ups(trace)

    def starting(first, last):
        return any(first <= end and begin <= last for begin, end in periods)

    running = [(t, gap) for t, gap in trace.stalls if not starting(t - gap / 1000.0, t)]
    during_start = [(t, gap) for t, gap in trace.stalls if starting(t - gap / 1000.0, t)]
    beats = [gap for t, gap in trace.beats if not starting(t - BEAT_WINDOW_S, t)]
    return running, during_start, max(beats + [gap for _, gap in running] + [0])


def ranges_in(path, offset):
    """The memory ranges of the "good" lines from `offset` on, and the new offset."""
    found = set()
    if not os.path.exists(path):
        return found, offset
    with open(path, "rb") as f:
        f.seek(offset)
        data = f.read()
    end = data.rfind(b"\n") + 1
    for line in data[:end].split(b"\n"):
        parts = line.split(b" ", 6)
        if parts[0] == b"good" and len(parts) >= 6:
            found.add((int(parts[2]), int(parts[3]), int(parts[4], 16), len(parts[5]) // 2))
    return found, offset + end


class LogLine:
    __slots__ = ("time", "fields")

    def __init__(self, moment, fields):
        self.time, self.fields = moment, fields


def read_log(path, watches):
    """The data lines of a log file as (time, {watch ID: field}); the columns are named
    by the watches' descriptions."""
    if not os.path.exists(path):
        return []
    with open(path, encoding="cp1252", errors="replace", newline="") as f:
        lines = f.read().split("\r\n")
    if "[LogData]" not in lines:
        return []
    at = lines.index("[LogData]")
    columns = [watches.get(c.strip('"')) for c in lines[at + 1].split(";")[2:]]
    result = []
    for line in lines[at + 2:]:
        fields = [f.strip('"') for f in line.split(";")]
        if len(fields) < 2:
            continue
        moment = datetime.datetime.strptime(fields[0] + " " + fields[1], "%d/%m/%Y %H:%M:%S.%f")
        moment = moment.replace(tzinfo=datetime.timezone.utc).timestamp()
        result.append(LogLine(moment, dict(zip(columns, fields[2:]))))
    return result
