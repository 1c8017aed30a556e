#!/usr/bin/env python3
"""The desktop window measured as a user meets it: Xvfb, real X input events (XTest, through
xdotool), and the CPU time, memory and threads of the program process from /proc.

    bench/window_bench.py BUILD_DIR

Prints one table. CPU time is the sum of every thread's time on a CPU (schedstat, in
nanoseconds), so a few milliseconds are measured, not sampled in clock ticks.
"""
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SCREEN = (1400, 1000)  # fits the window at scale 2, not at 2.5
STARTS = 7
MOVES = 300
CLICKS = 15
LAUNCH = 1000  # "Frequency Analyses"
EXIT = 1013


def cpu_ns(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def status(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return line.split()[1]
    return "?"


class Xvfb:
    def __init__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
             "-nolisten", "tcp", "-noreset"], pass_fds=[w],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                raise SystemExit("Xvfb did not start")
            number += chunk
        os.close(r)
        self.display = ":" + number.decode().strip()

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


class Program:
    """One run of the harness; its report lines arrive on a pipe."""

    def __init__(self, harness, display, home):
        r, w = os.pipe()
        # As a user starts it: SDL picks its video driver itself (the display check runs).
        env = dict(os.environ, DISPLAY=display,
                   XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"))
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("WAYLAND_DISPLAY", None)
        data = os.path.join(home, "data", "lumora")
        os.makedirs(data, exist_ok=True)
        self.started = time.monotonic()
        self.proc = subprocess.Popen([harness, data, str(w)], pass_fds=[w], env=env)
        os.close(w)
        self.fd = r
        self.buffer = b""
        self.presents = 0
        self.buttons = {}
        self.first_frame = None

    def pump(self, seconds):
        """Reads reports for `seconds` (or until the first frame when seconds is None)."""
        deadline = time.monotonic() + (seconds if seconds is not None else 30)
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                return
            chunk = os.read(self.fd, 4096)
            if not chunk:
                return
            self.buffer += chunk
            *lines, self.buffer = self.buffer.split(b"\n")
            first = False
            for line in lines:
                words = line.decode().split()
                if words[0] == "present":
                    self.presents += 1
                    if self.first_frame is None:
                        self.first_frame = time.monotonic() - self.started
                        self.first_frame_cpu = cpu_ns(self.proc.pid) / 1e6
                        first = True
                elif words[0] == "button":
                    self.buttons[int(words[1])] = tuple(int(v) for v in words[2:])
            if first and seconds is None:
                return

    def stop(self):
        self.proc.terminate()
        self.proc.wait()
        os.close(self.fd)


def xdotool(display, *args):
    subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), check=True)


def centre(rect, scale):
    left, top, right, bottom = rect
    return str(int((left + right) // 2 * scale)), str(int((top + bottom) // 2 * scale))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    harness = os.path.join(build, "lumora-window-harness")
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            raise SystemExit(f"{tool} is not installed: run scripts/deps")
    xvfb = Xvfb()
    home = tempfile.mkdtemp(prefix="lumora-window-bench-")
    rows = []
    try:
        starts = []
        start_cpu = []
        for _ in range(STARTS):
            shutil.rmtree(os.path.join(home, "config"), ignore_errors=True)
            program = Program(harness, xvfb.display, home)
            program.pump(None)
            starts.append(program.first_frame * 1000)
            start_cpu.append(program.first_frame_cpu)
            program.stop()
        shutil.rmtree(os.path.join(home, "config"), ignore_errors=True)

        program = Program(harness, xvfb.display, home)
        program.pump(None)
        program.pump(1.0)
        scale = 2  # the first start's pick on this screen
        pid = program.proc.pid

        before = cpu_ns(pid)
        program.pump(3.0)
        idle = (cpu_ns(pid) - before) / 1e6 / 3.0

        moves = []
        for i in range(MOVES):
            moves += ["mousemove", str(300 + (i * 7) % 900), str(700 + (i * 3) % 200)]
        presents = program.presents
        before = cpu_ns(pid)
        xdotool(xvfb.display, *moves)
        program.pump(0.5)
        per_move = (cpu_ns(pid) - before) / 1e6 / MOVES
        move_presents = program.presents - presents

        clicks = []
        for _ in range(CLICKS):
            x, y = centre(program.buttons[LAUNCH], scale)
            before = cpu_ns(pid)
            xdotool(xvfb.display, "mousemove", "--sync", x, y, "click", "1")
            program.pump(0.3)
            clicks.append((cpu_ns(pid) - before) / 1e6)
            x, y = centre(program.buttons[EXIT], scale)
            xdotool(xvfb.display, "mousemove", "--sync", x, y, "click", "1")
            program.pump(0.3)

        rss = status(pid, "VmHWM")
        threads = status(pid, "Threads")
        program.stop()
        rows = [
            ("start to first frame (median of %d)" % STARTS, "%.1f ms" % statistics.median(starts),
             "<= 50 ms"),
            ("  CPU until the first frame (median)", "%.1f ms" % statistics.median(start_cpu), ""),
            ("idle, CPU per second", "%.3f ms" % idle, "0"),
            ("pointer move over nothing, CPU", "%.4f ms" % per_move, "<= 0.2 ms"),
            ("  presents during %d moves" % MOVES, str(move_presents), "0"),
            ("click that opens a window, scale 2, CPU (median)",
             "%.2f ms" % statistics.median(clicks), "<= 3 ms"),
            ("peak resident memory", "%.1f MB" % (int(rss) / 1024), "<= 30 MB"),
            ("threads", threads, "as SDL needs"),
        ]
    finally:
        xvfb.stop()
        shutil.rmtree(home, ignore_errors=True)
    width = max(len(r[0]) for r in rows)
    print("\nThe desktop window (Xvfb %dx%d, XTest events, CPU of the program process)" % SCREEN)
    print("load average when done: %.1f on %d CPUs" % (os.getloadavg()[0], os.cpu_count()))
    print("%-*s  %12s  %s" % (width, "measure", "measured", "target"))
    for name, value, target in rows:
        print("%-*s  %12s  %s" % (width, name, value, target))


if __name__ == "__main__":
    main()
