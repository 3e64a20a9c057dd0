#!/usr/bin/python3
"""Holds the page's smaller assets (scripts/web-assets.py) against the desktop's ones.

Fonts, the way the page's SDL_ttf uses them (FreeType without a shaper): for every character
the cut-down font still maps, at several pixel sizes, the hinted outline (what the outlined
text is stroked from), the rendered bitmap and the advance must be the same, and so must the
kerning of every pair of characters that meet in the string tables' texts (and every pair of
printable ASCII); a character left out must draw the full font's missing glyph.
Sounds, read as the game reads them (SDL_mixer's Mix_LoadWAV, which goes by the content): the
same length to the sample, and the same sound (the difference at least 10 dB under it).

    page_assets_check.py --desktop DESKTOP_ASSETS [--page PAGE_ASSETS] --source CLONE

DESKTOP_ASSETS is a native build's assets folder; PAGE_ASSETS the web build's
(build/web-build/page-assets), made from DESKTOP_ASSETS into a scratch folder when not given.
Exit code 1 on any difference. Uses the system's FreeType and SDL_mixer (the versions the
page's are built from), fontTools and vorbis-tools (scripts/web-setup installs them).
"""
import argparse
import ctypes
import glob
import array
import json
import math
import os
import subprocess
import sys
import tempfile

try:
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit("page_assets_check: fontTools is missing (Debian's fonttools): run scripts/setup")

SIZES = [14, 20, 24, 30, 44]  # pixels; the game's texts run from about 16 to 60
FT_LOAD_DEFAULT, FT_LOAD_RENDER = 0, 4
FT_KERNING_DEFAULT = 0


class Vector(ctypes.Structure):
    _fields_ = [("x", ctypes.c_long), ("y", ctypes.c_long)]


class Bitmap(ctypes.Structure):
    _fields_ = [("rows", ctypes.c_uint), ("width", ctypes.c_uint), ("pitch", ctypes.c_int),
                ("buffer", ctypes.POINTER(ctypes.c_ubyte)), ("num_grays", ctypes.c_ushort),
                ("pixel_mode", ctypes.c_ubyte), ("palette_mode", ctypes.c_ubyte), ("palette", ctypes.c_void_p)]


class Outline(ctypes.Structure):
    _fields_ = [("n_contours", ctypes.c_short), ("n_points", ctypes.c_short), ("points", ctypes.POINTER(Vector)),
                ("tags", ctypes.POINTER(ctypes.c_ubyte)), ("contours", ctypes.POINTER(ctypes.c_short)),
                ("flags", ctypes.c_int)]


class GlyphSlot(ctypes.Structure):
    _fields_ = [("library", ctypes.c_void_p), ("face", ctypes.c_void_p), ("next", ctypes.c_void_p),
                ("glyph_index", ctypes.c_uint), ("generic", ctypes.c_void_p * 2), ("metrics", ctypes.c_long * 8),
                ("linearHoriAdvance", ctypes.c_long), ("linearVertAdvance", ctypes.c_long), ("advance", Vector),
                ("format", ctypes.c_uint), ("bitmap", Bitmap), ("bitmap_left", ctypes.c_int),
                ("bitmap_top", ctypes.c_int), ("outline", Outline)]


class Face(ctypes.Structure):
    _fields_ = [("num_faces", ctypes.c_long), ("face_index", ctypes.c_long), ("face_flags", ctypes.c_long),
                ("style_flags", ctypes.c_long), ("num_glyphs", ctypes.c_long), ("family_name", ctypes.c_char_p),
                ("style_name", ctypes.c_char_p), ("num_fixed_sizes", ctypes.c_int), ("available_sizes", ctypes.c_void_p),
                ("num_charmaps", ctypes.c_int), ("charmaps", ctypes.c_void_p), ("generic", ctypes.c_void_p * 2),
                ("bbox", ctypes.c_long * 4), ("units_per_EM", ctypes.c_ushort), ("ascender", ctypes.c_short),
                ("descender", ctypes.c_short), ("height", ctypes.c_short), ("max_advance_width", ctypes.c_short),
                ("max_advance_height", ctypes.c_short), ("underline_position", ctypes.c_short),
                ("underline_thickness", ctypes.c_short), ("glyph", ctypes.POINTER(GlyphSlot))]


ft = ctypes.CDLL("libfreetype.so.6")
ft.FT_New_Face.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_long, ctypes.POINTER(ctypes.POINTER(Face))]
ft.FT_Set_Pixel_Sizes.argtypes = [ctypes.POINTER(Face), ctypes.c_uint, ctypes.c_uint]
ft.FT_Get_Char_Index.argtypes = [ctypes.POINTER(Face), ctypes.c_ulong]
ft.FT_Get_Char_Index.restype = ctypes.c_uint
ft.FT_Load_Glyph.argtypes = [ctypes.POINTER(Face), ctypes.c_uint, ctypes.c_int32]
ft.FT_Get_Kerning.argtypes = [ctypes.POINTER(Face), ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.POINTER(Vector)]
ft.FT_Done_Face.argtypes = [ctypes.POINTER(Face)]
library = ctypes.c_void_p()
if ft.FT_Init_FreeType(ctypes.byref(library)) != 0:
    sys.exit("page_assets_check: FreeType does not start")


class Font:
    def __init__(self, path):
        self.face = ctypes.POINTER(Face)()
        if ft.FT_New_Face(library, path.encode(), 0, ctypes.byref(self.face)) != 0:
            sys.exit(f"page_assets_check: FreeType cannot open {path}")

    def size(self, px):
        ft.FT_Set_Pixel_Sizes(self.face, 0, px)

    def index(self, c):
        return ft.FT_Get_Char_Index(self.face, c)

    def glyph(self, c):
        """The hinted outline, metrics and advance, then the rendered bitmap, of a character."""
        i = self.index(c)
        if ft.FT_Load_Glyph(self.face, i, FT_LOAD_DEFAULT) != 0:
            return None
        g = self.face.contents.glyph.contents
        o = g.outline
        shape = (tuple((o.points[k].x, o.points[k].y) for k in range(o.n_points)),
                 bytes(o.tags[k] for k in range(o.n_points)), tuple(o.contours[k] for k in range(o.n_contours)),
                 tuple(g.metrics), g.advance.x, g.linearHoriAdvance)
        if ft.FT_Load_Glyph(self.face, i, FT_LOAD_RENDER) != 0:
            return None
        g = self.face.contents.glyph.contents
        b = g.bitmap
        pixels = ctypes.string_at(b.buffer, abs(b.pitch) * b.rows) if b.rows else b""
        return shape, (b.width, b.rows, b.pitch, g.bitmap_left, g.bitmap_top, pixels)

    def kern(self, a, b):
        v = Vector()
        ft.FT_Get_Kerning(self.face, self.index(a), self.index(b), FT_KERNING_DEFAULT, ctypes.byref(v))
        return v.x

    def close(self):
        ft.FT_Done_Face(self.face)


class Chunk(ctypes.Structure):
    _fields_ = [("allocated", ctypes.c_int), ("abuf", ctypes.c_void_p), ("alen", ctypes.c_uint32),
                ("volume", ctypes.c_uint8)]


def check_sounds(desktop, page, fail):
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    sdl = ctypes.CDLL("libSDL2-2.0.so.0")
    mix = ctypes.CDLL("libSDL2_mixer-2.0.so.0")
    sdl.SDL_RWFromFile.restype = ctypes.c_void_p
    sdl.SDL_RWFromFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    sdl.SDL_GetError.restype = ctypes.c_char_p
    mix.Mix_LoadWAV_RW.restype = ctypes.POINTER(Chunk)
    mix.Mix_LoadWAV_RW.argtypes = [ctypes.c_void_p, ctypes.c_int]
    mix.Mix_FreeChunk.argtypes = [ctypes.POINTER(Chunk)]
    # The game's own mixing format (engine/sdl/SdlAudio.cpp): every clip is converted to it.
    if sdl.SDL_Init(0x10) != 0 or mix.Mix_OpenAudio(44100, 0x8010, 2, 1024) != 0:
        sys.exit(f"page_assets_check: no audio: {sdl.SDL_GetError().decode()}")

    def samples(path):
        chunk = mix.Mix_LoadWAV_RW(sdl.SDL_RWFromFile(path.encode(), b"rb"), 1)
        if not chunk:
            return None
        out = array.array("h", ctypes.string_at(chunk.contents.abuf, chunk.contents.alen))
        mix.Mix_FreeChunk(chunk)
        return out

    names = sorted(os.path.basename(p) for p in glob.glob(os.path.join(desktop, "sounds", "*.wav")))
    if not names:
        sys.exit(f"page_assets_check: no sounds under {desktop}")
    for name in names:
        a, b = samples(os.path.join(desktop, "sounds", name)), samples(os.path.join(page, "sounds", name))
        kind = open(os.path.join(page, "sounds", name), "rb").read(4) if b is not None else b""
        if a is None or b is None:
            fail(f"sounds/{name}: SDL_mixer cannot read {'the desktop' if a is None else 'the page'}'s file")
            continue
        if len(a) != len(b):
            fail(f"sounds/{name}: {len(b)} samples in the page, {len(a)} on the desktop")
            continue
        signal = sum(x * x for x in a)
        noise = sum((x - y) ** 2 for x, y in zip(a, b))
        ratio = 10 * math.log10(signal / noise) if noise else math.inf
        if ratio < 10:
            fail(f"sounds/{name}: not the same sound ({ratio:.1f} dB)")
        print(f"sounds/{name}: {'Ogg Vorbis' if kind == b'OggS' else 'WAV'}, {len(b) // 2} frames, as long as the "
              f"desktop's, the difference {ratio:.0f} dB under the sound")


def pairs_in_texts(source):
    pairs = set()
    for path in glob.glob(os.path.join(source, "assets", "strings", "*.json")):
        for entry in json.load(open(path, encoding="utf-8")).values():
            for text in entry.values():
                if isinstance(text, str):
                    pairs.update((ord(a), ord(b)) for a, b in zip(text, text[1:]))
    pairs.update((a, b) for a in range(0x20, 0x7F) for b in range(0x20, 0x7F))
    return pairs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--desktop", required=True)
    ap.add_argument("--page")
    ap.add_argument("--source", required=True)
    o = ap.parse_args()
    pairs = pairs_in_texts(o.source)
    failures = 0

    def fail(message):
        nonlocal failures
        failures += 1
        if failures <= 20:
            print(message)

    scratch = None
    if not o.page:
        scratch = tempfile.TemporaryDirectory(prefix="ds-page-assets-")
        o.page = os.path.join(scratch.name, "assets")
        subprocess.run([sys.executable, os.path.join(o.source, "scripts", "web-assets.py"), "--from", o.desktop,
                        "--to", o.page, "--source", o.source], check=True)

    page_fonts = sorted(glob.glob(os.path.join(o.page, "fonts", "*")))
    if not page_fonts:
        sys.exit(f"page_assets_check: no fonts under {o.page}")
    for page_path in page_fonts:
        name = os.path.basename(page_path)
        desktop_path = os.path.join(o.desktop, "fonts", name)
        kept = set(TTFont(page_path, fontNumber=0).getBestCmap())
        full_map = TTFont(desktop_path, fontNumber=0).getBestCmap()
        full, page = Font(desktop_path), Font(page_path)
        glyphs = kerns = 0
        for px in SIZES:
            full.size(px)
            page.size(px)
            for c in sorted(kept):
                glyphs += 1
                a, b = full.glyph(c), page.glyph(c)
                if a is None or b is None or a[0] != b[0]:
                    fail(f"{name} {px}px U+{c:04X}: the hinted outline or the advance differs")
                elif a[1] != b[1]:
                    fail(f"{name} {px}px U+{c:04X}: the bitmap differs")
            for a, b in pairs:
                if a in kept and b in kept:
                    kerns += 1
                    if full.kern(a, b) != page.kern(a, b):
                        fail(f"{name} {px}px U+{a:04X} U+{b:04X}: the kerning differs")
        # What a character left out draws: the font's missing glyph (its index 0).
        left_out = next(c for c in sorted(full_map) if c > 0x3400 and c not in kept)
        full.size(30)
        page.size(30)
        box = full.glyph(0xFFFF) if full.index(0xFFFF) == 0 else None  # the full font's missing glyph
        missing = page.glyph(left_out)
        if page.index(left_out) == 0 and missing == box:
            what = "the missing-glyph box (index 0), as in the full font"
        else:
            what = "something else than the full font's missing glyph"
            fail(f"{name}: U+{left_out:04X}, left out, does not draw the full font's missing glyph")
        print(f"{name}: {len(kept)} of {len(full_map)} characters kept; {glyphs} glyph drawings and {kerns} kerning "
              f"pairs compared; U+{left_out:04X} (left out) draws {what}, "
              f"{missing[1][0]}x{missing[1][1]} px at 30 px")
        full.close()
        page.close()
    check_sounds(o.desktop, o.page, fail)
    print("page_assets_check: " + ("the same" if failures == 0 else f"{failures} differences"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
