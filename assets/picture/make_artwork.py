"""Draws the program's artwork: the animated entry-screen banner and the icon.

Run through scripts/make-artwork; writes banner.gif and icon.png beside this
file. Everything is drawn here from shapes and a CJK font, so the output is
the same on every run.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gif_writer  # noqa: E402

SIZE = 420
SCALE = 2  # drawn at twice the size, then reduced, for smooth edges
FRAMES = 48
DELAY = 4  # hundredths; players show such short delays for 100 ms
TRANSPARENT = 255
ICON_SIZES = (16, 24, 32, 48, 64, 128)  # installed beside the 256 pixel icon

FONT_DIR = "/usr/share/fonts/opentype/noto"
BOLD = os.path.join(FONT_DIR, "NotoSansCJK-Bold.ttc")
REGULAR = os.path.join(FONT_DIR, "NotoSansCJK-Regular.ttc")
SIMPLIFIED_CHINESE = 2  # face index of the SC face in the Noto CJK collections

NAVY = (12, 36, 74)
TEAL = (18, 92, 120)
GOLD = (240, 186, 56)
GOLD_DARK = (176, 120, 24)
PAPER = (246, 248, 252)
INK = (40, 60, 92)
GREEN = (46, 170, 96)
STEEL = (120, 136, 160)
STEEL_DARK = (70, 84, 108)


def font(path, size):
    return ImageFont.truetype(path, size * SCALE, index=SIMPLIFIED_CHINESE)


def s(*values):
    return [v * SCALE for v in values]


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def ease(t):
    t = min(max(t, 0.0), 1.0)
    return t * t * (3 - 2 * t)


def background():
    image = Image.new("RGB", (SIZE * SCALE, SIZE * SCALE))
    draw = ImageDraw.Draw(image)
    for y in range(SIZE * SCALE):
        draw.line([(0, y), (SIZE * SCALE, y)], fill=lerp(NAVY, TEAL, y / (SIZE * SCALE)))
    for gy in range(110, 400, 24):
        for gx in range(12, 420, 24):
            draw.ellipse(s(gx - 1, gy - 1, gx + 1, gy + 1), fill=lerp(NAVY, TEAL, 0.8))
    draw.rounded_rectangle(s(6, 6, 414, 414), radius=14 * SCALE, outline=GOLD, width=2 * SCALE)
    return image


def draw_title(draw):
    draw.text((SIZE * SCALE // 2, 52 * SCALE), "Zerv银行", font=font(BOLD, 46), fill=GOLD, anchor="mm")
    draw.text((SIZE * SCALE // 2, 96 * SCALE), "代发工资数据加密软件", font=font(REGULAR, 18), fill=PAPER,
              anchor="mm")


def draw_notes(draw):
    """A stack of banknotes on the left, where the coins come from."""
    for i in range(4):
        x, y = 36 + i * 3, 258 - i * 9
        draw.rounded_rectangle(s(x, y, x + 96, y + 46), radius=5 * SCALE, fill=(70, 150, 104),
                               outline=(30, 96, 60), width=SCALE)
        draw.ellipse(s(x + 34, y + 9, x + 62, y + 37), outline=(200, 236, 208), width=2 * SCALE)
    top_x, top_y = 45, 231
    draw.text(s(top_x + 48, top_y + 23), "¥", font=font(BOLD, 20), fill=(220, 245, 228), anchor="mm")
    draw.text(s(84, 318), "工资", font=font(BOLD, 16), fill=PAPER, anchor="mm")


def draw_document(draw):
    """The payroll file the money goes into."""
    x0, y0, x1, y1 = 238, 150, 372, 318
    draw.polygon(s(x0, y0, x1 - 28, y0, x1, y0 + 28, x1, y1, x0, y1), fill=PAPER)
    draw.polygon(s(x1 - 28, y0, x1 - 28, y0 + 28, x1, y0 + 28), fill=(200, 210, 226))
    for row in range(6):
        y = y0 + 46 + row * 18
        draw.line(s(x0 + 14, y, x0 + 60, y), fill=INK, width=3 * SCALE)
        draw.line(s(x0 + 70, y, x1 - 16, y), fill=(150, 166, 190), width=3 * SCALE)
    draw.text(s(x0 + 14, y0 + 16), ".DAT", font=font(BOLD, 16), fill=INK, anchor="lm")
    # The slot the coins drop into.
    draw.rounded_rectangle(s(x0 + 30, y0 - 8, x0 + 86, y0 + 2), radius=3 * SCALE, fill=STEEL_DARK)


def draw_coin(draw, cx, cy, radius, turn):
    """A gold coin; `turn` (0..1) squeezes it as if it spins."""
    squeeze = max(0.25, abs(math.cos(turn * math.pi)))
    rx = radius * squeeze
    draw.ellipse(s(cx - rx, cy - radius, cx + rx, cy + radius), fill=GOLD, outline=GOLD_DARK, width=2 * SCALE)
    if squeeze > 0.6:
        draw.text(s(cx, cy), "¥", font=font(BOLD, int(radius * 1.1)), fill=GOLD_DARK, anchor="mm")


def draw_padlock(draw, closed):
    """A padlock in front of the file; `closed` runs from 0 (open) to 1 (shut)."""
    cx, body_top = 330, 270
    lift = (1 - closed) * 22
    shackle = s(cx - 22, body_top - 36 - lift, cx + 22, body_top + 12 - lift)
    draw.arc(shackle, start=180, end=360, fill=STEEL, width=8 * SCALE)
    left_leg = s(cx - 22, body_top - 12 - lift, cx - 22, body_top + 4)
    draw.line(left_leg, fill=STEEL, width=8 * SCALE)
    right_bottom = body_top + 4 if closed > 0.95 else body_top - 12 - lift + 10
    draw.line(s(cx + 22, body_top - 12 - lift, cx + 22, right_bottom), fill=STEEL, width=8 * SCALE)
    body = lerp(STEEL_DARK, GOLD_DARK, ease((closed - 0.8) * 5))
    draw.rounded_rectangle(s(cx - 34, body_top, cx + 34, body_top + 52), radius=8 * SCALE, fill=body,
                           outline=(30, 40, 56), width=2 * SCALE)
    draw.ellipse(s(cx - 7, body_top + 14, cx + 7, body_top + 28), fill=(30, 40, 56))
    draw.rectangle(s(cx - 3, body_top + 24, cx + 3, body_top + 40), fill=(30, 40, 56))


def draw_caption(draw):
    """What the program does, in the order a clerk meets it."""
    draw.line(s(60, 362, 360, 362), fill=STEEL, width=SCALE)
    draw.text(s(210, 388), "校验工资数据 · 生成加密文件 · 核对验证码", font=font(REGULAR, 15), fill=PAPER,
              anchor="mm")


COIN_CENTRE = (96, 196)  # above the banknotes


def draw_frame(base, index):
    """The only motion: a coin turning slowly above the banknotes, a sign of
    the salaries the program looks after, not of work under way."""
    image = base.copy()
    draw = ImageDraw.Draw(image)
    draw_coin(draw, *COIN_CENTRE, 20, 2 * index / FRAMES)
    return image.resize((SIZE, SIZE), Image.LANCZOS)


def banner_frames():
    base = background()
    draw = ImageDraw.Draw(base)
    draw_title(draw)
    draw_notes(draw)
    draw_document(draw)
    draw_padlock(draw, 1.0)
    draw_caption(draw)
    return [draw_frame(base, i) for i in range(FRAMES)]


def shared_palette(frames):
    """255 colours for all frames; entry 255 is left for transparency."""
    sample = Image.new("RGB", (SIZE, SIZE * len(frames[::4])))
    for n, frame in enumerate(frames[::4]):
        sample.paste(frame, (0, n * SIZE))
    quantized = sample.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    palette = quantized.getpalette()[:255 * 3]
    palette += palette[:3] * (256 - len(palette) // 3)
    return palette


def to_indices(frame, palette):
    reference = Image.new("P", (1, 1))
    reference.putpalette(palette)
    mapped = frame.quantize(palette=reference, dither=Image.Dither.NONE).tobytes()
    # Entry 255 repeats entry 0, so a pixel mapped there can take index 0.
    return mapped.replace(bytes([TRANSPARENT]), b"\x00")


def changed_area(previous, current):
    """Bounding box (left, top, right, bottom) of the pixels that differ."""
    rows = [y for y in range(SIZE) if previous[y * SIZE:(y + 1) * SIZE] != current[y * SIZE:(y + 1) * SIZE]]
    if not rows:
        return 0, 0, 1, 1
    left, right = SIZE, 0
    for y in rows:
        line_a = previous[y * SIZE:(y + 1) * SIZE]
        line_b = current[y * SIZE:(y + 1) * SIZE]
        diff = [x for x in range(SIZE) if line_a[x] != line_b[x]]
        left, right = min(left, diff[0]), max(right, diff[-1] + 1)
    return left, rows[0], right, rows[-1] + 1


def write_banner(path):
    frames = banner_frames()
    palette = shared_palette(frames)
    indices = [to_indices(frame, palette) for frame in frames]
    out = bytearray(gif_writer.header(SIZE, SIZE, palette))
    out += gif_writer.looping_extension()
    for n, current in enumerate(indices):
        if n == 0:
            left, top, right, bottom = 0, 0, SIZE, SIZE
            pixels = current
        else:
            previous = indices[n - 1]
            left, top, right, bottom = changed_area(previous, current)
            assert (right - left, bottom - top) != (SIZE, SIZE), "a later frame must be a smaller area"
            # Unchanged pixels inside the area stay transparent: the frame
            # below shows through and the data compresses better.
            pixels = bytearray()
            for y in range(top, bottom):
                for x in range(left, right):
                    value = current[y * SIZE + x]
                    pixels.append(TRANSPARENT if value == previous[y * SIZE + x] else value)
        out += gif_writer.graphic_control(DELAY, 1, TRANSPARENT)
        out += gif_writer.image_block(left, top, right - left, bottom - top, bytes(pixels))
    out += gif_writer.TRAILER
    with open(path, "wb") as f:
        f.write(out)


def write_icon(path):
    big = 1024
    k = big // 256
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).rounded_rectangle((8 * k, 8 * k, 248 * k, 248 * k), radius=48 * k, fill=255)
    gradient = Image.new("RGBA", (big, big))
    gdraw = ImageDraw.Draw(gradient)
    for y in range(big):
        gdraw.line([(0, y), (big, y)], fill=lerp(TEAL, NAVY, y / big) + (255,))
    image.paste(gradient, (0, 0), mask)
    # A file with a gold coin, locked.
    draw.polygon([(64 * k, 40 * k), (160 * k, 40 * k), (192 * k, 72 * k), (192 * k, 214 * k), (64 * k, 214 * k)],
                 fill=PAPER + (255,))
    draw.polygon([(160 * k, 40 * k), (160 * k, 72 * k), (192 * k, 72 * k)], fill=(200, 210, 226, 255))
    for row in range(3):
        y = (96 + row * 22) * k
        draw.line([(82 * k, y), (174 * k, y)], fill=(150, 166, 190, 255), width=7 * k)
    draw.ellipse((70 * k, 120 * k, 136 * k, 186 * k), fill=GOLD + (255,), outline=GOLD_DARK + (255,), width=5 * k)
    draw.text((103 * k, 153 * k), "¥", font=ImageFont.truetype(BOLD, 46 * k, index=SIMPLIFIED_CHINESE),
              fill=GOLD_DARK + (255,), anchor="mm")
    draw.arc((150 * k, 128 * k, 210 * k, 196 * k), start=180, end=360, fill=STEEL + (255,), width=12 * k)
    draw.line([(156 * k, 162 * k), (156 * k, 180 * k)], fill=STEEL + (255,), width=12 * k)
    draw.line([(204 * k, 162 * k), (204 * k, 180 * k)], fill=STEEL + (255,), width=12 * k)
    draw.rounded_rectangle((140 * k, 170 * k, 220 * k, 230 * k), radius=10 * k, fill=GOLD_DARK + (255,),
                           outline=(30, 40, 56, 255), width=3 * k)
    draw.ellipse((172 * k, 186 * k, 188 * k, 202 * k), fill=(30, 40, 56, 255))
    draw.rectangle((177 * k, 196 * k, 183 * k, 216 * k), fill=(30, 40, 56, 255))
    image.resize((256, 256), Image.LANCZOS).save(path, optimize=True)
    # The desktop picks the size it needs; each is reduced from the large
    # drawing rather than from the 256 pixel one.
    stem, ext = os.path.splitext(path)
    for size in ICON_SIZES:
        image.resize((size, size), Image.LANCZOS).save(f"{stem}-{size}{ext}", optimize=True)


def main():
    here = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write_banner(os.path.join(here, "banner.gif"))
    write_icon(os.path.join(here, "icon.png"))


if __name__ == "__main__":
    main()
