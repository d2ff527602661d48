#!/usr/bin/env python3
"""The Windows downloads at work under Wine, in a wine-session whose prefix is new.

    setup_test.py install SESSION_SCRIPT SESSION_DIR SETUP.EXE PELMORA.EXE VERSION
        silent install; files, Start-menu shortcut and Uninstall entry where Windows looks for
        them; the installed program starts; reinstall over it; silent uninstall; nothing left
    setup_test.py zip SESSION_SCRIPT SESSION_DIR PELMORA.ZIP PELMORA.EXE VERSION
        the zip's entries and their line ends; unpacked, the program starts from its folder
"""
import ntpath
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

PRODUCT = "Pelmora"
SESSION_MANAGER = r"HKLM\System\CurrentControlSet\Control\Session Manager"
UNINSTALL_KEY = ntpath.join(r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall", PRODUCT)
faults = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        faults.append(what)
    return ok


class Session:
    def __init__(self, script, directory):
        self.script, self.dir = script, directory
        self.drive_c = os.path.join(directory, "prefix", "drive_c")

    def wine(self, *args, check_rc=True):
        result = subprocess.run([self.script, "run", self.dir, *args], text=True,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if check_rc and result.returncode != 0:
            sys.exit(f"wine {' '.join(args)} failed ({result.returncode}):\n{result.stdout}")
        return result

    def shows(self, program):
        result = subprocess.run([self.script, "shows", self.dir, PRODUCT, program], text=True,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        return result.returncode == 0

    def env(self, name):
        return self.wine("cmd", "/c", f"echo %{name}%").stdout.strip().splitlines()[-1]

    def unix(self, windows_path):
        # Inside drive C: the prefix's own folder, whatever the host's user is called.
        drive, rest = windows_path.split(":\\", 1)
        assert drive.upper() == "C", windows_path
        return os.path.join(self.drive_c, *rest.split("\\"))

    def registry(self, key):
        """The values of KEY, or None when there is no such key."""
        result = self.wine("reg", "query", key, check_rc=False)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.splitlines():
            match = re.match(r"^\s+(\S+)\s+(REG_\w+)\s+(.*)$", line)
            if match:
                name, kind, data = match.groups()
                values[name] = int(data, 16) if kind == "REG_DWORD" else data
        return values

    def registry_keys(self, key):
        # Wine keeps notes of its own under Software\Wine as programs run.
        result = self.wine("reg", "query", key, "/s", check_rc=False)
        return {line for line in result.stdout.splitlines()
                if line.startswith("HKEY_") and "\\Software\\Wine\\" not in line}

    def pending_deletions(self):
        """The files and folders, relative to drive C:, that Windows deletes at the next restart."""
        result = self.wine("reg", "query", SESSION_MANAGER, "/v", "PendingFileRenameOperations",
                           check_rc=False)
        match = re.search(r"REG_MULTI_SZ\s+(.*)$", result.stdout, re.M)
        if result.returncode != 0 or not match:
            return set()
        # Pairs of a path and where it goes; nowhere is deletion.
        parts = match.group(1).strip().split("\\0")
        return {os.path.relpath(self.unix(path.removeprefix("\\??\\")), self.drive_c)
                for path, target in zip(parts[0::2], parts[1::2]) if not target}

    def files(self):
        """Every file and folder of drive C: outside Windows' own."""
        found, windows = set(), os.path.join(self.drive_c, "windows")
        for root, dirs, names in os.walk(self.drive_c):
            dirs[:] = [d for d in dirs if os.path.join(root, d) != windows]
            for name in dirs + names:
                found.add(os.path.relpath(os.path.join(root, name), self.drive_c))
        return found


def shortcut_target(path):
    """The local path a .lnk file points at (its LinkInfo's LocalBasePath)."""
    data = open(path, "rb").read()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    position = 0x4C
    if flags & 0x1:  # HasLinkTargetIDList
        position += 2 + struct.unpack_from("<H", data, position)[0]
    if not flags & 0x2:  # HasLinkInfo
        return None
    base = position + struct.unpack_from("<I", data, position + 16)[0]
    return data[base : data.index(b"\0", base)].decode("latin-1")


def snapshot(session):
    return session.files(), session.registry_keys(r"HKCU\Software"), session.registry_keys(
        r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall")


def check_installed(session, exe, version, when):
    folder = ntpath.join(session.env("LOCALAPPDATA"), "Programs", PRODUCT)
    program = ntpath.join(folder, "pelmora.exe")
    installed = session.unix(program)
    check(os.path.isfile(installed) and open(installed, "rb").read() == open(exe, "rb").read(),
          f"{when}: {program} is the built pelmora.exe")
    uninstaller = ntpath.join(folder, "uninstall.exe")
    check(os.path.isfile(session.unix(uninstaller)), f"{when}: the uninstaller")
    license_text = session.unix(ntpath.join(folder, "LICENSE.txt"))
    check(os.path.isfile(license_text) and b"MIT License\r\n" in open(license_text, "rb").read(),
          f"{when}: LICENSE.txt with CRLF line ends")

    shortcut = ntpath.join(session.env("APPDATA"), r"Microsoft\Windows\Start Menu\Programs",
                           PRODUCT + ".lnk")
    target = None
    if check(os.path.isfile(session.unix(shortcut)), f"{when}: the shortcut {shortcut}"):
        target = shortcut_target(session.unix(shortcut))
    check(target == program, f"{when}: the shortcut starts {target}")

    values = session.registry(UNINSTALL_KEY) or {}
    expected = {"DisplayName": PRODUCT, "DisplayVersion": version,
                "Publisher": "The Pelmora authors", "DisplayIcon": program,
                "InstallLocation": folder, "UninstallString": f'"{uninstaller}"',
                "QuietUninstallString": f'"{uninstaller}" /S'}
    for name, value in expected.items():
        check(values.get(name) == value, f"{when}: {name} is {value} (found {values.get(name)})")
    size = values.get("EstimatedSize")
    on_disk = sum(os.path.getsize(os.path.join(session.unix(folder), name))
                  for name in os.listdir(session.unix(folder)))
    check(isinstance(size, int) and abs(size - on_disk / 1024) <= 4,
          f"{when}: EstimatedSize {size} KB for {on_disk // 1024} KB on disk")
    return values


def install(script, directory, setup, exe, version):
    session = Session(script, directory)
    before = snapshot(session)

    rc = session.wine(setup, "/S", check_rc=False).returncode
    check(rc == 0, f"silent install exits with 0 (found {rc})")
    values = check_installed(session, exe, version, "install")
    files = snapshot(session)[0]
    profile = os.path.relpath(session.unix(session.env("USERPROFILE")), session.drive_c)
    outside = sorted(p for p in files - before[0] if not p.startswith(profile + os.sep))
    check(not outside, f"installs for this user only, nothing outside {profile}: {outside}")

    program = values.get("DisplayIcon", "")
    check(session.shows(program), f"{program} starts from there and shows its window")

    rc = session.wine(setup, "/S", check_rc=False).returncode
    check(rc == 0, f"silent install over the same version exits with 0 (found {rc})")
    values = check_installed(session, exe, version, "reinstall")
    uninstall_keys = {k for k in snapshot(session)[1] if k.lower().endswith("\\uninstall\\pelmora")}
    check(len(uninstall_keys) == 1, f"one Uninstall entry after the reinstall: {uninstall_keys}")

    # The uninstaller copies itself to the temporary folder and runs from there, so that it can
    # delete itself: the process started ends first, the work goes on. The copy, still running
    # as it finishes, is left for Windows to delete at the next restart.
    command = values.get("QuietUninstallString", "")
    match = re.match(r'^"([^"]+)" (.*)$', command)
    if not check(match is not None, f"the quiet uninstall command {command}"):
        return
    session.wine(match.group(1), *match.group(2).split())
    deadline = time.monotonic() + 60
    while True:
        after = snapshot(session)
        pending = session.pending_deletions()
        left = (after[0] - before[0]) - pending
        if (not left and after[1:] == before[1:]) or time.monotonic() > deadline:
            break
        time.sleep(0.5)
    check(not left and after[0] >= before[0],
          f"silent uninstall leaves no files: left {sorted(left)}, "
          f"removed {sorted(before[0] - after[0])}")
    temp = os.path.relpath(session.unix(session.env("TEMP")), session.drive_c)
    waiting = sorted((after[0] - before[0]) & pending)
    check(all(path.startswith(temp + os.sep) for path in waiting),
          f"only the uninstaller's own copy in {temp} waits for the next restart: {waiting}")
    for what, old, new in zip(("HKCU keys", "HKLM Uninstall keys"), before[1:], after[1:]):
        check(new == old, f"silent uninstall leaves no {what}: added {sorted(new - old)}, "
                          f"removed {sorted(old - new)}")
    check(session.registry(UNINSTALL_KEY) is None, "the Uninstall entry is gone")


def portable_zip(script, directory, archive, exe, version):
    name = os.path.basename(archive)
    check(name == f"{PRODUCT}-{version}-win32.zip", f"the zip is named for {version}: {name}")
    with zipfile.ZipFile(archive) as z:
        names = sorted(z.namelist())
        check(names == ["LICENSE.txt", "README.txt", "pelmora.exe"], f"the zip holds {names}")
        check(z.testzip() is None, "every entry's CRC matches")
        check(z.read("pelmora.exe") == open(exe, "rb").read(), "its pelmora.exe is the built one")
        for text in ("LICENSE.txt", "README.txt"):
            data = z.read(text) if text in names else b""
            bare = data.replace(b"\r\n", b"").count(b"\n") + data.replace(b"\r\n", b"").count(b"\r")
            check(data.endswith(b"\r\n") and bare == 0 and data.isascii(),
                  f"{text} is ASCII text with CRLF line ends only ({bare} bare line ends)")
        readme = z.read("README.txt").decode("ascii", "replace") if "README.txt" in names else ""
        check(readme.startswith(f"{PRODUCT} {version}\r\n"), f"README.txt names version {version}")
        session = Session(script, directory)
        with tempfile.TemporaryDirectory(dir=session.drive_c) as folder:
            z.extractall(folder)
            check(session.shows(os.path.join(folder, "pelmora.exe")),
                  "unpacked, pelmora.exe starts and shows its window")


if __name__ == "__main__":
    if len(sys.argv) < 7 or sys.argv[1] not in ("install", "zip"):
        sys.exit(__doc__)
    (install if sys.argv[1] == "install" else portable_zip)(*sys.argv[2:7])
    print(f"{len(faults)} fault(s)" if faults else "all checks passed")
    sys.exit(1 if faults else 0)
