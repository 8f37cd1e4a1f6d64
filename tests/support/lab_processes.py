"""What the scripts that run whole panels, simulators and a Prometheus server share: free
loopback ports, and ending every process they started (terminate, then kill what lingers)."""

import socket
import subprocess


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def end_all(children):
    """Ends the processes, the last started first."""
    for child in reversed(children):
        if child.poll() is None:
            child.terminate()
    for child in children:
        try:
            child.wait(timeout=10)
        except subprocess.TimeoutExpired:
            child.kill()
