#!/usr/bin/python3
"""End to end with the monitoring system's own server: Debian's prometheus scrapes two
headless panels, each on its own simulated instrument, every second. The test switches both
outputs on through the automation port, asks the server's HTTP API for each bench's voltage
and compares it with what the simulators' load model gives (10 ohm: 5 V held; 2 ohm: the
1 A limit, so 2 V). Then it stops one simulator, which pulls that panel's line, and checks
that bench's link-up series goes 0 and its voltage gets no new sample while the other bench
goes on. Exit 0 on success, 77 when prometheus is not installed (reported skipped), 1 on a
failure.

The dashboard's queries (docs/grafana) run on the same server and must answer with data.

Usage: prometheus_e2e.py PSU_PANEL PSU_SIM DASHBOARD_JSON"""

import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

# The helpers shared with the other scripts that run whole panels.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from lab_processes import end_all, free_port  # noqa: E402

SKIP = 77
PROMETHEUS = "/usr/bin/prometheus"
LIMIT_S = 60  # the upper bound of every wait; each normally ends in seconds


def wait_for(what, condition, limit=LIMIT_S):
    deadline = time.monotonic() + limit
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what}")
        time.sleep(0.1)


def http_get(url):
    try:
        with urllib.request.urlopen(url, timeout=5) as answer:
            return answer.read().decode()
    except OSError:
        return None


def scpi(port, lines):
    """Sends the lines to the automation port and returns the answers to the queries."""
    with socket.create_connection(("127.0.0.1", port), timeout=20) as s:
        stream = s.makefile("rwb")
        answers = []
        for line in lines:
            stream.write((line + "\n").encode())
            stream.flush()
            if "?" in line:
                answers.append(stream.readline().decode().strip())
        return answers


def confirmed(port):
    # The protection's maximum is the last the panel reads when it connects: once it is
    # known, the link is confirmed and settings are taken.
    try:
        return scpi(port, [":VOLT:PROT? MAX"]) != ["9.91E+37"]
    except OSError:
        return False


class Prometheus:
    def __init__(self, port):
        self.base = f"http://127.0.0.1:{port}/api/v1/"

    def query(self, expression):
        text = http_get(self.base + "query?" + urllib.parse.urlencode({"query": expression}))
        if text is None:
            return None
        answer = json.loads(text)
        return answer["data"]["result"] if answer.get("status") == "success" else None

    def values(self, expression):
        """{bench: value} of an instant vector."""
        return {r["metric"].get("bench"): float(r["value"][1])
                for r in (self.query(expression) or [])}

    def last_sample_time(self, metric, bench):
        result = self.query(f'{metric}{{bench="{bench}"}}[5m]') or []
        return max((float(t) for r in result for t, _ in r["values"]), default=None)


def main():
    if not os.access(PROMETHEUS, os.X_OK):
        print("skipped: Debian's prometheus is not installed; scripts/setup installs it")
        return SKIP
    panel, simulator, dashboard = sys.argv[1], sys.argv[2], sys.argv[3]
    work = tempfile.mkdtemp(prefix="psu-prometheus-")
    children = []
    try:
        benches = {"cv": {"load": "10", "volts": 5.0}, "cc": {"load": "2", "volts": 2.0}}
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        for name, bench in benches.items():
            link = os.path.join(work, name)
            bench["sim"] = subprocess.Popen([simulator, "--link", link, "--load", bench["load"]],
                                            stdout=subprocess.DEVNULL)
            children.append(bench["sim"])
            wait_for(f"the simulator's link {link}", lambda: os.path.exists(link))
            bench["metrics"], bench["scpi"] = free_port(), free_port()
            bench["log"] = os.path.join(work, name + ".log")
            with open(bench["log"], "w") as log:
                children.append(subprocess.Popen(
                    [panel, "-platform", "offscreen", "--port", link, "--connect",
                     "--listen", f"127.0.0.1:{bench['scpi']}",
                     "--metrics", f"127.0.0.1:{bench['metrics']}"], env=env, stderr=log))
        web = free_port()
        config = os.path.join(work, "prometheus.yml")
        with open(config, "w") as f:
            f.write("global:\n  scrape_interval: 1s\n  scrape_timeout: 1s\n"
                    "scrape_configs:\n  - job_name: psu\n    static_configs:\n")
            for name, bench in benches.items():
                f.write(f"      - targets: ['127.0.0.1:{bench['metrics']}']\n"
                        f"        labels: {{bench: {name}}}\n")
        children.append(subprocess.Popen(
            [PROMETHEUS, f"--config.file={config}", f"--storage.tsdb.path={work}/data",
             f"--web.listen-address=127.0.0.1:{web}", "--log.level=warn"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        server = Prometheus(web)
        for name, bench in benches.items():
            wait_for(f"{name}'s link confirmed", lambda: confirmed(bench["scpi"]))
            if scpi(bench["scpi"], [":OUTP ON", "*OPC?", ":OUTP?"]) != ["1", "ON"]:
                raise AssertionError(f"{name}: the output did not switch on")

        def voltages_as_predicted():
            got = server.values("psu_voltage_volts")
            return all(abs(got.get(name, -1) - b["volts"]) < 0.01 for name, b in benches.items())
        try:
            wait_for("both benches' voltages in the server", voltages_as_predicted)
        except AssertionError:
            print("server has:", server.values("psu_voltage_volts"), server.query("up"))
            for bench in benches.values():
                print(http_get(f"http://127.0.0.1:{bench['metrics']}/metrics"))
            raise
        print("voltages:", server.values("psu_voltage_volts"))
        with open(dashboard) as f:
            panels = json.load(f)["panels"]
        for shown in panels:
            for target in shown["targets"]:
                expression = target["expr"].replace("$bench", ".*")
                if not server.query(expression):
                    raise AssertionError(f"dashboard panel {shown['title']!r}: no data")

        # Pull the line of the CV bench: its simulator goes, and its pseudo-terminal with it.
        benches["cv"]["sim"].send_signal(signal.SIGTERM)
        benches["cv"]["sim"].wait(timeout=10)
        wait_for("the pulled bench's link up 0",
                 lambda: server.values("psu_link_up") == {"cv": 0.0, "cc": 1.0})
        pulled_last = server.last_sample_time("psu_voltage_volts", "cv")
        other_then = server.last_sample_time("psu_voltage_volts", "cc")
        wait_for("three more samples of the other bench",
                 lambda: server.last_sample_time("psu_voltage_volts", "cc") >= other_then + 3)
        if server.last_sample_time("psu_voltage_volts", "cv") != pulled_last:
            raise AssertionError("the pulled bench's voltage got a new sample")
        if "cv" in server.values("psu_voltage_volts"):
            raise AssertionError("the pulled bench's voltage is still current in the server")
        if server.values('psu_link_state{state="lost"}').get("cv") != 1.0:
            raise AssertionError("the pulled bench's link state is not lost")
        print("after the pull:", server.values("psu_link_up"))
        # Without a window, the panel said so on standard error, with its port.
        with open(benches["cv"]["log"]) as log:
            lines = log.read().splitlines()
        link = os.path.join(work, "cv")
        for wanted in (f"psu-panel: {link}: link live", f"psu-panel: {link}: link lost: "):
            if not any(line.startswith(wanted) for line in lines):
                raise AssertionError(f"no line {wanted!r} on standard error: {lines}")
        return 0
    finally:
        end_all(children)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except AssertionError as error:
        print(f"FAILED: {error}")
        sys.exit(1)
