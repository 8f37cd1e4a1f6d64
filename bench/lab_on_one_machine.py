#!/usr/bin/python3
"""A lab on one computer: N headless panels (20 by default), each on its own simulated
instrument with its automation port and metrics endpoint, as the service runs them, and
Debian's Prometheus scraping them all every second. Once every panel's link is up in the
server, it measures for a while and prints each panel's CPU share of a core and resident
memory (median and worst), Prometheus' own, and the scrape durations the server recorded.
Exit 77 when prometheus is not installed.

Usage: lab_on_one_machine.py PSU_PANEL PSU_SIM [PANELS [SECONDS]]"""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

# The helpers shared with the other scripts that run whole panels.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from lab_processes import end_all, free_port  # noqa: E402

PROMETHEUS = "/usr/bin/prometheus"
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def query(web, expression):
    url = f"http://127.0.0.1:{web}/api/v1/query?" + urllib.parse.urlencode({"query": expression})
    try:
        with urllib.request.urlopen(url, timeout=5) as answer:
            return json.loads(answer.read())["data"]["result"]
    except OSError:
        return []


def main():
    if not os.access(PROMETHEUS, os.X_OK):
        print("skipped: Debian's prometheus is not installed")
        return 77
    panel, simulator = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 60
    work = tempfile.mkdtemp(prefix="psu-lab-")
    children, panels = [], []
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    try:
        targets = []
        for i in range(count):
            link = os.path.join(work, f"bench{i:02d}")
            children.append(subprocess.Popen([simulator, "--link", link],
                                             stdout=subprocess.DEVNULL))
            deadline = time.monotonic() + 30
            while not os.path.exists(link) and time.monotonic() < deadline:
                time.sleep(0.05)
            metrics = free_port()
            process = subprocess.Popen(
                [panel, "-platform", "offscreen", "--port", link, "--connect",
                 "--listen", f"127.0.0.1:{free_port()}", "--metrics", f"127.0.0.1:{metrics}"],
                env=env, stderr=subprocess.DEVNULL)
            children.append(process)
            panels.append(process)
            targets.append(f"127.0.0.1:{metrics}")
        web = free_port()
        config = os.path.join(work, "prometheus.yml")
        with open(config, "w") as f:
            f.write("global:\n  scrape_interval: 1s\n  scrape_timeout: 1s\n"
                    "scrape_configs:\n  - job_name: psu\n    static_configs:\n"
                    f"      - targets: {json.dumps(targets)}\n")
        server = subprocess.Popen(
            [PROMETHEUS, f"--config.file={config}", f"--storage.tsdb.path={work}/data",
             f"--web.listen-address=127.0.0.1:{web}", "--log.level=warn"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        children.append(server)

        deadline = time.monotonic() + 180
        while len([r for r in query(web, "psu_link_up == 1")]) < count:
            if time.monotonic() > deadline:
                print("not every panel came up in the server")
                return 1
            time.sleep(0.5)

        before = {p.pid: cpu_seconds(p.pid) for p in panels + [server]}
        started = time.monotonic()
        time.sleep(seconds)  # the measuring window itself
        elapsed = time.monotonic() - started
        shares = [100 * (cpu_seconds(p.pid) - before[p.pid]) / elapsed for p in panels]
        memory = [rss_mib(p.pid) for p in panels]
        server_share = 100 * (cpu_seconds(server.pid) - before[server.pid]) / elapsed
        window = f"{int(seconds)}s"
        durations = [float(r["value"][1]) * 1000 for r in
                     query(web, f'avg_over_time(scrape_duration_seconds{{job="psu"}}[{window}])')]
        worst = [float(r["value"][1]) * 1000 for r in
                 query(web, f'max_over_time(scrape_duration_seconds{{job="psu"}}[{window}])')]
        up = len(query(web, "psu_link_up == 1"))

        print(f"{count} headless panels on {count} simulators, Prometheus scraping every 1 s, "
              f"measured over {elapsed:.0f} s on {os.cpu_count()} cores")
        print(f"panel CPU, % of a core: median {statistics.median(shares):.2f}, "
              f"worst {max(shares):.2f}")
        print(f"panel RSS, MiB: median {statistics.median(memory):.1f}, worst {max(memory):.1f}")
        print(f"Prometheus: {server_share:.2f} % of a core, {rss_mib(server.pid):.0f} MiB")
        print(f"scrape duration, ms: mean of the targets' means "
              f"{statistics.mean(durations):.2f}, worst {max(worst):.2f}")
        print(f"links up at the end: {up} of {count}")
        return 0 if up == count else 1
    finally:
        end_all(children)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
