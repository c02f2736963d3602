#!/usr/bin/python3
"""Decodes animated WebP and PNG files with readers that are not ours and compares every
composed frame, pixel for pixel, and its delay with the GIF of the same score; renders
animated SVG files in headless Chromium at chosen times and compares them with the frame
the GIF shows then.

Usage: check_animations.py GIF FRAMES_DIR FILE... [--svg-times N] [--score SCORE [--pace H]]

GIF is the score's GIF, FRAMES_DIR what `pirukado-cli frames` wrote for the same score and
options (one true-colour picture per step). The frames a GIF holds are the steps whose
picture differs from the step before. Each frame of the other files lasts from its step's
start until the next frame's: with --score, the start of step s is the sum of the waits of
the steps before it (read from the score file), a step without a wait lasting the pace (10
hundredths unless given); without it, the GIF's delays are the durations. Each FILE (.webp or .png) is read
twice: by Pillow, and by ffmpeg. ffmpeg cannot read animated WebP containers, so for those
this script takes the container apart itself (RIFF chunks, as Google's container document
lays them out), has ffmpeg decode each frame's bitstream as a still picture, and lays the
frames over each other as the document says.

An SVG (.svg) is rendered at the middle of N of the GIF's frames spread over the loop (all
of them when N is 0; 6 by default), each frame lasting as said above. The animations are paused at that time by a rule
added to the file's style sheet. Vector edges are smooth where the frames are not, so a
pixel counts as wrong only when the pixels around it are wrong too; the render must match
its frame, and must not match the finished drawing when that differs from the frame.

Exits 0 when everything matches.
"""
import io
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

from PIL import Image, ImageChops, ImageFilter


def fail(message):
    print(message)
    sys.exit(1)


def gif_delays(path):
    """Milliseconds of each frame of the GIF, as Pillow reads them."""
    delays = []
    with Image.open(path) as im:
        for i in range(im.n_frames):
            im.seek(i)
            delays.append(int(im.info.get("duration", 0)))
    return delays


def shown_frames(frames_dir):
    """The RGB bytes of the steps the GIF holds, their steps, the number of steps, and the
    picture size."""
    names = sorted(n for n in os.listdir(frames_dir) if n.endswith(".png"))
    shown, steps, previous, size = [], [], None, None
    for step, name in enumerate(names):
        with Image.open(os.path.join(frames_dir, name)) as im:
            size = im.size
            pixels = im.convert("RGB").tobytes()
        # A 1 x 1 picture is written at every step, changed or not.
        if previous is None or pixels != previous or size == (1, 1):
            shown.append(pixels)
            steps.append(step)
        previous = pixels
    return shown, steps, len(names), size


def frame_durations(score, pace, steps, count):
    """Milliseconds each shown frame lasts: from its step's start to the next one's."""
    with open(score, "rb") as f:
        waits = struct.unpack("<500i", f.read()[87510:89510])
    start = [0]
    for s in range(count):
        start.append(start[-1] + (waits[s] if waits[s] > 0 else pace))
    ends = steps[1:] + [count]
    return [10 * (start[e] - start[s]) for s, e in zip(steps, ends)]


def first_difference(a, b, width):
    for i in range(0, min(len(a), len(b)), 3):
        if a[i:i + 3] != b[i:i + 3]:
            x, y = (i // 3) % width, (i // 3) // width
            return f"pixel ({x}, {y}) is {tuple(a[i:i + 3])}, expected {tuple(b[i:i + 3])}"
    return f"{len(a)} bytes, expected {len(b)}"


def compare(reader, path, frames, delays, expected, expected_delays, size):
    if len(frames) != len(expected):
        fail(f"{reader}: {path} has {len(frames)} frames, the GIF {len(expected)}")
    for i, (got, want) in enumerate(zip(frames, expected)):
        if got != want:
            fail(f"{reader}: {path} frame {i}: {first_difference(got, want, size[0])}")
    if delays is not None and list(delays) != list(expected_delays):
        fail(f"{reader}: {path} delays {list(delays)}, the GIF's {list(expected_delays)}")


def read_with_pillow(path):
    frames, delays = [], []
    with Image.open(path) as im:
        for i in range(getattr(im, "n_frames", 1)):
            im.seek(i)
            frames.append(im.convert("RGB").tobytes())
            delays.append(int(round(im.info.get("duration", 0))))
        # A one-frame animation may be written as a still picture, which has no delay.
        if not getattr(im, "is_animated", False):
            delays = None
    return frames, delays


def rgb_of(rgba, size):
    return Image.frombytes("RGBA", size, rgba).convert("RGB").tobytes()


def ffmpeg_rgba(args, data=None):
    run = subprocess.run(["ffmpeg", "-v", "error", "-nostdin", *args, "-f", "rawvideo",
                          "-pix_fmt", "rgba", "-"], input=data, capture_output=True)
    if run.returncode != 0:
        fail("ffmpeg: " + run.stderr.decode(errors="replace"))
    return run.stdout


def read_apng_with_ffmpeg(path, size):
    raw = ffmpeg_rgba(["-i", path, "-fps_mode", "passthrough"])
    frame_bytes = size[0] * size[1] * 4
    return [rgb_of(raw[at:at + frame_bytes], size) for at in range(0, len(raw), frame_bytes)]


def read_apng_by_frames(path):
    """Frames of an animated PNG composed here as the APNG format says, each frame's pixels
    decoded by Pillow as a still picture of its own; and delays. (Pillow's own reader lays a
    palette frame over the one before without its transparency.)"""
    data = open(path, "rb").read()
    at, head, plte, trns = 8, None, b"", b""
    frames, delays, canvas, control = [], [], None, None

    def png(chunk_list):
        out = bytearray(data[:8])
        for kind, body in chunk_list:
            out += struct.pack(">I", len(body)) + kind + body
            out += struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
        return bytes(out)

    def lay(pixels):
        w, h, x, y, num, den, dispose, blend = control
        ihdr = struct.pack(">II", w, h) + head[8:]
        extra = [(b"PLTE", plte)] if plte else []
        extra += [(b"tRNS", trns)] if trns else []
        with Image.open(io.BytesIO(png([(b"IHDR", ihdr)] + extra + [(b"IDAT", pixels),
                                                                     (b"IEND", b"")]))) as im:
            part = im.convert("RGBA")
        if blend == 1:
            canvas.alpha_composite(part, (x, y))
        else:
            canvas.paste(part, (x, y))
        frames.append(canvas.convert("RGB").tobytes())
        delays.append(int(round(1000 * num / (den or 100))))
        if dispose != 0:
            fail(f"{path}: dispose {dispose} is not used by our writer")

    while at + 8 <= len(data):
        length, kind = struct.unpack(">I", data[at:at + 4])[0], data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            head = body
            canvas = Image.new("RGBA", struct.unpack(">II", body[:8]), (0, 0, 0, 0))
        elif kind == b"PLTE":
            plte = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"fcTL":
            _, w, h, x, y, num, den, dispose, blend = struct.unpack(">IIIIIHHBB", body)
            control = (w, h, x, y, num, den, dispose, blend)
        elif kind == b"IDAT" and control is not None:
            lay(body)
        elif kind == b"fdAT":
            lay(body[4:])
        at += 12 + length
    return frames, delays


def chunks(data, start):
    at = start
    while at + 8 <= len(data):
        kind, length = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        yield kind, data[at + 8:at + 8 + length]
        at += 8 + length + (length & 1)


def u24(b):
    return b[0] | b[1] << 8 | b[2] << 16


def read_webp_with_ffmpeg(path):
    """Frames composed from the container, each bitstream decoded by ffmpeg; and delays."""
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WEBP":
        fail(f"{path}: not a WebP file")
    width = height = None
    frames, delays = [], []
    canvas = None
    for kind, body in chunks(data, 12):
        if kind == b"VP8X":
            width, height = u24(body[4:7]) + 1, u24(body[7:10]) + 1
            canvas = Image.new("RGBA", (width, height), (0, 0, 0, 0))
        elif kind in (b"VP8L", b"VP8 "):  # a still picture
            with Image.open(io.BytesIO(data)) as im:
                size = im.size
            return [rgb_of(ffmpeg_rgba(["-f", "webp_pipe", "-i", "-"], data), size)], None
        elif kind == b"ANMF":
            x, y = 2 * u24(body[0:3]), 2 * u24(body[3:6])
            w, h = u24(body[6:9]) + 1, u24(body[9:12]) + 1
            delays.append(u24(body[12:15]))
            flags = body[15]
            blend, dispose = not (flags & 2), flags & 1
            inner = body[16:]
            parts = dict(chunks(inner, 0))
            if b"VP8L" in parts:
                bits = parts[b"VP8L"]
                still = b"VP8L" + struct.pack("<I", len(bits)) + bits + b"\0" * (len(bits) & 1)
            else:
                vp8x = bytearray(10)
                vp8x[0] = 0x10 if b"ALPH" in parts else 0
                vp8x[4:7] = (w - 1).to_bytes(3, "little")
                vp8x[7:10] = (h - 1).to_bytes(3, "little")
                still = b"VP8X" + struct.pack("<I", 10) + bytes(vp8x)
                for name in (b"ALPH", b"VP8 "):
                    if name in parts:
                        padded = parts[name] + (b"\0" if len(parts[name]) & 1 else b"")
                        still += name + struct.pack("<I", len(parts[name])) + padded
            still = b"RIFF" + struct.pack("<I", 4 + len(still)) + b"WEBP" + still
            rgba = ffmpeg_rgba(["-f", "webp_pipe", "-i", "-"], still)
            if len(rgba) != w * h * 4:
                fail(f"ffmpeg: {path} frame {len(frames)} decodes to {len(rgba)} bytes")
            picture = Image.frombytes("RGBA", (w, h), rgba)
            alpha = picture.getchannel("A").histogram()
            if sum(alpha[1:255]) != 0:
                fail(f"{path}: frame {len(frames)} has partly transparent pixels")
            # Blending with alpha 0 or 255 keeps or replaces a pixel, which paste does too.
            canvas.paste(picture, (x, y), picture if blend else None)
            frames.append(canvas.convert("RGB").tobytes())
            if dispose:
                canvas.paste((0, 0, 0, 0), (x, y, x + w, y + h))
    return frames, delays


CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--no-first-run",
                  "--hide-scrollbars", "--force-device-scale-factor=1"]


def render_svg_at(path, at_ms, size, work):
    text = open(path, encoding="utf-8").read()
    pause = ("*{animation-play-state:paused!important;"
             f"animation-delay:-{at_ms}ms!important}}\n</style>")
    if "</style>" not in text:
        fail(f"{path}: no style sheet")
    paused = os.path.join(work, "paused.svg")
    with open(paused, "w", encoding="utf-8") as out:
        out.write(text.replace("</style>", pause, 1))
    shot = os.path.join(work, "shot.png")
    profile = tempfile.mkdtemp(dir=work)
    run = subprocess.run(["chromium", *CHROMIUM_FLAGS, f"--user-data-dir={profile}",
                          f"--window-size={size[0]},{size[1]}", f"--screenshot={shot}",
                          "file://" + os.path.abspath(paused)], capture_output=True, timeout=120)
    if run.returncode != 0 or not os.path.exists(shot):
        fail("chromium: " + run.stderr.decode(errors="replace"))
    with Image.open(shot) as im:
        rendered = im.convert("RGB").crop((0, 0, size[0], size[1]))
    os.remove(shot)
    shutil.rmtree(profile, ignore_errors=True)
    return rendered


def wrong_share(a, b):
    """The share of pixels that differ clearly, as do all the pixels around them."""
    diff = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v > 40 else 0)
    core = diff.filter(ImageFilter.MinFilter(3))
    return core.histogram()[255] / (a.size[0] * a.size[1])


def check_svg(path, expected, durations, size, count):
    starts = [sum(durations[:i]) for i in range(len(durations))]
    picks = range(len(expected))
    if count and count < len(expected):
        picks = sorted({round(i * (len(expected) - 1) / (count - 1)) for i in range(count)})
    final = Image.frombytes("RGB", size, expected[-1])
    limit = 0.002
    with tempfile.TemporaryDirectory() as work:
        for i in picks:
            at = starts[i] + durations[i] // 2
            rendered = render_svg_at(path, at, size, work)
            want = Image.frombytes("RGB", size, expected[i])
            share = wrong_share(rendered, want)
            if share > limit:
                rendered.save(os.path.join(os.path.dirname(os.path.abspath(path)),
                                           f"svg_at_{at}ms.png"))
                fail(f"Chromium: {path} at {at} ms differs from frame {i} "
                     f"in {100 * share:.2f}% of the picture")
            if wrong_share(want, final) > 4 * limit and wrong_share(rendered, final) <= limit:
                fail(f"Chromium: {path} at {at} ms shows the finished drawing, not frame {i}")
        print(f"{path}: matches at {len(picks)} times")


def main():
    args = sys.argv[1:]
    options = {"--svg-times": "6", "--score": None, "--pace": "10"}
    for name in options:
        if name in args:
            at = args.index(name)
            options[name] = args[at + 1]
            del args[at:at + 2]
    svg_times = int(options["--svg-times"])
    if len(args) < 3:
        fail(__doc__)
    gif_durations = gif_delays(args[0])
    expected, steps, count, size = shown_frames(args[1])
    if len(expected) != len(gif_durations):
        fail(f"the GIF has {len(gif_durations)} frames, the steps show {len(expected)}")
    durations = gif_durations
    if options["--score"]:
        durations = frame_durations(options["--score"], int(options["--pace"]), steps, count)
    for path in args[2:]:
        if path.endswith(".svg"):
            check_svg(path, expected, durations, size, svg_times)
            continue
        if path.endswith(".webp"):
            frames, delays = read_with_pillow(path)
            compare("Pillow", path, frames, delays, expected, durations, size)
            frames, delays = read_webp_with_ffmpeg(path)
        else:
            frames, delays = read_apng_by_frames(path)
            compare("Pillow (frame by frame)", path, frames, delays, expected, durations, size)
            frames, delays = read_apng_with_ffmpeg(path, size), None
        compare("ffmpeg", path, frames, delays, expected, durations, size)
        print(f"{path}: {len(frames)} frames match")
    return 0


if __name__ == "__main__":
    sys.exit(main())
