"""The fault schedule: every fault the simulator can make, one after another, each for a
while and followed by a quiet spell in which the program should recover."""
import time

BOILER, ROOM_UNIT = 1, 100
FIRST_FIRMWARE, OTHER_FIRMWARE = "0x5E1A3C4D", "0x5E1B7A21"


def answer_fault(station, kind, param=0):
    return "fault %d %s any %d always" % (station, kind, param)


# (name, commands at the start, commands at the end, lasting). Ends clear every station's
# faults. A lasting fault stays on well beyond the stale window, so that a value kept
# "good" through it must show; the others are short.
STEPS = [
    ("bad check bytes", [answer_fault(BOILER, "bad-check")], [], True),
    ("gap in an answer (90 ms)", [answer_fault(BOILER, "gap", 90)], [], False),
    ("silence", [answer_fault(BOILER, "silence")], [], True),
    ("late answers (300 ms)", [answer_fault(BOILER, "late", 300)], [], False),
    ("NACKs", [answer_fault(BOILER, "nack")], [], True),
    ("answers 3 bytes too long", [answer_fault(BOILER, "length", 3)], [], False),
    ("answers 2 bytes too short", [answer_fault(BOILER, "length", -2)], [], False),
    ("interlopers", [answer_fault(BOILER, "interloper")], [], False),
    ("acknowledged, not stored", [answer_fault(BOILER, "ack-no-store")], [], False),
    ("room unit: bad check bytes", [answer_fault(ROOM_UNIT, "bad-check")], [], False),
    ("room unit: silence", [answer_fault(ROOM_UNIT, "silence")], [], True),
    ("mixed single faults", [answer_fault(BOILER, "late", 80).replace("always", "once"),
                             answer_fault(ROOM_UNIT, "gap", 80).replace("always", "once")],
     [], False),
    ("reboot", ["reboot %d" % BOILER], [], False),
    ("reboot with a new checksum", ["reboot %d %s" % (BOILER, OTHER_FIRMWARE)],
     ["reboot %d %s" % (BOILER, FIRST_FIRMWARE)], True),
    ("master disable", ["master-disable %d" % BOILER], ["reboot %d" % BOILER], True),
    ("another master's bus init", ["break"], [], False),
    ("port lost and returned", ["lose-port COM7"], ["return-port COM7"], True),
]
MIXED_EVERY_S = 2.0


def chosen_steps(names):
    """The steps named in `names` (comma-separated, as in SOAK_STEPS), all when empty."""
    wanted = [name.strip() for name in names.split(",") if name.strip()]
    unknown = [name for name in wanted if name not in {step[0] for step in STEPS}]
    if unknown:
        raise SystemExit("soak: no fault step named %s" % ", ".join(repr(n) for n in unknown))
    return [step for step in STEPS if not wanted or step[0] in wanted]


class Schedule:
    """Runs the steps in turn (again from the first when time is left), `lasting_s` or
    `short_s` seconds of fault and `quiet_s` seconds of quiet each; records what was sent
    and when."""

    def __init__(self, control, steps, lasting_s, short_s, quiet_s):
        self._control = control
        self.steps = steps
        self.lasting_s, self.short_s, self.quiet_s = lasting_s, short_s, quiet_s
        self.log = []       # (time, step name, command, reply)
        self.windows = []   # (step name, fault start, quiet start, quiet end)
        self.injected = 0

    def send(self, name, command):
        reply = self._control.send(command)
        self.log.append((time.time(), name, command, reply))
        if reply.startswith("ok") and command.split()[0] != "clear-faults":
            self.injected += 1
        return reply

    def run_step(self, index, alive):
        name, start, end, lasting = self.steps[index % len(self.steps)]
        on_s = self.lasting_s if lasting else self.short_s
        begin = time.time()
        for command in start:
            self.send(name, command)
        while alive() and time.time() < begin + on_s:
            time.sleep(min(MIXED_EVERY_S, max(0.0, begin + on_s - time.time())))
            if name.startswith("mixed"):
                for command in start:
                    self.send(name, command)
        quiet = time.time()
        for command in end + ["clear-faults %d" % BOILER, "clear-faults %d" % ROOM_UNIT]:
            self.send(name, command)
        while alive() and time.time() < quiet + self.quiet_s:
            time.sleep(0.2)
        self.windows.append((name, begin, quiet, time.time()))
