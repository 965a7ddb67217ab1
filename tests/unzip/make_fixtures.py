"""Writes the zip archives that the unzip tests read, into the folder given.

The archives are assembled byte by byte so that the tests can have records
that no zip tool would write: wrong CRCs, damaged streams, hostile names,
mismatched local headers and chosen extra fields.
"""
import io
import struct
import sys
import zipfile
import zlib
from pathlib import Path

DOS_DATE = 0x4A21  # 2017-01-01
DOS_TIME = 0x5BC0  # 11:30:00


def deflate(data):
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    return compressor.compress(data) + compressor.flush()


def ut_block(flags, *times):
    body = struct.pack("<B", flags) + b"".join(struct.pack("<i", t) for t in times)
    return b"UT" + struct.pack("<H", len(body)) + body


def entry(name, data=b"", method=0, **fields):
    """One entry; `data` is the uncompressed content unless `payload` is given."""
    if isinstance(name, str):
        name = name.encode("utf-8")
    payload = fields.pop("payload", None)
    if payload is None:
        payload = deflate(data) if method == 8 else data
    record = dict(name=name, payload=payload, method=method, crc=zlib.crc32(data),
                  usize=len(data), flags=0, date=DOS_DATE, time=DOS_TIME,
                  extra=b"", host=0, external=0x20)
    record.update(fields)
    return record


def compressed_size(e):
    """The size both headers give the data; `claimed_size` makes it run on
    past the payload, over whatever follows it in the file."""
    return e.get("claimed_size", len(e["payload"]))


def local_header(e):
    name = e["name"]
    name_length = e.get("local_name_length", len(name))
    extra_length = e.get("local_extra_length", len(e["extra"]))
    return struct.pack("<IHHHHHIIIHH", e.get("local_signature", 0x04034B50), 20, e["flags"],
                       e.get("local_method", e["method"]), e["time"], e["date"], e["crc"],
                       compressed_size(e), e["usize"], name_length, extra_length) + name + e["extra"]


def central_record(e, offset):
    return struct.pack("<IHHHHHHIIIHHHHHII", e.get("central_signature", 0x02014B50),
                       (e["host"] << 8) | 20, 20, e["flags"], e["method"], e["time"], e["date"],
                       e["crc"], compressed_size(e), e["usize"], len(e["name"]), 0, 0, 0, 0,
                       e["external"], offset) + e["name"]


def write_zip(path, entries, stub=b"", claimed=None):
    """`stub` goes before the archive, as a self-extractor's program would.
    `claimed` is the number of entries the end record names, when it lies.
    Entries marked `after_end` have their local header written after the
    end record, so that whatever they claim beyond it cannot be read.
    Entries with `local_of` have no local header of their own: their central
    record points at that earlier entry's."""
    body = bytearray(stub)
    offsets = {}
    for index, e in enumerate(entries):
        if "local_of" in e:
            offsets[index] = offsets[e["local_of"]]
        elif not e.get("after_end"):
            offsets[index] = len(body) - len(stub)
            body += local_header(e) + e["payload"]
    central = bytearray()
    tail = bytearray()
    central_start = len(body) - len(stub)
    tail_start = central_start + sum(46 + len(e["name"]) for e in entries) + 22
    for index, e in enumerate(entries):
        if e.get("after_end"):
            offsets[index] = tail_start + len(tail)
            tail += local_header(e) + b"\x00" * e.get("tail_bytes", 0)
        central += central_record(e, offsets[index])
    count = len(entries) if claimed is None else claimed
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count, count, len(central),
                      central_start, 0)
    Path(path).write_bytes(bytes(body + central + end + tail))
    # The raw names in the order of the central directory, one a line, so
    # that the tests find an entry by its name and not by where it stands.
    Path(str(path) + ".names").write_bytes(b"".join(e["name"] + b"\n" for e in entries))


def pattern(size, seed):
    """Deterministic bytes that deflate compresses only partly."""
    out = bytearray(size)
    value = seed
    for i in range(size):
        value = (value * 1103515245 + 12345) & 0x7FFFFFFF
        out[i] = 0x41 + ((value >> 16) % 8)
    return bytes(out)


def damaged_deflate(intact):
    """A stream that inflates `intact` and then meets a block of the reserved type."""
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    return compressor.compress(intact) + compressor.flush(zlib.Z_FULL_FLUSH) + b"\x07" + b"\x00" * 16


BIG = pattern(100000, 7)
INTACT = pattern(40000, 11)
STORED = b"stored bytes\r\n" * 100
SHORT = pattern(20000, 17)

# The contents the tests compare the extracted files with.
EXPECTED = {"stored.txt": STORED, "deflated.bin": BIG, "damaged-intact.bin": INTACT, "short-stream.bin": SHORT}


def content_archive():
    big = BIG
    intact = INTACT
    whole = intact + pattern(10000, 13)
    return [
        entry("stored.txt", STORED, extra=ut_block(1, 1000000000)),
        entry("deflated.bin", big, method=8),
        entry("empty.txt", b"", extra=ut_block(1, 1234567890)),
        entry("empty-deflated.txt", b"", method=8),
        entry("damaged.bin", whole, method=8, payload=damaged_deflate(intact)),
        entry("truncated.bin", big, method=8, payload=deflate(big)[:5000]),
        entry("crc.txt", b"checked", crc=zlib.crc32(b"checked") ^ 1),
        entry("secret.txt", b"top secret", flags=1, payload=bytes(range(12)) + b"\x55" * 10),
        entry("readonly.txt", b"first", external=0x21),
        entry("nested/dir/", external=0x10),
        entry("nested/dir/file.txt", b"nested file"),
        entry("made/by/parent/file.txt", b"parents made on the way"),
        entry("not-a-dir/", b"", external=0x20),
        # Whole deflate streams that end before the size both headers declare.
        entry("short-stream.bin", SHORT, method=8, usize=30000, extra=ut_block(1, 1300000000)),
        entry("short-stream-one-buffer.bin", SHORT[:16384], method=8, usize=30000),
        entry("short-stream-crc.bin", SHORT, method=8, usize=30000, crc=zlib.crc32(SHORT) ^ 1,
              extra=ut_block(1, 1300000000)),
    ]


HOSTILE_NAMES = [
    "C:\\x\\y.txt",
    "\\\\server\\share\\f",
    "../../etc/f",
    "a/../../b",
    "x/..",
    "..\\../m1",
    "a\\..\\..\\/m2",
    "/..\\m3",
    "c:/../d:\\m4",
    ".. /escape/.. /root/f5",
    "...\\f6",
]


def names_archive():
    entries = [entry(name, name.encode("utf-8")) for name in HOSTILE_NAMES]
    entries += [
        entry("x/../", external=0x10),
        entry("\u00fc\u4e2d.txt", b"utf-8", flags=0x800),
        entry(b"bad\xff\xc3.txt", b"invalid utf-8"),
        entry("n" * 260, b"name of 260 bytes"),
        entry("n" * 259, b"name of 259 bytes"),
        entry("d" * 120 + "/" + "e" * 120 + "/", external=0x10),
        entry("f" * 120 + "/" + "g" * 120, b"joined path too long"),
    ]
    return entries


def attributes_archive():
    return [
        entry("dos-archive.txt", b"0", host=0, external=0x21),
        entry("dos-hidden-system.txt", b"0", host=0, external=0x26),
        entry("unix-dir/", host=3, external=(0o040755 << 16) | 0x10),
        entry("unix-readonly.txt", b"3", host=3, external=0o100444 << 16),
        entry("unix-writable.txt", b"3", host=3, external=(0o100644 << 16) | 0x02),
        entry("tops20.txt", b"10", host=10, external=0x20),
        entry("ntfs.txt", b"11", host=11, external=0x21),
    ]


def times_archive():
    filler = b"\x99\x99" + struct.pack("<H", 300) + b"\x00" * 300
    return [
        entry("dos.txt", b"t"),
        entry("ut-write-zero.txt", b"t", extra=ut_block(1, 0)),
        entry("ut-after-300.txt", b"t", extra=filler + ut_block(1, 1000000000)),
        entry("extra-of-4.txt", b"t", extra=b"UT\x00\x00"),
        entry("ut-all.txt", b"t", extra=ut_block(7, 1000000000, 1100000000, 1200000000)),
        entry("ut-missing-access.txt", b"t", extra=b"UT" + struct.pack("<HBi", 5, 3, 1000000000)),
        entry("bad-date.txt", b"t", date=(37 << 9) | (0 << 5) | 0),
        entry("bad-date-with-ut.txt", b"t", date=0, extra=ut_block(1, 1000000000)),
    ]


def broken_archive():
    return [
        entry("first.txt", b"readable"),
        entry("second.txt", b"bad central record", central_signature=0x12345678),
        entry("third.txt", b"after the bad record"),
    ]


def local_header_archive():
    return [
        entry("good.txt", b"good"),
        entry("name-length.txt", b"x", local_name_length=3),
        entry("method.txt", b"x", local_method=8),
        entry("signature.txt", b"x", local_signature=0x04034B51),
        entry("bzip2.txt", b"x", method=12),
        entry("short-extra.txt", b"x", after_end=True, local_extra_length=500, tail_bytes=20),
    ]


SHARED = b"the same bytes, written again under every name that points at them\n"


def overlapping_archives():
    """The shapes of the overlapped-entry zip bomb, each beside an innocent entry."""
    return {
        # Several central records with one local header.
        "overlap-shared.zip": [
            entry("alone.txt", b"alone"),
            entry("shared-1.txt", SHARED),
            entry("shared-2.txt", SHARED, local_of=1),
            entry("shared-3.txt", SHARED, local_of=1),
        ],
        # Data that runs on over the next entry's local header.
        "overlap-next.zip": [
            entry("alone.txt", b"alone"),
            entry("runs-on.txt", b"r" * 10, claimed_size=60, usize=60),
            entry("overrun.txt", b"o" * 10),
            entry("after.txt", b"after the overrun entry"),
        ],
        # Data that runs on into the central directory.
        "overlap-directory.zip": [
            entry("alone.txt", b"alone"),
            entry("into-directory.txt", b"d" * 10, claimed_size=40, usize=40),
        ],
    }


class _Unseekable(io.RawIOBase):
    """A stream zipfile cannot go back in, so it writes data descriptors."""

    def __init__(self, out):
        super().__init__()
        self.out = out

    def writable(self):
        return True

    def write(self, data):
        return self.out.write(data)


def write_streamed_zip(path):
    """A package as a streaming zip tool writes it: each entry's CRC and sizes
    follow its data in a data descriptor."""
    with open(path, "wb") as out:
        with zipfile.ZipFile(_Unseekable(out), "w", zipfile.ZIP_DEFLATED) as archive:
            archive.writestr("docs/", b"")
            archive.writestr("docs/readme.txt", STORED)
            archive.writestr("bin/tool.dat", BIG)
            names = archive.namelist()
    Path(str(path) + ".names").write_bytes(b"".join(n.encode("utf-8") + b"\n" for n in names))


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    write_zip(out / "content.zip", content_archive())
    write_zip(out / "names.zip", names_archive())
    write_zip(out / "attributes.zip", attributes_archive())
    write_zip(out / "times.zip", times_archive())
    write_zip(out / "broken.zip", broken_archive())
    write_zip(out / "local.zip", local_header_archive())
    write_zip(out / "overclaimed.zip", [entry("only.txt", b"one entry")], claimed=60000)
    write_zip(out / "empty.zip", [])
    write_zip(out / "empty-after-stub.zip", [], stub=b"MZ stub " * 4)
    # Offsets that count from the archive's start, not the file's.
    write_zip(out / "stubbed.zip", [entry("one.txt", b"one"), entry("two.bin", BIG, method=8)],
              stub=b"MZ stub " * 4)
    write_streamed_zip(out / "streamed.zip")
    for name, entries in overlapping_archives().items():
        write_zip(out / name, entries)
    (out / "expected").mkdir(exist_ok=True)
    for name, content in EXPECTED.items():
        (out / "expected" / name).write_bytes(content)


if __name__ == "__main__":
    main()
