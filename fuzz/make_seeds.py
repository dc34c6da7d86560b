#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/ from a game folder made
by the data builder (build/default/game after a build of the default preset):

    fuzz/make_seeds.py build/default/game

Each seed is a small valid input in the form the target reads (its header bytes, then the file),
so that short runs start from real structure. The seeds are kept in the repository; run this again
when a file format changes."""
import os
import struct
import sys

ROOT = os.path.dirname(os.path.abspath(__file__))


def read(game, *parts):
    with open(os.path.join(game, *parts), "rb") as f:
        return f.read()


def packed(image):
    """Run-length pairs (count - 1, byte), trailing zeros left out (fuzz/packed_image.h)."""
    out = bytearray()
    i = 0
    while i < len(image):
        j = i
        while j < len(image) and j - i < 256 and image[j] == image[i]:
            j += 1
        out += bytes([j - i - 1, image[i]])
        i = j
    while len(out) >= 2 and out[-1] == 0:
        del out[-2:]
    return bytes(out)


def smallest(game, folder, suffix, count):
    path = os.path.join(game, folder)
    names = [n for n in os.listdir(path) if n.lower().endswith(suffix)]
    names.sort(key=lambda n: (os.path.getsize(os.path.join(path, n)), n))
    return [read(game, folder, n) for n in names[:count]]


def ledger_record(slot):
    words = [0] * 394
    words[3] = 0x2B8E0000 | slot
    words[188] = ((slot * 40503) ^ 0x51ED270B) & 0xFFFFFFFF
    words[390] = (0x7FFF0000 - slot * 131) & 0xFFFFFFFF
    words[101], words[151], words[277] = 3, 1, 0  # some counters
    return struct.pack("<394I", *words)


def save_record(chunk, data, packed_flag=0):
    return struct.pack("<iiB", chunk, len(data), packed_flag) + data


def seeds(game):
    s = {}
    fonts = smallest(game, "game data/fonts", ".dat", 2)
    shapes = smallest(game, "game data/graphics", ".shp", 3)
    pictures = smallest(game, "game data/pictures", ".lbm", 2)
    oobs = [read(game, "game data/oobs", n) for n in ("obat007.obf", "obat044.obf")]
    texts = smallest(game, "game data/text", ".txt", 40)[-3:]
    settings = read(game, "game data", "ZIDEDAVI.INI")
    sounds = read(game, "game data/sounds", "SOUNDS.INI")

    s["fuzz_gfx_font"] = fonts
    s["fuzz_gfx_shape"] = shapes
    s["fuzz_gfx_lbm"] = pictures + [read(game, "game data/pictures/interface", "palette.lbm")]
    # mode, surface size, pane, positions, scales, angle, draw mode, clip, frame, colour, second point
    header = struct.pack("<BBBhhhhhhhhhBbbBBhh", 0, 63, 47, 2, 2, 60, 44, 10, 12, 64, 64, 45, 1, 63, 47, 0,
                         14, 30, 20)
    assert len(header) == 30
    s["fuzz_gfx_odd"] = [header + shapes[0], bytes([1]) + header[1:] + fonts[0],
                         bytes([14]) + header[1:] + shapes[1]]
    s["fuzz_icon"] = [read(game, "game data/pictures/interface", n) for n in ("arrow.cur", "small.ico")]
    s["fuzz_input_script"] = [b"move 100 120\nclick 320 240\nkey ESC\nkey a\ntext Hello\nidle 3\n"
                              b"click 10 20 right\nkey F10\nshot out.png\nquit\n"]
    s["fuzz_jpeg"] = [read(game, "gelvorn", "GelvornSplash.jpg")]
    s["fuzz_wav"] = [read(game, "game data/sounds", "click.wav")[:256]]
    s["fuzz_win_ini"] = [settings, read(game, "game data", "Game Preferences.ini")]
    s["fuzz_launcher_files"] = [b"\x00" + read(game, "gelvorn", "RUROD.ini"), b"\x01" + settings]
    s["fuzz_shell_ini"] = [b"\x00" + settings, b"\x01" + sounds]
    s["fuzz_shell_lists"] = [b"\x00" + read(game, "game data", "cycle.dat"),
                             b"\x01\x03" + read(game, "game data/names", "ldr03.dat"),
                             b"\x01\x05" + read(game, "game data/ranks", "rnk05.dat")]
    s["fuzz_text_pages"] = [bytes([200, 1, 100, 0, 0, 0]) + t for t in texts]
    draw = struct.pack("<Bhhhhhh", 1, 10, 20, 300, 200, 5, 5)
    s["fuzz_shell_draw"] = [draw + bytes([11]) + b"Hello world" + fonts[0],
                            bytes([0]) + draw[1:] + bytes([0]) + shapes[0]]
    s["fuzz_scale_set"] = ["\r\n".join(str((c * 37) % 300 - 50) for c in range(256)).encode() + b"\r\n"]
    s["fuzz_oob_file"] = [packed(o) for o in oobs]
    pages = []
    for group in range(8):
        head = bytes([12, 0, 7, 30, 0, 5, 3, group]) + b"Rifle"
        pages.append(head + packed(oobs[group % 2]))
    s["fuzz_oob_pages"] = pages
    s["fuzz_oob_shape"] = [b"1" + shapes[0], pictures[0]]
    # Found by the fuzzer: units that cannot move (class 216, or a move class id of 9) must still give a
    # state that saves and loads.
    immobile = bytearray(oobs[0])
    immobile[25080 + 1] = 216
    immobile[91080 + 1] = 0
    immobile[91080 + 2] = 9
    s["fuzz_state_files"] = [packed(oobs[0]), packed(bytes(immobile)),
                             b"T" + b"Turn 3, a saved game\x00" + b"x" * 40, b"T\x01Campaign of the north\x00"]
    s["fuzz_pbem_ledger"] = [b"\x00\x00\x03" + ledger_record(0),
                             b"\x01\x00\x04" + ledger_record(0) + ledger_record(1)]
    body = (save_record(38, struct.pack("<h", 40)) + save_record(39, struct.pack("<h", 40)) +
            save_record(30, b"Seed map\x00") + save_record(58, struct.pack("<i", 333)))
    s["fuzz_save_container"] = [bytes([1]) + body, bytes([1 + 2 * 2]) + body, bytes([1 + 2 * 5]) + body]
    events = (struct.pack("<ihh", 8, 10, 12) + struct.pack("<ihh", 9, 3, 0) + struct.pack("<ii", 10, 5) +
              struct.pack("<ih", 11, 2) + struct.pack("<ih", 13, 4) + struct.pack("<ih", 6, 1))
    s["fuzz_recorder_stream"] = [events]
    # Byte 0 picks the file (0 set, 1 windows, 2 table), byte 1 the enemy or month, byte 2 the year.
    pick = "game data/picklists"
    s["fuzz_pick_lists"] = [b"\x00\x0b\x00" + read(game, pick, "PK200700.dat"),
                            b"\x01\x05\x27" + read(game, pick, "PK007001.dat"),
                            b"\x02\x00\x00" + read(game, pick, "P0070001.dat")]
    # "P" and a whole record packed, the file cut short, and the file as it is.
    campaign = read(game, "campaigns", "ucamp000.dat")
    edited = bytearray(campaign)
    struct.pack_into("<h", edited, 98947, 1200)  # node 0's first following node past 1000
    s["fuzz_user_campaign"] = [b"P" + packed(campaign), b"P" + packed(bytes(edited)), b"F" + campaign[:2044],
                               b"F" + campaign]
    return s


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: fuzz/make_seeds.py <game folder>")
    for target, inputs in seeds(sys.argv[1]).items():
        folder = os.path.join(ROOT, "corpus", target)
        os.makedirs(folder, exist_ok=True)
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        for i, data in enumerate(inputs):
            with open(os.path.join(folder, "seed%02d" % i), "wb") as f:
                f.write(data)


main()
