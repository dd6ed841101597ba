"""Headless Chromium driven through its DevTools protocol over a pipe (no extra packages).

Browser(...) starts `chromium --headless=new` with WebGL 2 on SwiftShader and
--remote-debugging-pipe: commands go in on file descriptor 3, answers and events come out on 4,
each a JSON text ended by a NUL byte.
"""
import base64
import json
import os
import select
import shutil
import subprocess
import tempfile
import time


class BrowserError(Exception):
    pass


class Browser:
    def __init__(self, width, height, chromium=None, extra_args=()):
        self.chromium = chromium or os.environ.get("CHROMIUM") or shutil.which("chromium") or "chromium"
        self.profile = tempfile.mkdtemp(prefix="dinoscope-chromium-")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        args = [
            self.chromium, "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
            "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--remote-debugging-pipe",
            "--user-data-dir=" + self.profile, "--no-first-run", "--no-default-browser-check",
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows",
            "--window-size=%d,%d" % (width, height), *extra_args, "about:blank",
        ]

        def child_fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=child_fds,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.console = []
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        self.page("Page.enable")
        self.page("Runtime.enable")
        self.page("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=False)
        self.page("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    # -- the protocol
    def _send(self, message):
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")

    def _read(self, timeout):
        while b"\0" not in self._buffer:
            ready, _, _ = select.select([self._from_browser], [], [], timeout)
            if not ready:
                return None
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise BrowserError("chromium closed its pipe")
            self._buffer += chunk
        text, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(text)

    def _note(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            args = message["params"]["args"]
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif message.get("method") == "Runtime.exceptionThrown":
            self.console.append("exception: " + json.dumps(message["params"]["exceptionDetails"])[:2000])
        elif "method" in message:
            self.events.append(message)
            del self.events[:-200]

    def call(self, method, session=None, timeout=60, **params):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        self._send(message)
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            answer = self._read(max(0.0, left)) if left > 0 else None
            if answer is None:
                raise BrowserError("no answer to %s within %d s" % (method, timeout))
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise BrowserError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self._note(answer)

    def page(self, method, timeout=60, **params):
        return self.call(method, session=self.session, timeout=timeout, **params)

    def pump(self, seconds):
        """Takes events for `seconds` (console lines land in self.console)."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            message = self._read(max(0.0, end - time.monotonic()))
            if message is None:
                break
            self._note(message)

    # -- the page
    def navigate(self, url):
        self.page("Page.navigate", url=url)

    def before_each_page(self, script):
        """Runs `script` in every page the tab loads from now on, before the page's own."""
        return self.page("Page.addScriptToEvaluateOnNewDocument", source=script)["identifier"]

    def reload(self):
        self.page("Page.reload", ignoreCache=False)

    def evaluate(self, expression):
        result = self.page("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise BrowserError("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return result["result"].get("value")

    def wait_for(self, expression, timeout, what=None, step=0.1):
        """Waits until `expression` is true in the page; returns its value."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            value = self.evaluate(expression)
            if value:
                return value
            self.pump(step)
        raise BrowserError("waited %d s in vain for %s" % (timeout, what or expression))

    def screenshot(self, path):
        data = self.page("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))
        return path

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y, id), ...] in CSS pixels."""
        self.page("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1} for x, y, i in points])

    def tap(self, x, y, hold=0.1):
        self.touch("touchStart", [(x, y, 0)])
        self.pump(hold)
        self.touch("touchEnd", [])

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except (BrowserError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)
