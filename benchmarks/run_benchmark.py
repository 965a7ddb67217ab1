#!/usr/bin/env python3
"""Download and extraction benchmark of the updater under Wine.

Run by scripts/benchmark.sh, which builds the benchmark programs and sets up
the project's Wine environment. Prints a table, then its ratios as the
README's Markdown tables, and writes every raw figure to
<build>/benchmark/results.json.

Settings from the environment:
  BENCH_BODY_MIB       size of the downloaded body in MiB (200)
  BENCH_DOWNLOAD_RUNS  runs of each download and of each fetch and save (5)
  BENCH_MEMORY_MIB     a second body size, fetched once in each framing for its
                       peak memory only (129; 0: none). A body that grows by
                       doubling shows most just above a power of two.
  BENCH_EXTRACT_RUNS   runs of each extraction (5)
  BENCH_ONLY           "download" or "extract" to run one half only
"""

import json
import os
import random
import shutil
import socket
import statistics
import subprocess
import sys
import threading
import time
import zipfile

MIB = 1024 * 1024
CHUNK = 64 * 1024  # chunk size of the chunked framing
PROGRAM_TIMEOUT = 3600

FRAMINGS = [
    ("length", "Content-Length"),
    ("chunked", "chunked"),
    ("chunked3", "chunked, three writes"),
    ("close", "ended by the connection"),
]

# The setup path: the download step of a setup request, saved into a file. A
# body with a Content-Length is held as one string, any other in blocks.
SETUP_FRAMINGS = [
    ("length", "Content-Length"),
    ("chunked", "chunked"),
]


# --- the loopback server ---------------------------------------------------

class body_server:
    """Answers GET /length, /chunked, /chunked3 and /close with the same body, then closes.

    /chunked writes each chunk, its size line, data and CRLF, in one write;
    /chunked3 writes them in three, as many servers do, with Nagle's algorithm
    left on (as it is on every socket here)."""

    def __init__(self, body_mib):
        self.body_mib = body_mib
        self.block = random.Random(1).randbytes(MIB)
        chunk_lines = []
        for offset in range(0, MIB, CHUNK):
            chunk_lines.append(b"%x\r\n" % CHUNK + self.block[offset:offset + CHUNK] + b"\r\n")
        self.chunked_block = b"".join(chunk_lines)
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self.accept_loop, daemon=True).start()

    def url(self, framing):
        return "http://127.0.0.1:%d/%s" % (self.port, framing)

    def accept_loop(self):
        while True:
            connection, _ = self.listener.accept()
            threading.Thread(target=self.serve, args=(connection,), daemon=True).start()

    def serve(self, connection):
        try:
            request = b""
            while b"\r\n\r\n" not in request:
                data = connection.recv(65536)
                if not data:
                    return
                request += data
            path = request.split(b" ", 2)[1].decode("ascii", "replace")
            size = self.body_mib * MIB
            if path == "/length":
                connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % size)
                self.send_blocks(connection, self.block)
            elif path == "/chunked":
                connection.sendall(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")
                self.send_blocks(connection, self.chunked_block)
                connection.sendall(b"0\r\n\r\n")
            elif path == "/chunked3":
                connection.sendall(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")
                self.send_chunks_in_three_writes(connection)
                connection.sendall(b"0\r\n\r\n")
            elif path == "/close":
                connection.sendall(b"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")
                self.send_blocks(connection, self.block)
            else:
                connection.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")
            connection.shutdown(socket.SHUT_WR)
        except OSError:
            pass
        finally:
            connection.close()

    def send_blocks(self, connection, block):
        view = memoryview(block)
        for _ in range(self.body_mib):
            connection.sendall(view)

    def send_chunks_in_three_writes(self, connection):
        view = memoryview(self.block)
        size_line = b"%x\r\n" % CHUNK
        for _ in range(self.body_mib):
            for offset in range(0, MIB, CHUNK):
                connection.sendall(size_line)
                connection.sendall(view[offset:offset + CHUNK])
                connection.sendall(b"\r\n")


# --- the archives ------------------------------------------------------------

FILE_MODE = (0o100644 << 16)
DIRECTORY_MODE = (0o40755 << 16) | 0x10
FIXED_TIME = (2020, 1, 2, 3, 4, 6)


def file_info(name):
    info = zipfile.ZipInfo(name, FIXED_TIME)
    info.create_system = 3
    info.external_attr = FILE_MODE
    return info


def text_pool(seed, size):
    """Text-like bytes: words from a small vocabulary in lines."""
    rng = random.Random(seed)
    letters = "abcdefghijklmnopqrstuvwxyz"
    words = ["".join(rng.choice(letters) for _ in range(rng.randint(2, 10))) for _ in range(2000)]
    lines = []
    length = 0
    while length < size:
        line = " ".join(rng.choice(words) for _ in range(rng.randint(4, 14))) + "\n"
        lines.append(line)
        length += len(line)
    return "".join(lines).encode("ascii")[:size]


def make_big_text(path):
    size = 200 * MIB
    pool = text_pool(2, 4 * MIB)
    rng = random.Random(3)
    info = file_info("big.txt")
    info.compress_type = zipfile.ZIP_DEFLATED
    info.file_size = size
    with zipfile.ZipFile(path, "w") as archive, archive.open(info, "w") as out:
        piece = 64 * 1024
        written = 0
        while written < size:
            start = rng.randrange(0, len(pool) - piece)
            data = pool[start:start + min(piece, size - written)]
            out.write(data)
            written += len(data)


def make_many_files(path):
    pool = text_pool(4, 1 * MIB)
    rng = random.Random(5)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for top in range(20):
            top_name = "d%02d/" % top
            directory = zipfile.ZipInfo(top_name, FIXED_TIME)
            directory.create_system = 3
            directory.external_attr = DIRECTORY_MODE
            archive.writestr(directory, b"")
            for sub in range(10):
                sub_name = "%ss%02d/" % (top_name, sub)
                directory = zipfile.ZipInfo(sub_name, FIXED_TIME)
                directory.create_system = 3
                directory.external_attr = DIRECTORY_MODE
                archive.writestr(directory, b"")
                for number in range(100):
                    size = rng.randint(100, 8000)
                    start = rng.randrange(0, len(pool) - size)
                    archive.writestr(file_info("%sf%03d.txt" % (sub_name, number)), pool[start:start + size],
                                     compress_type=zipfile.ZIP_DEFLATED)


def make_random_stored(path):
    data = random.Random(6).randbytes(50 * MIB)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as archive:
        archive.writestr(file_info("random.bin"), data)


ARCHIVES = [
    ("big-text-v1.zip", "one 200 MiB text entry, deflated", make_big_text),
    ("many-files-v1.zip", "20,000 small files in 220 folders", make_many_files),
    ("random-stored-v1.zip", "50 MiB of random data, stored", make_random_stored),
]


def ensure_archive(folder, name, make):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        print("making %s ..." % name, flush=True)
        make(path + ".tmp")
        os.replace(path + ".tmp", path)
    return path


def expected_tree(path):
    with zipfile.ZipFile(path) as archive:
        files = [info for info in archive.infolist() if not info.is_dir()]
    return len(files), sum(info.file_size for info in files)


def actual_tree(folder):
    count = 0
    total = 0
    for directory, _, names in os.walk(folder):
        for name in names:
            count += 1
            total += os.path.getsize(os.path.join(directory, name))
    return count, total


# --- running the programs ------------------------------------------------------

def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run_wine(program, *arguments):
    """Runs a benchmark program; its result line as a dict of numbers."""
    completed = subprocess.run(["wine", program, *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               stdin=subprocess.DEVNULL, timeout=PROGRAM_TIMEOUT)
    for line in completed.stdout.decode("utf-8", "replace").splitlines():
        if line.startswith("bench "):
            return {key: float(value) for key, value in (item.split("=") for item in line.split()[1:])}
    raise RuntimeError("%s %s failed (exit %d): %s" % (os.path.basename(program), " ".join(arguments),
                                                       completed.returncode,
                                                       completed.stderr.decode("utf-8", "replace").strip()))


def run_curl(url):
    completed = subprocess.run(["curl", "-sS", "-o", "/dev/null", "-w", "%{time_total} %{size_download}", url],
                               stdout=subprocess.PIPE, check=True, timeout=PROGRAM_TIMEOUT)
    seconds, size = completed.stdout.decode().split()
    return {"seconds": float(seconds), "bytes": float(size)}


def check_bytes(what, got, expected):
    if int(got) != expected:
        raise RuntimeError("%s: %d bytes instead of %d" % (what, int(got), expected))


def alternated(run, pair):
    """The pair in its order on even runs and reversed on odd ones, so that
    neither side always runs first: a, b, b, a, a, b, ..."""
    return pair if run % 2 == 0 else pair[::-1]


def benchmark_downloads(bin_dir, body_mib, runs, results):
    server = body_server(body_mib)
    body = body_mib * MIB
    figures = {framing: {"project": [], "raw": [], "curl": []} for framing, _ in FRAMINGS}
    for run in range(runs):
        for framing, label in FRAMINGS:
            print("download %d/%d, %s ..." % (run + 1, runs, label), flush=True)
            for tool in alternated(run, ("project", "raw")):
                if tool == "project":
                    result = run_wine(os.path.join(bin_dir, "http_get_benchmark.exe"), server.url(framing))
                    check_bytes("http_get, " + label, result["bytes"], body)
                else:
                    result = run_wine(os.path.join(bin_dir, "raw_recv_benchmark.exe"), str(server.port),
                                      "/" + framing)
                    if result["bytes"] < body:
                        raise RuntimeError("raw loop, %s: only %d bytes" % (label, result["bytes"]))
                figures[framing][tool].append(result)
            curl = run_curl(server.url(framing))
            check_bytes("curl, " + label, curl["bytes"], body)
            figures[framing]["curl"].append(curl)
    results["download"] = {"body_bytes": body, "runs": figures}


def benchmark_download_memory(bin_dir, body_mib, results):
    server = body_server(body_mib)
    body = body_mib * MIB
    figures = {}
    for framing, label in FRAMINGS:
        print("download for memory, %d MiB, %s ..." % (body_mib, label), flush=True)
        project = run_wine(os.path.join(bin_dir, "http_get_benchmark.exe"), server.url(framing))
        check_bytes("http_get, " + label, project["bytes"], body)
        figures[framing] = project
    results["download_memory"] = {"body_bytes": body, "runs": figures}


def benchmark_setup_fetch(bin_dir, work_dir, body_mib, runs, results):
    server = body_server(body_mib)
    body = body_mib * MIB
    folder = fresh_folder(os.path.join(work_dir, "saved"))
    figures = {framing: {"project": [], "raw": []} for framing, _ in SETUP_FRAMINGS}
    for run in range(runs):
        for framing, label in SETUP_FRAMINGS:
            print("fetch and save %d/%d, %s ..." % (run + 1, runs, label), flush=True)
            for tool in alternated(run, ("project", "raw")):
                path = os.path.join(folder, "%s-%s.zip" % (tool, framing))
                if tool == "project":
                    result = run_wine(os.path.join(bin_dir, "setup_fetch_benchmark.exe"), server.url(framing),
                                      windows_path(path))
                    check_bytes("fetch and save, " + label, os.path.getsize(path), body)
                else:
                    result = run_wine(os.path.join(bin_dir, "raw_recv_benchmark.exe"), str(server.port),
                                      "/" + framing, windows_path(path))
                    if os.path.getsize(path) < body:
                        raise RuntimeError("raw loop and save, %s: only %d bytes" % (label, os.path.getsize(path)))
                os.remove(path)
                figures[framing][tool].append(result)
    shutil.rmtree(folder, ignore_errors=True)
    results["setup_fetch"] = {"body_bytes": body, "runs": figures}


def fresh_folder(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def benchmark_extraction(bin_dir, work_dir, runs, results):
    archive_dir = os.path.join(work_dir, "archives")
    os.makedirs(archive_dir, exist_ok=True)
    figures = {}
    for name, label, make in ARCHIVES:
        archive = ensure_archive(archive_dir, name, make)
        expected = expected_tree(archive)
        figures[name] = {"label": label, "project": [], "miniunz": []}
        for run in range(runs):
            print("extraction %d/%d, %s ..." % (run + 1, runs, label), flush=True)
            for tool in alternated(run, ("project", "miniunz")):
                out = fresh_folder(os.path.join(work_dir, "out", tool))
                if tool == "project":
                    result = run_wine(os.path.join(bin_dir, "unzip_benchmark.exe"), windows_path(archive),
                                      windows_path(out))
                else:
                    result = run_wine(os.path.join(bin_dir, "miniunz_benchmark.exe"), "-x", "-o",
                                      windows_path(archive), "-d", windows_path(out))
                got = actual_tree(out)
                if got != expected:
                    raise RuntimeError("%s on %s: %d files of %d bytes instead of %d of %d" %
                                       (tool, name, got[0], got[1], expected[0], expected[1]))
                figures[name][tool].append(result)
        shutil.rmtree(os.path.join(work_dir, "out"), ignore_errors=True)
    results["extract"] = figures


# --- the tables ------------------------------------------------------------------

def median(runs, key="seconds"):
    return statistics.median(run[key] for run in runs)


class ratio:
    """One side's time over the other's, run by run (the two sides of a run
    ran one after the other): the median of those ratios and their lowest and
    highest, the spread."""

    def __init__(self, numerators, denominators):
        values = [n["seconds"] / d["seconds"] for n, d in zip(numerators, denominators)]
        self.median = statistics.median(values)
        self.lowest = min(values)
        self.highest = max(values)

    def text(self):
        return "%.2f (%.2f-%.2f)" % (self.median, self.lowest, self.highest)

    def figures(self):
        return {"median": self.median, "lowest": self.lowest, "highest": self.highest}


def verdict(ok):
    return "yes" if ok else "NO"


def download_table(download):
    body = download["body_bytes"]
    limit = 1.25 * body + 16 * MIB
    lines = ["Download of a %d MiB body from a loopback server, %d runs: times are medians, ratios the median "
             "(lowest-highest) of the runs' ratios" % (body // MIB, len(download["runs"]["length"]["project"])),
             "",
             "%-24s %9s %9s %9s %18s %18s %9s %9s %9s %8s" %
             ("framing", "project s", "raw s", "curl s", "project/raw", "project/curl", "peak MiB", "peak/body",
              "<=1.5 raw", "<=memory"),
             "-" * 134]
    ratios = {}
    for framing, label in FRAMINGS:
        runs = download["runs"][framing]
        to_raw, to_curl = ratio(runs["project"], runs["raw"]), ratio(runs["project"], runs["curl"])
        peak = max(run["peak_working_set"] for run in runs["project"])
        ratios[framing] = {"project_to_raw": to_raw.figures(), "project_to_curl": to_curl.figures(),
                           "peak_to_body": peak / body}
        lines.append("%-24s %9.3f %9.3f %9.3f %18s %18s %9.1f %8.2fx %9s %8s" %
                     (label, median(runs["project"]), median(runs["raw"]), median(runs["curl"]), to_raw.text(),
                      to_curl.text(), peak / MIB, peak / body, verdict(to_raw.median <= 1.5),
                      verdict(peak <= limit)))
    lines.append("")
    lines.append("peak: the project's PeakWorkingSetSize after the fetch, highest of the runs (Wine gives the "
                 "current private bytes as PeakPagefileUsage;")
    lines.append("it is in the raw figures); memory goal: at most 1.25 x body + 16 MiB = %.1f MiB" % (limit / MIB))
    return lines, ratios


def memory_table(memory):
    body = memory["body_bytes"]
    limit = 1.25 * body + 16 * MIB
    lines = ["Peak memory of http_get for a %d MiB body, one run each" % (body // MIB),
             "",
             "%-24s %12s %10s %9s" % ("framing", "peak MiB", "peak/body", "<=memory"),
             "-" * 58]
    ratios = {}
    for framing, label in FRAMINGS:
        peak = memory["runs"][framing]["peak_working_set"]
        ratios[framing] = {"peak_to_body": peak / body}
        lines.append("%-24s %12.1f %9.2fx %9s" % (label, peak / MIB, peak / body, verdict(peak <= limit)))
    lines.append("")
    lines.append("memory goal: at most 1.25 x body + 16 MiB = %.1f MiB" % (limit / MIB))
    return lines, ratios


def setup_fetch_table(setup):
    body = setup["body_bytes"]
    lines = ["Fetch and save of a %d MiB package as a setup request does it, against a raw loop that writes "
             "the file, %d runs" % (body // MIB, len(setup["runs"]["length"]["project"])),
             "",
             "%-24s %9s %9s %18s %9s" % ("framing", "project s", "raw s", "project/raw", "<=1.5 raw"),
             "-" * 73]
    ratios = {}
    for framing, label in SETUP_FRAMINGS:
        runs = setup["runs"][framing]
        to_raw = ratio(runs["project"], runs["raw"])
        ratios[framing] = {"project_to_raw": to_raw.figures()}
        lines.append("%-24s %9.3f %9.3f %18s %9s" % (label, median(runs["project"]), median(runs["raw"]),
                                                     to_raw.text(), verdict(to_raw.median <= 1.5)))
    return lines, ratios


def extraction_table(extract):
    first = next(iter(extract.values()))
    lines = ["Extraction, project against miniunz from the same minizip source, %d runs in alternating order: "
             "times are medians, ratios the median (lowest-highest) of the runs' ratios" % len(first["project"]),
             "",
             "%-38s %10s %10s %18s %9s" % ("archive", "project s", "miniunz s", "project/miniunz", "<=1.0"),
             "-" * 89]
    ratios = {}
    for name, figures in extract.items():
        to_miniunz = ratio(figures["project"], figures["miniunz"])
        ratios[name] = {"project_to_miniunz": to_miniunz.figures()}
        lines.append("%-38s %10.3f %10.3f %18s %9s" %
                     (figures["label"], median(figures["project"]), median(figures["miniunz"]), to_miniunz.text(),
                      verdict(to_miniunz.median <= 1.0)))
    return lines, ratios


def markdown_tables(results):
    """The ratios as the README's tables, to be pasted there."""
    lines = []
    if "download" in results:
        download = results["download"]
        memory = results.get("download_memory")
        header = ["download", "project/raw", "project/curl", "peak/body, %d MiB" % (download["body_bytes"] // MIB)]
        if memory:
            header.append("peak/body, %d MiB" % (memory["body_bytes"] // MIB))
        lines += ["Download, %d runs:" % len(download["runs"]["length"]["project"]), "",
                  "| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
        for framing, label in FRAMINGS:
            figures = download["ratios"][framing]
            cells = [label, spread_text(figures["project_to_raw"]), spread_text(figures["project_to_curl"]),
                     "%.2f" % figures["peak_to_body"]]
            if memory:
                cells.append("%.2f" % memory["ratios"][framing]["peak_to_body"])
            lines.append("| " + " | ".join(cells) + " |")
        lines.append("")
    if "setup_fetch" in results:
        setup = results["setup_fetch"]
        lines += ["Fetch and save, %d runs:" % len(setup["runs"]["length"]["project"]), "",
                  "| fetch and save | project/raw |", "|---|---|"]
        for framing, label in SETUP_FRAMINGS:
            lines.append("| %s | %s |" % (label, spread_text(setup["ratios"][framing]["project_to_raw"])))
        lines.append("")
    if "extract" in results:
        first = next(iter(results["extract"].values()))
        lines += ["Extraction, %d runs:" % len(first["project"]), "",
                  "| archive | project/miniunz |", "|---|---|"]
        for name, figures in results["extract"].items():
            lines.append("| %s | %s |" % (figures["label"],
                                          spread_text(results["extract_ratios"][name]["project_to_miniunz"])))
        lines.append("")
    return lines


def spread_text(figures):
    return "%.2f (%.2f–%.2f)" % (figures["median"], figures["lowest"], figures["highest"])


def main():
    build_dir = sys.argv[1]
    bin_dir = os.path.join(build_dir, "bin")
    work_dir = os.path.join(build_dir, "benchmark")
    os.makedirs(work_dir, exist_ok=True)
    only = os.environ.get("BENCH_ONLY", "")
    body_mib = int(os.environ.get("BENCH_BODY_MIB", "200"))
    download_runs = int(os.environ.get("BENCH_DOWNLOAD_RUNS", "5"))
    results = {"started": time.strftime("%Y-%m-%d %H:%M:%S")}
    if only in ("", "download"):
        benchmark_downloads(bin_dir, body_mib, download_runs, results)
        memory_mib = int(os.environ.get("BENCH_MEMORY_MIB", "129"))
        if memory_mib > 0:
            benchmark_download_memory(bin_dir, memory_mib, results)
        benchmark_setup_fetch(bin_dir, work_dir, body_mib, download_runs, results)
    if only in ("", "extract"):
        benchmark_extraction(bin_dir, work_dir, int(os.environ.get("BENCH_EXTRACT_RUNS", "5")), results)

    table = []
    if "download" in results:
        lines, results["download"]["ratios"] = download_table(results["download"])
        table += [""] + lines
    if "download_memory" in results:
        lines, results["download_memory"]["ratios"] = memory_table(results["download_memory"])
        table += [""] + lines
    if "setup_fetch" in results:
        lines, results["setup_fetch"]["ratios"] = setup_fetch_table(results["setup_fetch"])
        table += [""] + lines
    if "extract" in results:
        lines, results["extract_ratios"] = extraction_table(results["extract"])
        table += [""] + lines
    table += ["", "The ratios as Markdown, median (lowest–highest) of the runs:", ""] + markdown_tables(results)
    table_text = "\n".join(table) + "\n"
    print(table_text)
    results["table"] = table_text
    results_path = os.path.join(work_dir, "results.json")
    with open(results_path, "w", encoding="utf-8") as out:
        json.dump(results, out, indent=1)
    print("raw figures: %s" % results_path)


if __name__ == "__main__":
    main()
