"""The program under test: the demo project prepared for the soak (every watch logged and
charted, logging started by its schedule, the chart window open) and the process itself,
started again after a crash."""
import datetime
import os
import re
import shutil
import subprocess
import threading
import time

# A project's times are days since 1899-12-30 (the program runs in UTC here).
EPOCH = datetime.datetime(1899, 12, 30, tzinfo=datetime.timezone.utc)


def day_number(moment):
    return (moment - EPOCH).total_seconds() / 86400.0


def _logged(match):
    """A watch of controller memory is logged (and so charted)."""
    block = match.group(1)
    reference = re.search(r"<Reference>([^<]*)</Reference>", block)
    kind = re.search(r"<WatchType>([^<]*)</WatchType>", block)
    if not reference or reference.group(1) == "-" or (kind and "button" in kind.group(1)):
        return match.group(0)
    return "<Watch>%s  <Log>True</Log>\n    </Watch>" % block


def prepare_project(source_dir, files, minutes):
    """Copies the demo project into the data folder and turns on logging and the chart.
    Returns the project file, the log file and the watches' IDs by description."""
    projects = os.path.join(files, "Projects")
    os.makedirs(projects, exist_ok=True)
    for name in os.listdir(source_dir):
        shutil.copy(os.path.join(source_dir, name), projects)
    project = os.path.join(projects, "Demo.xml")
    log_file = os.path.join(files, "LogFiles", "soak.csv")
    os.makedirs(os.path.dirname(log_file), exist_ok=True)
    with open(project, encoding="utf-8") as f:
        text = f.read()
    start = datetime.datetime.now(datetime.timezone.utc) - datetime.timedelta(minutes=2)
    settings = {"LogFile": log_file, "LogScheduled": "True",
                "LogScheduledStart": "%.8f" % day_number(start),
                "LogScheduledDuration": str(minutes // 60 + 2)}
    for key, value in settings.items():
        text = re.sub(r"<%s>[^<]*</%s>|<%s />" % (key, key, key),
                      "<%s>%s</%s>" % (key, value, key), text)
    text = re.sub(r"<Watch>(.*?)</Watch>", _logged, text, flags=re.S)
    with open(project, "w", encoding="utf-8") as f:
        f.write(text)
    # The chart window comes up with the project.
    with open(os.path.join(files, "orvane.ini"), "w", encoding="utf-8") as f:
        f.write("[LastProject]\r\nChartState=1\r\n")
    watches = {}
    for block in re.findall(r"<Watch>(.*?)</Watch>", text, re.S):
        description = re.search(r"<Description>([^<]*)</Description>", block)
        watch_id = re.search(r"<WatchID>(\d+)</WatchID>", block)
        if description and watch_id:
            watches[description.group(1)] = int(watch_id.group(1))
    return project, log_file, watches


class Program:
    """orvane offscreen on the project, writing the soak trace; started again when it
    ends before the soak does."""

    def __init__(self, binary, files, ports, project, trace, work):
        self._command = [binary, "--data-dir", files, "--skip-interaction", "--debug"]
        self._project = project
        self._env = dict(os.environ, QT_QPA_PLATFORM="offscreen", TZ="UTC",
                         ORVANE_PORTS_DIR=ports, ORVANE_SOAK_TRACE=trace)
        self._work = work
        self.process = None
        self.starts = 0
        self.ends = []      # (time, status) of every end before the soak's
        self.restarts = []  # (time, reason) of every restart the soak made
        self._lock = threading.Lock()

    def start(self, seconds):
        self.starts += 1
        log = open(os.path.join(self._work, "program-%d.log" % self.starts), "wb")
        self.process = subprocess.Popen(
            self._command + ["--quit-after", str(int(seconds)), self._project],
            env=self._env, stdout=log, stderr=subprocess.STDOUT)
        log.close()

    def check(self, seconds_left):
        """Notes an early end and starts the program again; True when it had ended."""
        with self._lock:
            status = self.process.poll()
            if status is None:
                return False
            self.ends.append((time.time(), status))
            if seconds_left > 20:
                self.start(seconds_left)
            return True

    def restart(self, reason, seconds_left):
        """Ends the program and starts it again (it stopped working on the bus)."""
        with self._lock:
            self.restarts.append((time.time(), reason))
            self._stop()
            self.start(seconds_left)

    def resident_kb(self):
        try:
            with open("/proc/%d/status" % self.process.pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return None

    def finish(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return self._stop()

    def _stop(self):
        self.process.terminate()
        try:
            return self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return self.process.wait()
