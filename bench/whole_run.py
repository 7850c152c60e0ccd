#!/usr/bin/env python3
"""whole_run: the helper of bench/whole_run.sh.
  whole_run.py nsi INPUT_DIR OUT_EXE NSI_FILE   writes the NSIS script that installs the files of
                                                INPUT_DIR (zlib, not solid, silent)
  whole_run.py rounds WORK RUNS SET...          checks every contender once, then times RUNS
                                                rounds and prints the tables
WORK holds what whole_run.sh prepared: in/SET/ (the product files), SET-stub.exe, SET-nsis.exe,
inflate_ref.exe and Engine.exe."""
import os
import statistics
import subprocess
import sys
import time
import zlib

CONTENDERS = ("stub", "loop", "nsis")
HERE = os.path.dirname(os.path.abspath(__file__))


def nsi(input_dir, out_exe, nsi_file):
    files = sorted(os.listdir(input_dir))
    lines = [
        "; Installs the benchmark's product files; written by bench/whole_run.py.",
        "Unicode true",
        "SetCompressor zlib",
        "CRCCheck on",
        'Name "Bench"',
        f'OutFile "{out_exe}"',
        'InstallDir "$TEMP\\bench-nsis"',
        "RequestExecutionLevel user",
        "SilentInstall silent",
        "Section",
        '  SetOutPath "$INSTDIR"',
    ]
    lines += [f'  File "{os.path.join(input_dir, name)}"' for name in files]
    lines.append("SectionEnd")
    with open(nsi_file, "w") as f:
        f.write("\n".join(lines) + "\n")


def crc_of(path):
    crc, size = 0, 0
    with open(path, "rb") as f:
        while chunk := f.read(1 << 20):
            crc = zlib.crc32(chunk, crc)
            size += len(chunk)
    return size, crc


def manifest(folder, prefixed=False):
    """{name: (size, crc32)} of the files in folder; prefixed drops "00001#" and the engine."""
    found = {}
    for name in os.listdir(folder):
        if prefixed:
            if "#" not in name:
                continue
            name_out = name.split("#", 1)[1]
        else:
            name_out = name
        found[name_out] = crc_of(os.path.join(folder, name))
    return found


def report_manifest(report):
    """The engine stand-in's report: "file=NAME|SIZE|DOSTIME|CRC32" for the files beside it."""
    found = {}
    with open(report, encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if line.startswith("file=") and "#" in line:
                name, size, _, crc = line[5:].split("|")
                found[name.split("#", 1)[1]] = (int(size), int(crc))
    return found


def differences(expected, got):
    missing = sorted(set(expected) - set(got))
    extra = sorted(set(got) - set(expected))
    wrong = sorted(n for n in set(expected) & set(got) if expected[n] != got[n])
    parts = []
    for label, names in (("missing", missing), ("unexpected", extra), ("different", wrong)):
        if names:
            parts.append(f"{len(names)} {label} (first: {names[0]})")
    return ", ".join(parts)


def win_path(path):
    return subprocess.run(["winepath", "-w", path], capture_output=True, text=True,
                          check=True).stdout.strip()


def reset(folder):
    subprocess.run(["rm", "-rf", folder], check=True)
    os.makedirs(folder)


def timed(cmd):
    """Runs cmd as one process and waits for it: wall time from the start of the process to its
    end (ms) and its exit code."""
    os.sync()  # the previous run's written files do not flush into this one's time
    started = time.perf_counter()
    code = subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode
    return (time.perf_counter() - started) * 1000, code


def sampled(cmd, pattern, work):
    """Runs cmd untimed while bench/peak_rss.py watches the processes naming pattern: exit code
    and the highest VmHWM (KiB), 0 when the process was too short to be seen. (The maximum RSS
    that wait4 reports is no substitute: it covers the process's whole life, from before Wine
    loaded the program, and says 14-17 MiB for the loop whose own VmHWM is 5-7 MiB.)"""
    stop = os.path.join(work, "peak.stop")
    if os.path.exists(stop):
        os.remove(stop)
    sampler = subprocess.Popen(
        [sys.executable, os.path.join(HERE, "peak_rss.py"), pattern, stop, "0.01"],
        stdout=subprocess.PIPE, text=True)
    time.sleep(0.3)
    code = subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode
    open(stop, "w").close()
    peak = int(sampler.communicate()[0].split()[0])
    return code, peak


def rounds(work, runs, sets):
    j = os.path.join
    engine = j(work, "Engine.exe")
    loop_exe = j(work, "inflate_ref.exe")
    loop_out, nsis_out, report = j(work, "out-loop"), j(work, "out-nsis"), j(work, "report")
    for folder in (loop_out, nsis_out, report):
        reset(folder)
    w_loop_out, w_nsis_out, w_report = win_path(loop_out), win_path(nsis_out), win_path(report)

    def commands(s):
        stub = j(work, f"{s}-stub.exe")
        return {
            # What a user or a deployment script starts: the installer, hidden.
            "stub": ["wine", stub, "/hide"],
            # The plain inflate-to-files loop over the same installer.
            "loop": ["wine", loop_exe, win_path(stub), w_loop_out],
            # NSIS installs silently into the scratch folder (/D= comes last, unquoted).
            "nsis": ["wine", j(work, f"{s}-nsis.exe"), "/S", f"/D={w_nsis_out}"],
        }
    cmds = {s: commands(s) for s in sets}
    # The program's own Linux process names the .exe by the path it was started with; the
    # engine's process names the installer too (/OriginExe=Z:\...), so the pattern is the
    # Linux path, which only the program's own command line holds.
    patterns = {s: {c: cmds[s][c][1] for c in CONTENDERS} for s in sets}

    def tidy():
        reset(loop_out)
        reset(nsis_out)

    # The check round, not timed: every contender installs once, its files are compared with the
    # inputs (size and CRC-32), and peak_rss.py samples its VmHWM. The stub's files live only
    # while its engine runs, so the engine stand-in lists them (/E_report, passed on by the stub);
    # its CRC pass over them would distort a timing, which is why this round is not one.
    vmhwm = {}
    print("== check round (untimed): output compared with the inputs, VmHWM sampled")
    for s in sets:
        expected = manifest(j(work, "in", s))
        for c in CONTENDERS:
            cmd = list(cmds[s][c])
            if c == "stub":
                reset(report)
                cmd.append(f"/E_report={w_report}")
            tidy()
            code, peak = sampled(cmd, patterns[s][c], work)
            if c == "stub":
                path = j(report, "engine_report.txt")
                got = report_manifest(path) if os.path.exists(path) else {}
            else:
                got = manifest(loop_out if c == "loop" else nsis_out, prefixed=(c == "loop"))
            problem = differences(expected, got)
            if code != 0 or problem:
                sys.exit(f"whole_run: {s}/{c} failed: exit code {code}; {problem or 'files fine'}")
            vmhwm[s, c] = peak
            memory = f"VmHWM {peak / 1024:.1f} MiB" if peak else "too short for a VmHWM sample"
            print(f"  {s:<6} {c:<4}  {len(got)} files as the inputs, exit code 0, {memory}")
    tidy()

    times = {(s, c): [] for s in sets for c in CONTENDERS}
    for r in range(1, runs + 1):
        print(f"== round {r}/{runs}")
        for s in sets:
            line = []
            for c in CONTENDERS:
                ms, code = timed(cmds[s][c])
                tidy()  # the loop's and NSIS's files stay behind; removing them is not timed
                if code != 0:
                    sys.exit(f"whole_run: {s}/{c} ended with exit code {code} in round {r}")
                times[s, c].append(ms)
                line.append(f"{c} {ms:7.0f}")
            print(f"  {s:<6} " + "   ".join(line) + "  ms")
    return times, vmhwm


def table(work, runs, sets, times, vmhwm):
    med = statistics.median
    j = os.path.join

    def ratio(s, other):
        return med(a / b for a, b in zip(times[s, "stub"], times[s, other]))

    print()
    print(f"== whole runs (medians of {runs} rounds, ms; ratios: median of the same-round ratios)")
    base = sets[0]  # the engine-only installer: what a run costs without product files
    print(f"{'set':<7}{'files':>6}{'MB in':>8}{'stub':>8}{'loop':>8}{'nsis':>8}"
          f"{'stub/loop':>11}{'stub/nsis':>11}   {'above the ' + base + ' set:':<18}"
          f"{'stub':>6}{'loop':>6}{'nsis':>6}")
    for s in sets:
        folder = j(work, "in", s)
        names = os.listdir(folder)
        mb = sum(os.path.getsize(j(folder, n)) for n in names) / 1e6
        above = "".join(f"{med(times[s, c]) - med(times[base, c]):>6.0f}" for c in CONTENDERS)
        print(f"{s:<7}{len(names):>6}{mb:>8.1f}" +
              "".join(f"{med(times[s, c]):>8.0f}" for c in CONTENDERS) +
              f"{ratio(s, 'loop'):>11.2f}{ratio(s, 'nsis'):>11.2f}   {'':<18}" +
              (above if s != base else ""))
    print()
    print("== peak memory (MiB): VmHWM of the Wine process running the .exe, sampled every 10 ms"
          " in the check round")
    print(f"{'set':<7}" + "".join(f"{c:>8}" for c in CONTENDERS))
    for s in sets:
        print(f"{s:<7}" + "".join(
            f"{vmhwm[s, c] / 1024:>8.1f}" if vmhwm[s, c] else f"{'-':>8}" for c in CONTENDERS))
    print("(- : the process ended before a sample saw it)")
    print()
    print("== sizes (bytes)")
    print(f"{'set':<7}{'stub installer':>16}{'nsis installer':>16}")
    for s in sets:
        print(f"{s:<7}{os.path.getsize(j(work, f'{s}-stub.exe')):>16}"
              f"{os.path.getsize(j(work, f'{s}-nsis.exe')):>16}")


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "nsi":
        nsi(*sys.argv[2:5])
    elif len(sys.argv) >= 5 and sys.argv[1] == "rounds":
        work, runs, sets = sys.argv[2], int(sys.argv[3]), sys.argv[4:]
        result = rounds(work, runs, sets)
        table(work, runs, sets, *result)
    else:
        sys.exit(__doc__)


main()
