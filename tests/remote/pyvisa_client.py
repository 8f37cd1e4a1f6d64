#!/usr/bin/python3
"""A real client, not ours: PyVISA drives the panel's automation port as a script written for
the instrument would. Starts the panel with a simulated instrument (10 ohm load) and the port
on a free loopback port. Exit 0 on success, 77 when PyVISA is not installed (the test is then
reported skipped), 1 on a failure."""

import os
import socket
import subprocess
import sys
import time

SKIP = 77

try:
    import pyvisa
except ImportError as error:
    print(f"skipped: PyVISA is not installed ({error}); scripts/setup installs it")
    sys.exit(SKIP)


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def check(what, got, wanted):
    if got != wanted:
        raise AssertionError(f"{what}: got {got!r}, wanted {wanted!r}")


def close_to(what, text, wanted, tolerance=0.002):
    value = float(text)
    if abs(value - wanted) > tolerance:
        raise AssertionError(f"{what}: got {text!r}, wanted {wanted}")


def open_client(manager, port, deadline):
    # The panel takes a moment to start: PyVISA opens the socket without waiting for the
    # connection, so the first query tells whether it is there.
    while True:
        try:
            inst = manager.open_resource(
                f"TCPIP0::127.0.0.1::{port}::SOCKET",
                read_termination="\n", write_termination="\n", timeout=20000)
            inst.query(":SYST:LINK?")
            return inst
        except (pyvisa.errors.VisaIOError, OSError):
            if time.monotonic() > deadline:
                raise
            time.sleep(0.1)


def wait_for_the_state(inst, deadline):
    # The range's maxima are the last the panel reads when it connects; once they are
    # known, the link is confirmed and settings are taken.
    while True:
        maximum = inst.query(":VOLT:PROT? MAX")
        if maximum != "9.91E+37":
            inst.write("*CLS")
            return
        if time.monotonic() > deadline:
            raise AssertionError("the panel did not read the instrument's state")
        time.sleep(0.2)


def run(manager, port):
    deadline = time.monotonic() + 60
    first = open_client(manager, port, deadline)
    wait_for_the_state(first, deadline)

    check("*IDN?", first.query("*IDN?").split(",")[0], "PSU-PANEL")
    first.write(":APPL 5,1")
    first.write(":OUTP ON")
    check("*OPC?", first.query("*OPC?"), "1")
    # The load model: 5 V across 10 ohm draw 0.5 A, below the 1 A limit.
    close_to(":MEAS?", first.query(":MEAS?"), 5.0)
    close_to(":MEAS:CURR?", first.query(":MEAS:CURR?"), 0.5)
    check(":OUTP?", first.query(":OUTP?"), "ON")
    check(":SYST:ERR? after the settings", first.query(":SYST:ERR?"), '0,"No error"')

    first.write(":APPL 500,1")
    check("-222 for a value out of range", first.query(":SYST:ERR?").split(",")[0], "-222")

    second = open_client(manager, port, deadline)
    check("the first takes the lock", first.query(":SYST:LOCK:REQ?"), "1")
    check("the second does not get it", second.query(":SYST:LOCK:REQ?"), "0")
    second.write(":OUTP OFF")
    check("-221 for the second's setting", second.query(":SYST:ERR?").split(",")[0], "-221")
    check("queries stay open to the second", second.query(":OUTP?"), "ON")
    first.write(":SYST:LOCK:REL")
    second.close()
    first.close()


def main():
    panel = sys.argv[1]
    port = free_port()
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    process = subprocess.Popen(
        [panel, "--simulate", "--connect", "--listen", str(port)], env=env)
    try:
        run(pyvisa.ResourceManager("@py"), port)
    finally:
        process.terminate()
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
    print("PyVISA client: every check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
