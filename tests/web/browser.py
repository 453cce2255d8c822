"""A small WebDriver client for headless Chromium over chromedriver (standard
library only), and a static server for the built page."""
import base64
import contextlib
import faulthandler
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

CHROMIUM_FLAGS = [
    "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader",
    "--window-size=800,600", "--autoplay-policy=no-user-gesture-required", "--disable-dev-shm-usage",
]
# No call to the driver waits longer than this: a browser that cannot start or has
# died fails the test within a minute instead of holding the run.
CALL_TIMEOUT = 50
KEY_ESCAPE = "\ue00c"
KEY_RETURN = "\ue006"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


class StaticServer:
    """The built page on a port of its own, served from a daemon thread.

    Closed explicitly (or as a context manager); never left to a generator's
    clean-up at interpreter exit, where shutdown() would wait for ever on a serving
    thread that is already gone."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]

    def close(self):
        if self.server is None:
            return
        if self.thread.is_alive():
            self.server.shutdown()
            self.thread.join(10)
        self.server.server_close()
        self.server = None

    def __enter__(self):
        return self.url

    def __exit__(self, *exc):
        self.close()


def static_server(folder):
    return StaticServer(folder)


class WebDriverError(RuntimeError):
    pass


class Browser:
    """One headless Chromium, driven through one chromedriver session."""

    def __init__(self, profile=None):
        self.port = free_port()
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="zirp-chromium-")
        self.driver_log = tempfile.TemporaryFile()
        self.driver = subprocess.Popen(["chromedriver", "--port=%d" % self.port],
                                       stdout=subprocess.DEVNULL, stderr=self.driver_log)
        self.base = "http://127.0.0.1:%d" % self.port
        deadline = time.monotonic() + 30
        while True:
            try:
                self._call("GET", "/status")
                break
            except (OSError, WebDriverError) as error:
                if self.driver.poll() is not None:
                    said = self._driver_said()
                    self.close()
                    raise WebDriverError("chromedriver ended with status %d before it answered: %s"
                                         % (self.driver.returncode, said or error)) from None
                if time.monotonic() > deadline:
                    self.close()
                    raise
                time.sleep(0.1)
        args = CHROMIUM_FLAGS + ["--user-data-dir=" + self.profile]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        caps = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {"binary": shutil.which("chromium") or "/usr/bin/chromium", "args": args},
            "goog:loggingPrefs": {"browser": "ALL"},
            # The driver's own limits, inside ours (CALL_TIMEOUT), so that a page that
            # stops answering is reported by the driver rather than waited on.
            "timeouts": {"script": 30000, "pageLoad": 40000},
        }}}
        try:
            self.session = self._call("POST", "/session", caps)["sessionId"]
        except Exception:
            self.close()
            raise

    def _call(self, method, path, body=None, timeout=None):
        timeout = timeout or CALL_TIMEOUT
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as reply:
                answer = json.loads(reply.read() or b"{}")
        except urllib.error.HTTPError as error:
            answer = json.loads(error.read() or b"{}")
            raise WebDriverError(str(answer.get("value", answer))[:2000])
        except (TimeoutError, socket.timeout):
            raise WebDriverError("%s %s: no answer from the browser's driver in %d s" % (method, path, timeout))
        return answer.get("value", answer)

    def command(self, method, path, body=None):
        return self._call(method, "/session/%s%s" % (self.session, path), body)

    def open(self, url):
        self.command("POST", "/url", {"url": url})

    def reload(self):
        self.command("POST", "/refresh", {})

    def run(self, script, *args):
        return self.command("POST", "/execute/sync", {"script": script, "args": list(args)})

    def wait_for(self, script, timeout=60, what=None, *args):
        deadline = time.monotonic() + timeout
        while True:
            value = self.run(script, *args)
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError("timed out waiting for " + (what or script))
            time.sleep(0.05)

    def actions(self, *sources):
        self.command("POST", "/actions", {"actions": list(sources)})
        self.command("DELETE", "/actions")

    def click(self, x, y, hold_ms=80):
        """A real left click at viewport position x, y."""
        self.actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [
            {"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport", "duration": 0},
            {"type": "pointerDown", "button": 0},
            {"type": "pause", "duration": hold_ms},
            {"type": "pointerUp", "button": 0},
        ]})

    def touch(self, points, hold_ms=80, move_ms=120):
        """A finger put down at the first viewport point, drawn through the others and lifted."""
        (x, y), rest = points[0], points[1:]
        steps = [{"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport", "duration": 0},
                 {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": hold_ms}]
        for x, y in rest:
            steps.append({"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport",
                          "duration": move_ms})
        steps.append({"type": "pointerUp", "button": 0})
        self.actions({"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
                      "actions": steps})

    def move(self, x, y):
        self.actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [
            {"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport", "duration": 0}]})

    def key(self, value, hold_ms=80):
        self.actions({"type": "key", "id": "keyboard", "actions": [
            {"type": "keyDown", "value": value}, {"type": "pause", "duration": hold_ms},
            {"type": "keyUp", "value": value}]})

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.command("GET", "/screenshot")))

    def console(self):
        try:
            return self.command("POST", "/se/log", {"type": "browser"})
        except WebDriverError:
            return []

    def _driver_said(self):
        self.driver_log.seek(0)
        return self.driver_log.read()[-2000:].decode(errors="replace").strip()

    def close(self):
        if getattr(self, "session", None):
            with contextlib.suppress(Exception):
                self._call("DELETE", "/session/" + self.session, timeout=30)
            self.session = None
        if self.driver.poll() is None:
            self.driver.terminate()
            with contextlib.suppress(subprocess.TimeoutExpired):
                self.driver.wait(10)
            if self.driver.poll() is None:
                self.driver.kill()
        self.driver_log.close()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


class Watchdog:
    """The last bound on one test: past TEST_LIMIT seconds the test's stack is
    printed and the process ends, whatever it waits on."""

    TEST_LIMIT = 240

    def arm(self):
        faulthandler.dump_traceback_later(self.TEST_LIMIT, exit=True,
                                          file=sys.stderr)

    def disarm(self):
        faulthandler.cancel_dump_traceback_later()


watchdog = Watchdog()
