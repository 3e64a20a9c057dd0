#!/usr/bin/python3
"""Makes the browser page's asset folder from the desktop's: the same files under the same
names, only smaller to download.

    web-assets.py --from DESKTOP_ASSETS --to PAGE_ASSETS --source CLONE [--stamp FILE]

- Fonts keep only the characters the game can show: printable ASCII, Latin-1, Latin
  Extended-A, general punctuation, the CJK punctuation, kana and full-width forms, and every
  other character found in the string and balance tables (assets/) and in the game's own
  sources (its own texts: language names, number units). Outlines, advance widths, kerning and
  the hinting programs of the glyphs that stay are kept as they are, so text draws the same
  pixels. A character outside the subset draws the font's missing-glyph box, as a character
  outside the full font does. A collection (.ttc) keeps its first face, the one the game opens,
  under the same name (FreeType reads either).
- Sounds become Ogg Vorbis under their .wav names (SDL_mixer reads a file by its content), unless
  the Ogg is no smaller than the gzipped WAV the server would send.
- Everything else is copied.
Only files whose input or recipe changed are made again; --stamp FILE is touched when any
output changed (the page's link hangs on it). Needs fonttools and vorbis-tools (scripts/web-setup).
"""
import argparse
import glob
import gzip
import hashlib
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile

MUSIC = {"field.wav"}  # long stereo music: a lower quality is still clean
MUSIC_QUALITY = 1
EFFECT_QUALITY = 4

# Blocks kept whole, beside the characters found in the texts.
BLOCKS = [(0x20, 0x7E), (0xA0, 0x17F), (0x2010, 0x2027), (0x2030, 0x205E), (0x3000, 0x30FF), (0xFF01, 0xFF5E),
          (0xFFFD, 0xFFFD)]


def shown_characters(source):
    """Every character above ASCII in the tables and the game's sources, plus the kept blocks."""
    chars = set()
    for lo, hi in BLOCKS:
        chars.update(range(lo, hi + 1))
    patterns = ["assets/**/*.json", "game/**/*.cpp", "game/**/*.h", "engine/**/*.cpp", "engine/**/*.h",
                "app/**/*.cpp", "app/**/*.h"]
    for pattern in patterns:
        for path in glob.glob(os.path.join(source, pattern), recursive=True):
            with open(path, encoding="utf-8") as f:
                chars.update(ord(c) for c in f.read() if ord(c) > 0x7E and not 0xD800 <= ord(c) <= 0xDFFF)
    return sorted(chars)


def subset_font(src, dst, unicodes):
    try:
        from fontTools import subset
    except ImportError:
        sys.exit("web-assets: fontTools is missing (Debian's fonttools): run scripts/web-setup")
    options = subset.Options()
    options.font_number = 0
    options.notdef_outline = True  # the missing-glyph box stays a box
    options.legacy_kern = True
    # The page's SDL_ttf has no shaper: it kerns from 'kern' (FreeType), so the layout tables
    # would only pull in more glyphs.
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "MATH", "FFTM"]
    options.name_IDs = ["*"]  # the licence and the names stay
    options.name_languages = ["*"]
    options.hinting = True
    font = subset.load_font(src, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    out = io.BytesIO()
    subset.save_font(font, out, options)
    write_if_changed(dst, out.getvalue())


def encode_sound(src, dst, quality):
    if not shutil.which("oggenc"):
        sys.exit("web-assets: oggenc is missing (Debian's vorbis-tools): run scripts/web-setup")
    with tempfile.TemporaryDirectory() as tmp:
        ogg = os.path.join(tmp, "out.ogg")
        subprocess.run(["oggenc", "--quiet", "--quality", str(quality), "--discard-comments", "-o", ogg, src],
                       check=True)
        data = open(ogg, "rb").read()
    wav = open(src, "rb").read()
    write_if_changed(dst, data if len(data) < len(gzip.compress(wav, 9)) else wav)


def copy(src, dst):
    write_if_changed(dst, open(src, "rb").read())


def write_if_changed(dst, data):
    if os.path.exists(dst) and open(dst, "rb").read() == data:
        return
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    with open(dst + ".tmp", "wb") as f:
        f.write(data)
    os.replace(dst + ".tmp", dst)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--from", dest="src", required=True)
    ap.add_argument("--to", dest="dst", required=True)
    ap.add_argument("--source", required=True, help="the clone: where the texts are read")
    ap.add_argument("--stamp")
    o = ap.parse_args()

    unicodes = shown_characters(o.source)
    recipe_of = {
        "font": hashlib.sha256((open(__file__).read() + json.dumps(unicodes)).encode()).hexdigest(),
        "sound": hashlib.sha256(open(__file__).read().encode()).hexdigest(),
        "copy": "copy",
    }
    # Beside the folder, not in it: the folder is packed into the page as it is.
    manifest_path = os.path.normpath(o.dst) + ".manifest.json"
    try:
        manifest = json.load(open(manifest_path))
    except (OSError, ValueError):
        manifest = {}
    # The desktop folder is also a CMake folder: only the assets themselves.
    wanted = {}
    for top in ["art", "fonts", "resources", "sounds"]:
        for path in glob.glob(os.path.join(o.src, top, "**", "*"), recursive=True):
            if os.path.isfile(path):
                wanted[os.path.relpath(path, o.src)] = path
    if os.path.isfile(os.path.join(o.src, "settings.json")):
        wanted["settings.json"] = os.path.join(o.src, "settings.json")
    if not any(rel.startswith("fonts" + os.sep) for rel in wanted):
        sys.exit(f"web-assets: no fonts under {o.src}: not an asset folder")

    changed = False
    new_manifest = {}
    for rel, path in sorted(wanted.items()):
        dst = os.path.join(o.dst, rel)
        if rel.startswith("fonts" + os.sep) and rel.endswith((".ttf", ".ttc", ".otf")):
            kind = "font"
        elif rel.startswith("sounds" + os.sep) and rel.endswith(".wav"):
            kind = "sound"
        else:
            kind = "copy"
        st = os.stat(path)
        key = [st.st_size, st.st_mtime_ns, recipe_of[kind]]
        new_manifest[rel] = key
        if manifest.get(rel) == key and os.path.exists(dst):
            continue
        before = open(dst, "rb").read() if os.path.exists(dst) else None
        if kind == "font":
            subset_font(path, dst, unicodes)
        elif kind == "sound":
            encode_sound(path, dst, MUSIC_QUALITY if os.path.basename(rel) in MUSIC else EFFECT_QUALITY)
        else:
            copy(path, dst)
        changed |= before != open(dst, "rb").read()
    # Files the desktop folder no longer has.
    for rel in manifest:
        if rel not in new_manifest and os.path.exists(os.path.join(o.dst, rel)):
            os.remove(os.path.join(o.dst, rel))
            changed = True
    with open(manifest_path + ".tmp", "w") as f:
        json.dump(new_manifest, f, indent=0, sort_keys=True)
    os.replace(manifest_path + ".tmp", manifest_path)
    if o.stamp and (changed or not os.path.exists(o.stamp)):
        with open(o.stamp, "w") as f:
            f.write("the page's assets changed\n")


if __name__ == "__main__":
    main()
