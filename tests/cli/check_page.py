#!/usr/bin/python3
"""Opens the web page of a drawing song in headless Chromium and Firefox at chosen times
(PAGE.html#t=SECONDS) and compares the drawing on the screenshot with the picture of the
step that shows then, as `pirukado-cli frames` wrote it.

Usage: check_page.py PAGE FRAMES_DIR SCORE [--pace H] [--times N] [--browsers chromium,firefox]

The page draws with vectors where the frames are pixels, so a pixel counts as wrong only
when the pixels around it are wrong too (as for the self-drawing SVG). Each screenshot must
match its step, and must not match the finished drawing where that differs.

Exits 0 when everything matches.
"""
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_animations import (CHROMIUM_FLAGS, fail, frame_durations,  # noqa: E402
                              shown_frames, wrong_share)

# The page puts the drawing 8 pixels in from the top left corner of a window as wide as the
# drawing and its margins.
MARGIN = 8


def screenshot(browser, url, size, work):
    shot = os.path.join(work, "shot.png")
    profile = tempfile.mkdtemp(dir=work)
    window = (max(size[0] + 2 * MARGIN, 320), size[1] + 2 * MARGIN + 200)
    if browser == "chromium":
        command = ["chromium", *CHROMIUM_FLAGS, f"--user-data-dir={profile}",
                   f"--window-size={window[0]},{window[1]}", "--virtual-time-budget=1000",
                   f"--screenshot={shot}", url]
    else:
        command = ["firefox-esr" if shutil.which("firefox-esr") else "firefox", "--headless",
                   "--no-remote", "--profile", profile,
                   f"--window-size={window[0]},{window[1]}", "--screenshot", shot, url]
    run = subprocess.run(command, capture_output=True, timeout=180)
    if run.returncode != 0 or not os.path.exists(shot):
        fail(f"{browser}: " + run.stderr.decode(errors="replace"))
    with Image.open(shot) as im:
        drawing = im.convert("RGB").crop((MARGIN, MARGIN, MARGIN + size[0], MARGIN + size[1]))
    os.remove(shot)
    shutil.rmtree(profile, ignore_errors=True)
    return drawing


def main():
    args = sys.argv[1:]
    pace, count, browsers = 10, 3, ["chromium", "firefox"]
    for flag in ("--pace", "--times", "--browsers"):
        if flag in args:
            i = args.index(flag)
            value = args[i + 1]
            del args[i:i + 2]
            if flag == "--pace":
                pace = int(value)
            elif flag == "--times":
                count = int(value)
            else:
                browsers = value.split(",")
    if len(args) != 3:
        fail(__doc__)
    page, frames_dir, score = args
    expected, steps, step_count, size = shown_frames(frames_dir)
    durations = frame_durations(score, pace, steps, step_count)
    starts = [sum(durations[:i]) for i in range(len(durations))]
    picks = sorted({round(i * (len(expected) - 1) / max(count - 1, 1)) for i in range(count)})
    final = Image.frombytes("RGB", size, expected[-1])
    limit = 0.002
    with tempfile.TemporaryDirectory() as work:
        for browser in browsers:
            for i in picks:
                at = starts[i] + durations[i] // 2
                url = "file://" + os.path.abspath(page) + f"#t={at / 1000:.3f}"
                shown = screenshot(browser, url, size, work)
                want = Image.frombytes("RGB", size, expected[i])
                share = wrong_share(shown, want)
                if share > limit:
                    shown.save(os.path.join(os.path.dirname(os.path.abspath(page)),
                                            f"page_{browser}_at_{at}ms.png"))
                    fail(f"{browser} at {at} ms: {share:.4f} of the drawing differs from step "
                         f"{steps[i]}")
                if expected[i] != expected[-1] and wrong_share(shown, final) <= limit:
                    fail(f"{browser} at {at} ms shows the finished drawing")
    print("page matches")


if __name__ == "__main__":
    main()
