"""The simulated bus: the simulator process, its control socket and a sampler that keeps
the history of the controllers' memory the program reads."""
import bisect
import os
import socket
import subprocess
import threading
import time

MEMORY_TYPES = ("ram", "eeprom", "xram", "xeeprom")
SAMPLE_SECONDS = 0.05


class Control:
    """One connection to the simulator's control socket; safe to share between threads."""

    def __init__(self, path):
        self._socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._socket.connect(path)
        self._file = self._socket.makefile("rwb")
        self._lock = threading.Lock()

    def send(self, command):
        with self._lock:
            self._file.write(command.encode() + b"\n")
            self._file.flush()
            return self._file.readline().decode(errors="replace").strip()

    def close(self):
        self._file.close()
        self._socket.close()


class Simulator:
    """orvane-sim on a scenario with a control socket, its ports and files in `work`."""

    def __init__(self, binary, scenario, work, seconds):
        # The line trace: what the controllers answered, and when (seconds since the start).
        self.line_trace = os.path.join(work, "line.trace")
        trace = ["--trace-file", self.line_trace]
        self.started = time.time()
        self.ports = os.path.join(work, "ports")
        self.files = os.path.join(work, "files")
        self.socket_path = os.path.join(work, "sim.sock")
        os.makedirs(self.ports, exist_ok=True)
        os.makedirs(self.files, exist_ok=True)
        self._log = open(os.path.join(work, "sim.log"), "wb")
        self.process = subprocess.Popen(
            [binary, scenario, "--ports-dir", self.ports, "--files", self.files,
             "--control", self.socket_path, "--duration", str(int(seconds))] + trace,
            stdout=self._log, stderr=subprocess.STDOUT)
        self.control = None

    def wait_ready(self, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.path.exists(os.path.join(self.ports, "COM7")) and os.path.exists(self.socket_path):
                self.control = Control(self.socket_path)
                return True
            if self.process.poll() is not None:
                return False
            time.sleep(0.05)
        return False

    def stop(self):
        if self.control:
            self.control.close()
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._log.close()


class MemoryHistory:
    """Per station and memory type: the sampled block as segments [first, last, bytes],
    a new segment whenever the block changed."""

    def __init__(self):
        self._blocks = {}   # (device, type) -> [low, high)
        self._segments = {}  # (device, type) -> ([first times], [segments])
        self._answers = {}   # (device, type) -> ([times], [(address, bytes)])
        self._lock = threading.Lock()

    def cover(self, device, memory_type, address, length):
        key = (device, memory_type)
        with self._lock:
            low, high = self._blocks.get(key, (address, address + length))
            wanted = (min(low, address), max(high, address + length))
            if wanted != self._blocks.get(key):
                self._blocks[key] = wanted
                self._segments.setdefault(key, ([], []))

    def blocks(self):
        with self._lock:
            return dict(self._blocks)

    def add(self, key, block, data, moment):
        with self._lock:
            if self._blocks.get(key) != block:
                return  # the block grew meanwhile: the next sample has it whole
            firsts, segments = self._segments[key]
            if segments and segments[-1][2] == data and segments[-1][3] == block[0]:
                segments[-1][1] = moment
                return
            firsts.append(moment)
            segments.append([moment, moment, data, block[0]])

    def add_answer(self, key, address, data, moment):
        """A controller's answer: its memory held these bytes at that moment, however short
        a time (a sample 50 ms later may have missed them). Answers come in time order."""
        times, answers = self._answers.setdefault(key, ([], []))
        times.append(moment)
        answers.append((address, data))

    def held(self, device, memory_type, address, data, since, until):
        """The last time, between the two times, at which the bytes were held at the
        address, by a sample or an answer; None when they were not."""
        sampled = self._sampled(device, memory_type, address, data, since, until)
        answered = self._answered(device, memory_type, address, data, since, until)
        return max((t for t in (sampled, answered) if t is not None), default=None)

    def _sampled(self, device, memory_type, address, data, since, until):
        firsts, segments = self._segments.get((device, memory_type), ([], []))
        for index in range(bisect.bisect_right(firsts, until) - 1, -1, -1):
            first, last, block, low = segments[index]
            if last < since:
                break
            offset = address - low
            if 0 <= offset and block[offset:offset + len(data)] == data:
                return min(last, until)
        return None

    def _answered(self, device, memory_type, address, data, since, until):
        times, answers = self._answers.get((device, memory_type), ([], []))
        for index in range(bisect.bisect_right(times, until) - 1, -1, -1):
            if times[index] < since:
                break
            low, block = answers[index]
            offset = address - low
            if 0 <= offset and block[offset:offset + len(data)] == data:
                return times[index]
        return None

    def covered_since(self, device, memory_type, address, length):
        """The time of the first sample that held the whole range, or None."""
        firsts, segments = self._segments.get((device, memory_type), ([], []))
        for first, _, block, low in segments:
            if low <= address and address + length - low <= len(block):
                return first
        return None


class Sampler(threading.Thread):
    """Peeks every covered block every 50 ms into the history."""

    def __init__(self, control, history):
        super().__init__(daemon=True)
        self._control = control
        self._history = history
        self._halt = threading.Event()
        self.errors = 0

    def run(self):
        while not self._halt.wait(SAMPLE_SECONDS):
            for key, block in self._history.blocks().items():
                self._sample(key, block)

    def _sample(self, key, block):
        device, memory_type = key
        before = time.time()
        try:
            reply = self._control.send("peek %d %s %d %d" % (
                device, MEMORY_TYPES[memory_type], block[0], block[1] - block[0]))
        except OSError:
            self.errors += 1
            return
        moment = (before + time.time()) / 2
        if not reply.startswith("ok"):
            self.errors += 1
            return
        self._history.add(key, block, bytes.fromhex(reply[2:].replace(" ", "")), moment)

    def stop(self):
        self._halt.set()
        self.join()


# The read requests of the line trace and their memory types.
READ_CODES = {0x01: 0, 0x05: 1, 0x11: 2, 0x15: 3}


def add_answers(history, line_trace, started):
    """Every read answered in the simulator's line trace (whole, right after its request)
    into the history, at the simulator's start plus its line time."""
    try:
        with open(line_trace, encoding="ascii", errors="replace") as trace:
            lines = trace.read().splitlines()
    except OSError:
        return
    request = None
    for line in lines:
        frame = _frame(line)
        if frame is None:
            request = None
            continue
        moment, da, sa, code, data = frame
        if (request and code == request[2] + 1 and sa == request[0] and da == request[1]
                and len(data) == request[4]):
            key = (sa, READ_CODES[request[2]])
            history.add_answer(key, request[3], bytes(data), started + moment)
        request = None
        if code in READ_CODES and len(data) == 4:
            request = (da, sa, code, data[0] << 8 | data[1], data[2] << 8 | data[3])


def _frame(line):
    """(time, DA, SA, OBJ, data) of a good frame's line, None for anything else."""
    parts = line.split()
    if len(parts) < 5 or not parts[1].startswith("DA=") or not parts[2].startswith("SA="):
        return None
    try:
        data_at = next(i for i, part in enumerate(parts) if part.startswith("D="))
        data = [int(parts[data_at][2:], 16)] if parts[data_at] != "D=" else []
        data += [int(byte, 16) for byte in parts[data_at + 1:]]
        return (float(parts[0]), int(parts[1][3:], 16), int(parts[2][3:], 16),
                int(parts[3][4:], 16), data)
    except (StopIteration, ValueError):
        return None
