"""The browser build in headless Chromium (WebGL 2 on SwiftShader), driven through DevTools:
python3 tests/web/browser_test.py PAGE_DIR [SHOTS_DIR]

Serves PAGE_DIR on 127.0.0.1, then checks, as a player on a 20:9 phone would see it: the main menu
draws; touches tap the HUNT tab, a quarry, HUNT, level 1 and START HUNT; a touch drag turns the
view while another finger holds FIRE; the hunting bot (?autoplay=stag:1) wins a mission and the page
says so; after a reload the balance and the opened level are still there; hiding the page writes
the saves back at once; a damaged scene file
gets the desktop's message in the console; a browser that refuses IndexedDB plays on in memory
with the desktop's notice. Prints the load time (page load to the first frame of the main menu)
and the compressed download size.
"""
import functools
import gzip
import http.server
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import png  # noqa: E402

WIDTH, HEIGHT = 1280, 576  # 20:9


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(Quiet, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


class Checks:
    def __init__(self):
        self.passed, self.failed = 0, 0

    def check(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        if ok:
            self.passed += 1
        else:
            self.failed += 1
        return ok


def page_text(browser, function, argument):
    return browser.evaluate("Module.ccall(%r, 'string', ['string'], [%r])" % (function, argument))


def centre(browser, path):
    text = page_text(browser, "dino_centre", path)
    if not text:
        return None
    x, y = text.split()
    return float(x), float(y)


def tap_object(browser, path, timeout=20):
    """Waits for the object to be on screen, then taps its centre; False when it never shows."""
    try:
        browser.wait_for("Module.ccall('dino_centre', 'string', ['string'], [%r]) !== ''" % path, timeout, path)
    except cdp.BrowserError:
        return False
    x, y = centre(browser, path)
    browser.tap(x, y)
    browser.pump(0.6)  # the press lands in the next frames; let the screen answer
    return True


def scene(browser):
    return browser.evaluate("Module.ccall('dino_scene', 'string', [], [])")


def forward(browser, path):
    text = page_text(browser, "dino_forward", path)
    return [float(v) for v in text.split()] if text else None


def compressed_size(folder):
    total = 0
    for name in ("index.html", "dinoscope.js", "dinoscope.wasm", "dinoscope.data"):
        with open(os.path.join(folder, name), "rb") as f:
            total += len(gzip.compress(f.read(), 9))
    return total


def menu_drawn(shot, hunt_tab):
    """Real properties of a drawn main menu: the canvas covers the page, many colours, and the
    HUNT tab's centre is drawn in a colour other than the backdrop's."""
    pixels = [shot.at(x, y) for y in range(0, shot.height, 8) for x in range(0, shot.width, 8)]
    black = sum(1 for p in pixels if max(p) < 8) / len(pixels)
    colours = len(set(pixels))
    corner = shot.at(4, 4)
    tab = shot.at(int(hunt_tab[0]), int(hunt_tab[1]))
    differs = sum(abs(a - b) for a, b in zip(tab, corner)) > 40
    return black < 0.5 and colours > 60 and differs, "black %.0f%%, %d colours, tab %s vs corner %s" % (
        100 * black, colours, tab, corner)


def hidden_page_writes_back(browser, url, checks):
    """A change the page is hidden right after reaches IndexedDB at once (not two seconds later
    with the store's own flush), and is there after a reload."""
    browser.navigate(url)
    browser.wait_for("window.dinoscope && window.dinoscope.firstFrameMs", 60, "the first frame")
    browser.wait_for("Module.ccall('dino_centre', 'string', ['string'], ['LoadingCanvas/LoadingMenu']) === ''",
                     30, "the loading cover to go")
    browser.pump(2.5)  # the start's own writes flushed
    if centre(browser, "LevelCanvas/Header/BackButton"):  # the menu may open on the last quarry's levels
        tap_object(browser, "LevelCanvas/Header/BackButton")
    before = page_text(browser, "dino_pref", "SelectedAnimal")
    tapped = all(tap_object(browser, path) for path in (
        "Canvas/TabStrip/HuntTab", "Canvas/HuntPanel/NextButton",
        "Canvas/HuntPanel/HuntButton"))  # HUNT stores the quarry chosen
    quarry = page_text(browser, "dino_pref", "SelectedAnimal")
    hidden_at = float(browser.evaluate("performance.now()"))
    browser.evaluate("window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: false})), 1")
    try:
        browser.wait_for("Number(window.dinoscope.savedAt || 0) > %f" % hidden_at, 10, "the write-back")
        took = float(browser.evaluate("window.dinoscope.savedAt")) - hidden_at
    except cdp.BrowserError:
        took = float("inf")
    browser.navigate(url)
    browser.wait_for("window.dinoscope && window.dinoscope.firstFrameMs", 60, "the first frame after the reload")
    kept = page_text(browser, "dino_pref", "SelectedAnimal")
    checks.check(tapped and took < 1000 and kept == quarry and quarry != before,
                 "hiding the page writes the saves back (%.0f ms after; quarry %s, then %s, after the reload %s)" %
                 (took, before, quarry, kept))


def refused_storage(browser, url, checks):
    """A browser that refuses IndexedDB (as private modes may): play goes on in memory with the
    desktop's notice."""
    browser.before_each_page("Object.defineProperty(window, 'indexedDB', {get: function () {"
                             " throw new DOMException('refused', 'SecurityError'); }});")
    browser.navigate(url)
    browser.wait_for("window.dinoscope && window.dinoscope.firstFrameMs", 60, "the first frame without storage")
    saves = browser.evaluate("window.dinoscope.saves")
    logged = any("no lasting storage" in line for line in browser.console)
    checks.check(saves == "in memory" and logged, "without IndexedDB the game plays on in memory (%s)" % saves)
    shown = browser.evaluate("Module.ccall('dino_notice', 'string', [], [])")
    checks.check(shown == "Progress is not saved: the save file cannot be opened",
                 "without IndexedDB the desktop's notice is given (%s)" % shown)


def bad_asset(browser, folder, checks):
    """A damaged scene file gets the desktop's message in the console: a copy of the page whose
    packed Level1.json starts with an 'x'."""
    damaged = tempfile.mkdtemp(prefix="dinoscope-web-damaged-")
    try:
        for name in os.listdir(folder):
            if os.path.isfile(os.path.join(folder, name)):
                shutil.copy(os.path.join(folder, name), damaged)
        with open(os.path.join(damaged, "dinoscope.js")) as f:
            start = int(re.search(r'"filename":"/assets/scenes/Level1.json","start":(\d+)', f.read()).group(1))
        with open(os.path.join(damaged, "dinoscope.data"), "r+b") as f:
            f.seek(start)
            f.write(b"x")
        server, url = serve(damaged)
        try:
            browser.navigate(url + "?scene=Level1&sound=0")
            error = browser.wait_for("window.dinoscope && window.dinoscope.error", 60, "the page's error")
            expected = ("/assets/scenes/Level1.json: line 1, column 1: invalid JSON: syntax error while parsing value"
                        " - invalid literal; last read: 'x'")
            said = any(expected in line for line in browser.console)
            checks.check(said, "a damaged scene file gets the desktop's message in the console (%s)" % error)
        finally:
            server.shutdown()
    finally:
        shutil.rmtree(damaged, ignore_errors=True)


def main():
    folder = sys.argv[1]
    shots = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="dinoscope-web-shots-")
    os.makedirs(shots, exist_ok=True)
    server, url = serve(folder)
    checks = Checks()
    # The number-text helper's portable form as built for the browser writes what the desktop's
    # standard library writes (its own program, run by node).
    check = os.path.join(folder, os.pardir, "checks", "number_text_check.js")
    run = subprocess.run(["node", check], capture_output=True, text=True)
    checks.check(run.returncode == 0, (run.stdout.strip() or run.stderr.strip()[-300:]))
    browser = cdp.Browser(WIDTH, HEIGHT)
    try:
        # The main menu.
        browser.navigate(url)
        first = float(browser.wait_for("window.dinoscope && window.dinoscope.firstFrameMs", 60, "the first frame"))
        print("load: first frame of the main menu %.0f ms after the page started loading" % first)
        checks.check(browser.evaluate("window.dinoscope.saves") == "IndexedDB", "the saves are on IndexedDB")
        browser.wait_for("Module.ccall('dino_centre', 'string', ['string'], ['LoadingCanvas/LoadingMenu']) === ''",
                         30, "the loading cover to go")
        browser.pump(1.0)
        hunt_tab = centre(browser, "Canvas/TabStrip/HuntTab")
        checks.check(hunt_tab is not None, "the main menu shows its HUNT tab")
        if hunt_tab:
            shot = png.read(browser.screenshot(os.path.join(shots, "web-main-menu.png")))
            ok, why = menu_drawn(shot, hunt_tab)
            checks.check(ok and shot.width == WIDTH and shot.height == HEIGHT, "the main menu is drawn (%s)" % why)

        # Touches: the HUNT tab, the next quarry, HUNT, its level 1, START HUNT.
        steps = ["Canvas/TabStrip/HuntTab", "Canvas/HuntPanel/NextButton", "Canvas/HuntPanel/HuntButton",
                 "LevelCanvas/Screens/Rabbit/Grid/Slot1/Button"]
        tapped = all(tap_object(browser, s) for s in steps)
        checks.check(tapped, "touches tap the HUNT tab, a quarry, HUNT and level 1")
        # The first tap asked for fullscreen and a landscape lock (a desktop browser has no lock).
        fullscreen = browser.evaluate("window.dinoscope.fullscreen + ', orientation ' + window.dinoscope.orientation")
        checks.check(fullscreen.startswith("on, orientation ") and "undefined" not in fullscreen,
                     "the first tap makes the page fullscreen and asks for landscape (%s)" % fullscreen)
        sound = browser.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")
        checks.check(sound == "running", "the first tap starts Web Audio (%s)" % sound)
        quarry = page_text(browser, "dino_pref", "SelectedAnimal")
        try:
            browser.wait_for("Module.ccall('dino_scene', 'string', [], []) !== '' && "
                             "Module.ccall('dino_scene', 'string', [], []) !== 'MainMenu'", 60, "the hunt to load")
        except cdp.BrowserError:
            pass
        hunt = scene(browser)
        checks.check(hunt not in ("", "MainMenu"), "level 1 of the chosen quarry (%s) loads: %s" % (quarry, hunt))
        started = tap_object(browser, "Canvas/Briefing/Card/StartButton", 30)
        browser.pump(1.5)
        gone = centre(browser, "Canvas/Briefing/Card/StartButton") is None
        checks.check(started and gone, "START HUNT starts the hunt")
        browser.screenshot(os.path.join(shots, "web-hunt.png"))

        # A drag turns the view while another finger holds FIRE down.
        before = forward(browser, "Player/View")
        fire = centre(browser, "Canvas/FireButton") or (WIDTH * 0.9, HEIGHT * 0.8)
        hold = (fire[0], fire[1], 1)
        browser.touch("touchStart", [hold])
        browser.pump(0.2)
        x0, y0 = WIDTH * 0.45, HEIGHT * 0.45
        browser.touch("touchStart", [hold, (x0, y0, 2)])
        for k in range(1, 21):
            browser.touch("touchMove", [hold, (x0 + 12 * k, y0, 2)])
            browser.pump(0.05)
        browser.touch("touchEnd", [hold])
        browser.touch("touchEnd", [])
        browser.pump(0.5)
        after = forward(browser, "Player/View")
        turned = 0.0
        if before and after:
            yaw = lambda f: math.degrees(math.atan2(f[0], f[2]))
            turned = abs((yaw(after) - yaw(before) + 180) % 360 - 180)
        checks.check(turned > 5, "a touch drag turns the view while FIRE is held (%.1f degrees)" % turned)
        still = browser.evaluate("window.scrollX + ',' + window.scrollY + ',' + window.visualViewport.scale")
        checks.check(still == "0,0,1", "the touches neither scroll nor zoom the page (%s)" % still)

        # The hunting bot wins a mission; the page says so.
        browser.navigate(url + "?autoplay=stag:1&sound=0")
        browser.wait_for("window.dinoscope && window.dinoscope.firstFrameMs", 60, "the hunt's first frame")
        t0 = time.monotonic()
        result = browser.wait_for("window.dinoscope.result", 300, "the bot's result")
        print("bot: %s with %s kills in %.0f s" % (result, browser.evaluate("window.dinoscope.kills"),
                                                  time.monotonic() - t0))
        checks.check(result == "won", "the hunting bot wins stag:1 in the browser (%s)" % result)
        # The result panel's next-level button opens level 2, once the interstitial ad over the
        # panel is closed with its button at the top right.
        end = time.monotonic() + 60
        while page_text(browser, "dino_pref", "StagLevelCompleted") in ("", "0") and time.monotonic() < end:
            browser.pump(1.0)
            browser.tap(WIDTH - 34, 34)  # the ad's close button (it may be pressed after a few seconds)
            browser.pump(0.5)
            spot = centre(browser, "Canvas/MissionCom/NextLevelButton")
            if spot:
                browser.tap(*spot)
        # What the hunt left in the store, once written back to IndexedDB (flushed within two seconds).
        cash = page_text(browser, "dino_pref", "Earnings")
        opened = page_text(browser, "dino_pref", "StagLevelCompleted")
        won_at = float(browser.evaluate("performance.now()"))
        browser.wait_for("window.dinoscope.savedAt && Number(window.dinoscope.savedAt) > %f" % won_at, 30,
                         "the saves to be written back")

        # A reload keeps the balance and the opened level.
        browser.navigate(url)
        browser.wait_for("window.dinoscope && window.dinoscope.firstFrameMs", 60, "the first frame after the reload")
        cash_after = page_text(browser, "dino_pref", "Earnings")
        opened_after = page_text(browser, "dino_pref", "StagLevelCompleted")
        checks.check(cash_after == cash and cash != "", "the balance survives a reload (%s, then %s)" % (cash, cash_after))
        checks.check(opened_after == opened and opened not in ("", "0"),
                     "the opened level survives a reload (%s levels cleared, then %s)" % (opened, opened_after))
        print("download: %.2f MB compressed (gzip -9 of the page, script, WebAssembly and data)" %
              (compressed_size(folder) / 1e6))
        hidden_page_writes_back(browser, url, checks)
        bad_asset(browser, folder, checks)
        refused_storage(browser, url, checks)
    except cdp.BrowserError as e:
        checks.check(False, str(e))
    finally:
        errors = [line for line in browser.console if "exception" in line or "Aborted" in line]
        for line in errors[:10]:
            print("page: " + line[:500])
        if errors:
            checks.check(False, "the page ran without script errors")
        browser.close()
        server.shutdown()
    print("browser: %d passed, %d failed" % (checks.passed, checks.failed))
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
