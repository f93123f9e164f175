#!/usr/bin/env python3
"""brix-convert --watch: the time from a save (a scene renamed into place) to
its run's end, beside the run's own time, and the CPU a watch over many
scenes uses while nothing changes.

    bench/watch_latency.py [BUILD_DIR]     (default: build)

The scenes are the chair example (glTF with its buffer, and .3ds); the idle
watch holds 1,000 copies of the .3ds chair.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
CONVERT = os.path.abspath(os.path.join(BUILD, "brix-convert"))
EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")
TOOK = re.compile(rb"' took ([0-9.]+) s\n")


def runs(log):
    with open(log, "rb") as f:
        return TOOK.findall(f.read())


def wait_runs(log, count, limit=30.0):
    end = time.perf_counter() + limit
    while time.perf_counter() < end:
        found = runs(log)
        if len(found) >= count:
            return found
        time.sleep(0.0005)
    raise SystemExit("the watch did not convert in time")


def start(work, args):
    log = os.path.join(work, "log")
    out = open(log, "wb")
    process = subprocess.Popen([CONVERT, "--watch", "-q"] + args, cwd=work, stdout=out, stderr=subprocess.DEVNULL)
    wait_runs(log, 1)
    return process, log


def stop(process):
    process.send_signal(signal.SIGINT)
    process.wait(timeout=30)


def save_to_done(name, files, scene, args, saves=20):
    with tempfile.TemporaryDirectory() as work:
        for f in files:
            shutil.copy(os.path.join(EXAMPLES, f), work)
        os.mkdir(os.path.join(work, "out"))
        process, log = start(work, args + ["-o", "out", scene])
        latencies, own = [], []
        for i in range(saves):
            shutil.copy(os.path.join(work, scene), os.path.join(work, ".save"))
            before = len(runs(log))
            start_time = time.perf_counter()
            os.rename(os.path.join(work, ".save"), os.path.join(work, scene))
            found = wait_runs(log, before + 1)
            latencies.append(time.perf_counter() - start_time)
            own.append(float(found[before]))
            time.sleep(0.1)  # the next save comes apart from this one
        stop(process)
    latencies.sort()
    own.sort()
    middle = len(latencies) // 2
    print(f"{name:<28} save to done {latencies[middle] * 1000:7.1f} ms   its run {own[middle] * 1000:7.1f} ms"
          f"   beyond the run {(latencies[middle] - own[middle]) * 1000:6.1f} ms   (median of {saves})")


def idle_cpu(count=1000, seconds=5.0):
    with tempfile.TemporaryDirectory() as work:
        scenes = []
        for i in range(count):
            name = f"chair{i:04d}.3ds"
            shutil.copy(os.path.join(EXAMPLES, "chair", "chair.3ds"), os.path.join(work, name))
            scenes.append(name)
        os.mkdir(os.path.join(work, "out"))
        process, log = start(work, ["--uni", "-j", "4", "-o", "out"] + scenes)
        wait_runs(log, count, limit=120)
        time.sleep(0.5)

        def cpu():
            with open(f"/proc/{process.pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

        before = cpu()
        time.sleep(seconds)
        used = cpu() - before
        stop(process)
    print(f"idle watch over {count} scenes: {used * 1000:.0f} ms of CPU in {seconds:.0f} s")


save_to_done("chair.gltf (and .bin)", ["chair/chair.gltf", "chair/chair.bin"], "chair.gltf", ["--furn"])
save_to_done("chair.3ds", ["chair/chair.3ds"], "chair.3ds", ["--furn"])
idle_cpu()
