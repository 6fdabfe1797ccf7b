#!/usr/bin/python3
"""Draws no_image.jpg, the picture the wallpaper shows for a slot whose picture cannot be read
or decoded: 640 x 480, black, with NO IMAGE in small white capitals near the top left.

Needs Pillow (Debian: python3-pil). The build embeds the committed no_image.jpg; run this only
to change the artwork:  resources/placeholder/draw_no_image.py
"""
import pathlib

from PIL import Image, ImageDraw

WIDTH, HEIGHT = 640, 480
TEXT = "NO IMAGE"
MARGIN = 12
SCALE = 2  # Pillow's built-in bitmap font, doubled: small, but readable on the wallpaper


def main():
    # Draw the words at the font's own size, then enlarge them without smoothing so the
    # letters stay crisp white on black.
    font_box = ImageDraw.Draw(Image.new("L", (1, 1))).textbbox((0, 0), TEXT)
    words = Image.new("L", (font_box[2], font_box[3]), 0)
    ImageDraw.Draw(words).text((0, 0), TEXT, fill=255)
    words = words.resize((words.width * SCALE, words.height * SCALE), Image.NEAREST)

    picture = Image.new("RGB", (WIDTH, HEIGHT), (0, 0, 0))
    picture.paste((255, 255, 255), (MARGIN, MARGIN), words)
    out = pathlib.Path(__file__).with_name("no_image.jpg")
    picture.save(out, "JPEG", quality=90, optimize=True)
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
