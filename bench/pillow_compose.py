"""The same wallpaper with Pillow, for the benchmark: each picture stretched into its cell of a
white screen-sized bitmap (nearest for layouts 4 and 9, bilinear for 1), saved as a 32-bit BMP.

    python3 pillow_compose.py LAYOUT WIDTH HEIGHT OUT.bmp PICTURE...
"""
import sys

from PIL import Image


def main():
    layout, width, height = (int(v) for v in sys.argv[1:4])
    out, pictures = sys.argv[4], sys.argv[5:]
    n = {1: 1, 4: 2, 9: 3}[layout]
    cw, ch = width // n, height // n
    kernel = Image.BILINEAR if layout == 1 else Image.NEAREST
    wallpaper = Image.new("RGBA", (width, height), (255, 255, 255, 255))
    for k, name in enumerate(pictures):
        picture = Image.open(name)
        if picture.mode != "RGB":
            picture = picture.convert("RGB")
        wallpaper.paste(picture.resize((cw, ch), kernel), ((k % n) * cw, (k // n) * ch))
    wallpaper.save(out, "BMP")  # RGBA is written with 32 bits per pixel


if __name__ == "__main__":
    main()
