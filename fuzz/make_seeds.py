#!/usr/bin/env python3
"""Writes the seed inputs of the loader and store fuzz targets under fuzz/seeds/.

    python3 fuzz/make_seeds.py

Seeds are small valid files of each kind (and a few near misses), so the fuzzers start from
inputs that reach deep into the decoders. The JPG, BMP and TGA seeds under seeds/png/ were
written once with stb_image_write and are kept as they are.
"""
import math
import os
import sqlite3
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")


def put(kind, name, data):
    folder = os.path.join(ROOT, kind)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# --- WAV -------------------------------------------------------------------------------


def chunk(tag, body):
    pad = b"\0" if len(body) % 2 else b""
    return tag + struct.pack("<I", len(body)) + body + pad


def wav(fmt_tag, channels, rate, bits, frames, extra_chunks=b"", extensible=False):
    block = channels * bits // 8
    fmt = struct.pack("<HHIIHH", 0xFFFE if extensible else fmt_tag, channels, rate, rate * block,
                      block, bits)
    if extensible:
        guid = struct.pack("<H", fmt_tag) + b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"
        fmt += struct.pack("<HHI", 22, bits, 0) + guid
    samples = bytearray()
    for i in range(frames):
        for c in range(channels):
            v = math.sin(i * 0.2 + c)
            if fmt_tag == 3:
                samples += struct.pack("<f", v)
            elif bits == 8:
                samples += struct.pack("<B", int(128 + 100 * v))
            elif bits == 16:
                samples += struct.pack("<h", int(20000 * v))
            elif bits == 24:
                samples += struct.pack("<i", int(4000000 * v))[:3]
            else:
                samples += struct.pack("<i", int(1000000000 * v))
    body = b"WAVE" + chunk(b"fmt ", fmt) + extra_chunks + chunk(b"data", bytes(samples))
    return b"RIFF" + struct.pack("<I", len(body)) + body


def wav_seeds():
    put("wav", "pcm16_mono.wav", wav(1, 1, 22050, 16, 40))
    put("wav", "pcm16_stereo.wav", wav(1, 2, 44100, 16, 30))
    put("wav", "pcm8.wav", wav(1, 1, 8000, 8, 41))  # odd data size: a pad byte follows
    put("wav", "pcm24.wav", wav(1, 2, 48000, 24, 20))
    put("wav", "pcm32.wav", wav(1, 1, 48000, 32, 20))
    put("wav", "float32.wav", wav(3, 2, 44100, 32, 20))
    put("wav", "extensible.wav", wav(1, 2, 44100, 16, 20, extensible=True))
    info = chunk(b"LIST", b"INFO" + chunk(b"INAM", b"horn\0"))
    put("wav", "with_list.wav", wav(1, 1, 11025, 16, 25, extra_chunks=info))
    put("wav", "truncated.wav", wav(1, 1, 22050, 16, 40)[:60])


# --- OBJ -------------------------------------------------------------------------------


def obj_seeds():
    put("obj", "cube.obj", """# a unit cube with texture coordinates and normals
o Cube
v -0.5 -0.5 0.5
v 0.5 -0.5 0.5
v -0.5 0.5 0.5
v 0.5 0.5 0.5
v -0.5 0.5 -0.5
v 0.5 0.5 -0.5
v -0.5 -0.5 -0.5
v 0.5 -0.5 -0.5
vt 0 0
vt 1 0
vt 0 1
vt 1 1
vn 0 0 1
vn 0 1 0
vn 0 0 -1
vn 0 -1 0
vn 1 0 0
vn -1 0 0
s off
usemtl steel
f 1/1/1 2/2/1 4/4/1 3/3/1
f 3/1/2 4/2/2 6/4/2 5/3/2
f 5/4/3 6/3/3 8/1/3 7/2/3
f 7/1/4 8/2/4 2/4/4 1/3/4
f 2/1/5 8/2/5 6/4/5 4/3/5
f 7/1/6 1/2/6 3/4/6 5/3/6
""")
    put("obj", "negative.obj", "v 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nv 0 1 0\r\nf -4 -3 -2 -1\r\n")
    put("obj", "normals_only.obj",
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1 # a triangle\n")
    put("obj", "polygon.obj",
        "g ring\nv 1 0 0\nv 0.3 0.95 0\nv -0.8 0.59 0\nv -0.8 -0.59 0\nv 0.3 -0.95 1e-3\n"
        "\tf 1 2 3 4 5\n")
    put("obj", "bad_index.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n")


# --- PNG -------------------------------------------------------------------------------


def png(width, height, color_type, bit_depth, rows, extra=b"", interlace=0):
    def png_chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body))

    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, interlace)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + extra +
            png_chunk(b"IDAT", zlib.compress(raw)) + png_chunk(b"IEND", b""))


def png_seeds():
    put("png", "rgba.png", png(4, 3, 6, 8, [bytes(b for x in range(4)
                                                  for b in (x * 60, y * 80, 200, 255 - x * 20))
                                            for y in range(3)]))
    put("png", "rgb.png", png(3, 2, 2, 8, [bytes(b for x in range(3) for b in (x * 80, y * 120, 50))
                                          for y in range(2)]))
    put("png", "gray1.png", png(8, 2, 0, 1, [b"\xa5", b"\x5a"]))
    put("png", "gray_alpha16.png", png(2, 2, 4, 16, [b"\x12\x34\xff\xff\xab\xcd\x00\x10"] * 2))
    plte = struct.pack(">I", 9) + b"PLTE" + b"\xff\x00\x00\x00\xff\x00\x00\x00\xff"
    plte += struct.pack(">I", zlib.crc32(b"PLTE\xff\x00\x00\x00\xff\x00\x00\x00\xff"))
    trns = struct.pack(">I", 1) + b"tRNS" + b"\x80" + struct.pack(">I", zlib.crc32(b"tRNS\x80"))
    put("png", "palette2.png", png(4, 2, 3, 2, [b"\x1b", b"\xe4"], extra=plte + trns))
    put("png", "interlaced.png", png(1, 1, 6, 8, [b"\x10\x20\x30\x40"], interlace=1))
    put("png", "rgba16.png", png(1, 2, 6, 16, [b"\x00\x01\x02\x03\x04\x05\x06\x07",
                                              b"\xff\xfe\xfd\xfc\xfb\xfa\xf9\xf8"]))


# --- TrueType ----------------------------------------------------------------------------


def u16(v):
    return struct.pack(">H", v & 0xFFFF)


def s16(v):
    return struct.pack(">h", v)


def u32(v):
    return struct.pack(">I", v & 0xFFFFFFFF)


def square(size=500, off_curve=False):
    """One contour of four points; with off_curve, the corners are control points."""
    flag = 0x00 if off_curve else 0x01
    g = s16(1) + s16(0) + s16(0) + s16(size) + s16(size)
    g += u16(3) + u16(0)
    g += bytes([flag | 0x08, 3])  # one flag, repeated three more times
    g += b"".join(s16(d) for d in (0, size, 0, -size))
    g += b"".join(s16(d) for d in (0, 0, size, 0))
    return g


def short_vectors():
    """A triangle written with one-byte coordinates and same-as-before flags."""
    g = s16(1) + s16(0) + s16(0) + s16(200) + s16(200)
    g += u16(2) + u16(0)
    g += bytes([0x01 | 0x02 | 0x10 | 0x04 | 0x20, 0x01 | 0x02 | 0x10 | 0x20, 0x01 | 0x10 | 0x04 | 0x20])
    g += bytes([0, 200])  # x: 0, +200, same
    g += bytes([0, 200])  # y: 0, same, +200
    return g


def composite(parts):
    g = s16(-1) + s16(0) + s16(0) + s16(600) + s16(600)
    for i, (glyph, dx, dy, scale) in enumerate(parts):
        flags = 0x0001 | 0x0002 | (0x0020 if i + 1 < len(parts) else 0) | (0x0008 if scale else 0)
        g += u16(flags) + u16(glyph) + s16(dx) + s16(dy)
        if scale:
            g += s16(int(scale * 16384))
    return g


def cmap_format4():
    # 32..64 through the glyph array (all glyph 1), 65..67 ('A'..'C') to glyphs 1..3 by delta,
    # and the closing 0xFFFF segment.
    ends, starts = [64, 67, 0xFFFF], [32, 65, 0xFFFF]
    deltas, offsets = [0, 1 - 65, 1], [6, 0, 0]
    body = u16(6) + u16(4) + u16(1) + u16(2)
    body += b"".join(u16(e) for e in ends) + u16(0) + b"".join(u16(s) for s in starts)
    body += b"".join(u16(d) for d in deltas) + b"".join(u16(o) for o in offsets)
    body += b"".join(u16(1) for _ in range(33))
    sub = u16(4) + u16(6 + len(body)) + u16(0) + body
    return u16(0) + u16(1) + u16(3) + u16(1) + u32(12) + sub


def cmap_groups(fmt, groups):
    """A format 12 (consecutive glyphs) or 13 (one glyph a group) map of (first, last, glyph)."""
    sub = u16(fmt) + u16(0) + u32(16 + 12 * len(groups)) + u32(0) + u32(len(groups))
    for first, last, glyph in groups:
        sub += u32(first) + u32(last) + u32(glyph)
    return u16(0) + u16(1) + u16(3) + u16(10) + u32(12) + sub


def cmap_all_to(glyph):
    return cmap_groups(13, [(32, 126, glyph), (160, 255, glyph), (0x2013, 0x20AC, glyph)])


def kern_table(pairs):
    pairs = sorted(pairs)
    sub = u16(0) + u16(14 + 6 * len(pairs)) + u16(1)
    sub += u16(len(pairs)) + u16(6) + u16(0) + u16(0)
    sub += b"".join(u16(a) + u16(b) + s16(v) for a, b, v in pairs)
    return u16(0) + u16(1) + sub


def gpos_table():
    # Lookup 1: pair positioning format 1 (glyph 1 followed by 2 or 3); lookup 2: format 2 by
    # classes (class 1 = glyph 2, class 1 = glyph 3).
    coverage1 = u16(1) + u16(1) + u16(1)
    pair_set = u16(2) + u16(2) + s16(-40) + u16(3) + s16(-25)
    fmt1 = u16(1) + u16(12 + len(pair_set)) + u16(4) + u16(0) + u16(1) + u16(12)
    fmt1 += pair_set + coverage1
    class1 = u16(1) + u16(2) + u16(1) + u16(1)          # glyph 2 in class 1
    class2 = u16(2) + u16(1) + u16(3) + u16(3) + u16(1)  # glyph 3 in class 1
    coverage2 = u16(1) + u16(1) + u16(2)
    head = 16
    records = s16(0) + s16(0) + s16(0) + s16(-30)  # 2 x 2 classes
    fmt2 = (u16(2) + u16(head + len(records)) + u16(4) + u16(0) +
            u16(head + len(records) + len(coverage2)) +
            u16(head + len(records) + len(coverage2) + len(class1)) + u16(2) + u16(2))
    fmt2 += records + coverage2 + class1 + class2

    def lookup(sub):
        return u16(2) + u16(0) + u16(1) + u16(8) + sub

    l1, l2 = lookup(fmt1), lookup(fmt2)
    lookup_list = u16(2) + u16(6) + u16(6 + len(l1)) + l1 + l2
    return u16(1) + u16(0) + u16(0) + u16(0) + u16(10) + lookup_list


def font(glyphs, cmap, extra_tables=(), ascent=800, descent=-200):
    n = len(glyphs)
    head = bytearray(54)
    head[51] = 1  # long glyph offsets
    hhea = u32(0x00010000) + s16(ascent) + s16(descent) + s16(90) + bytes(24) + u16(n)
    maxp = u32(0x00005000) + u16(n)
    hmtx = b"".join(u16(600) + s16(20) for _ in range(n))
    glyf, loca = b"", b""
    for g in glyphs:
        loca += u32(len(glyf))
        glyf += g + (b"\0" if len(g) % 2 else b"")
    loca += u32(len(glyf))
    tables = [(b"cmap", cmap), (b"head", bytes(head)), (b"hhea", hhea), (b"hmtx", hmtx),
              (b"loca", loca), (b"maxp", maxp)] + list(extra_tables) + [(b"glyf", glyf)]
    out = u32(0x00010000) + u16(len(tables)) + u16(0) + u16(0) + u16(0)
    offset = 12 + 16 * len(tables)
    for tag, body in tables:
        out += tag + u32(0) + u32(offset) + u32(len(body))
        offset += len(body)
    return out + b"".join(body for _, body in tables)


def ttf_seeds():
    glyphs = [b"", square(), short_vectors(), composite([(1, 0, 0, 0), (2, 100, 50, 0.5)])]
    put("ttf", "format12.ttf", font(glyphs, cmap_groups(12, [(63, 63, 1), (65, 67, 1)])))
    put("ttf", "format4.ttf", font(glyphs, cmap_format4()))
    put("ttf", "composite.ttf", font(glyphs, cmap_all_to(3)))
    put("ttf", "off_curve.ttf", font([b"", square(off_curve=True)], cmap_all_to(1)))
    put("ttf", "kern.ttf", font(glyphs, cmap_format4(),
                                [(b"kern", kern_table([(1, 2, -50), (2, 3, 30), (1, 1, -5)]))]))
    put("ttf", "gpos.ttf", font(glyphs, cmap_format4(), [(b"GPOS", gpos_table())]))


# --- Save databases --------------------------------------------------------------------


def store_db(name, journal="delete", version=1, rows=(), extra_sql=""):
    path = os.path.join(ROOT, "store", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(path + suffix):
            os.remove(path + suffix)
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size = 1024")
    db.execute("PRAGMA journal_mode = " + journal)
    db.execute("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
               "text_value TEXT, CHECK ((int_value IS NULL) <> (text_value IS NULL))) WITHOUT ROWID")
    for key, value in rows:
        if isinstance(value, int):
            db.execute("INSERT INTO kv VALUES (?, ?, NULL)", (key, value))
        else:
            db.execute("INSERT INTO kv VALUES (?, NULL, ?)", (key, value))
    if extra_sql:
        db.executescript(extra_sql)
    db.execute("PRAGMA user_version = %d" % version)
    db.commit()
    db.close()


def store_seeds():
    record = ('{"data":{"levelModel":[{"levelTitle":"Inspect","levelDescription":"","totalEnemies":0,'
              '"maxInWaves":0,"playerType":"Robot","locked":false,"unlockNextOnSucces":true,'
              '"imageLink":"level1","objective":""}],"robotModel":[],"bikeModel":[],'
              '"characterModel":[{}]}}')
    rows = [("GameState", record), ("TermsShown", 1), ("userConsent", 0), ("LevelNo", -3)]
    store_db("saved.db", rows=rows)
    store_db("wal_mode.db", journal="wal", rows=rows)
    store_db("events.db", rows=rows[1:], extra_sql=(
        "CREATE TABLE analytics_events (id INTEGER PRIMARY KEY, time INTEGER NOT NULL, "
        "name TEXT NOT NULL); INSERT INTO analytics_events (time, name) VALUES (1, 'Game Starts');"))
    store_db("newer.db", version=2, rows=rows[1:2])
    store_db("empty_store.db")
    path = os.path.join(ROOT, "store", "other_program.db")
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size = 1024")
    db.execute("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)")
    db.execute("INSERT INTO notes (text) VALUES ('not a save')")
    db.commit()
    db.close()
    put("store", "empty_file.db", b"")


if __name__ == "__main__":
    wav_seeds()
    obj_seeds()
    png_seeds()
    ttf_seeds()
    store_seeds()
