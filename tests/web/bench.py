"""The benchmark hunting scene in headless Chromium (SwiftShader) against the native game on
llvmpipe, at the same size, in turns on the same machine:
python3 tests/web/bench.py PAGE_DIR NATIVE_GAME [--rounds N] [--frames N]

Prints each round's median frame times, then the medians of the rounds and their ratio
(browser over native; the goal is at most 2).
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402
import cdp  # noqa: E402

WIDTH, HEIGHT = 1280, 720


def native(game, frames):
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", LP_NUM_THREADS="2")
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 %dx%dx24" % (WIDTH, HEIGHT), game, "--data-dir", data,
                              "--scene", "Benchmark", "--size", "%dx%d" % (WIDTH, HEIGHT), "--frames", str(frames),
                              "--no-vsync", "--fps", "--no-sound"],
                             env=env, capture_output=True, text=True, check=True).stdout
    return float(re.search(r"median ([0-9.]+) ms", out).group(1))


def browser(url, frames):
    b = cdp.Browser(WIDTH, HEIGHT, extra_args=("--disable-frame-rate-limit", "--disable-gpu-vsync"))
    try:
        b.navigate(url + "?scene=Benchmark&sound=0&frames=%d" % frames)
        return float(b.wait_for("window.dinoscope && window.dinoscope.frameMedianMs", 600, "the timed frames"))
    finally:
        b.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("game")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--frames", type=int, default=300)
    args = parser.parse_args()
    server, url = browser_test.serve(args.page)
    web_ms, native_ms = [], []
    try:
        for r in range(args.rounds):
            web_ms.append(browser(url, args.frames))
            native_ms.append(native(args.game, args.frames))
            print("round %d: browser %.2f ms, native %.2f ms" % (r + 1, web_ms[-1], native_ms[-1]), flush=True)
    finally:
        server.shutdown()
    w, n = statistics.median(web_ms), statistics.median(native_ms)
    print("benchmark scene %dx%d: browser median %.2f ms, native median %.2f ms, ratio %.2f" % (WIDTH, HEIGHT, w, n, w / n))
    return 0


if __name__ == "__main__":
    sys.exit(main())
