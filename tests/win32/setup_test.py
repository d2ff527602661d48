#!/usr/bin/env python3
"""The Windows downloads at work under Wine, in a wine-session whose prefix is new.

    setup_test.py install SESSION_SCRIPT SESSION_DIR SETUP.EXE PELMORA.EXE VERSION
        silent install; files, Start-menu shortcut and Uninstall entry where Windows looks for
        them; the installed program starts; reinstall over it; silent uninstall; nothing left
    setup_test.py zip SESSION_SCRIPT SESSION_DIR PELMORA.ZIP PELMORA.EXE VERSION
        the zip's entries and their line ends; unpacked, the program starts from its folder
    setup_test.py planted-exe SESSION_SCRIPT SESSION_DIR PELMORA.EXE PLANTED.DLL
    setup_test.py planted-zip SESSION_SCRIPT SESSION_DIR PELMORA.ZIP PLANTED.DLL
    setup_test.py planted-setup SESSION_SCRIPT SESSION_DIR SETUP.EXE PLANTED.DLL
        DLLs planted beside the program (copied, or unpacked from the zip), or beside the
        installer and where the uninstaller runs, under the names of the DLLs they load: none
        of them runs, and the program shows its window as it does from a folder of its own
"""
import ntpath
import os
import re
import shutil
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

# DLLs planted under the names of Windows' own, as an attacker would put them in a Downloads
# folder; tests/win32/planted.c, which leaves NAME.dll.ran beside itself if it is ever loaded.
# pelmora.exe's: those it imports, those it loads at run time (the DPI functions; the C
# runtime's fallbacks for old Windows; COM's for the screen readers' descriptions), and those
# Windows' own DLLs load for it, as Wine's WINEDEBUG=+loaddll shows them.
PROGRAM_DLLS = ("kernel32", "user32", "gdi32", "comctl32", "msvcrt", "shcore", "advapi32",
                "libgcc_s_dw2-1", "kernelbase", "ucrtbase", "sechost", "version", "win32u",
                "imm32", "uxtheme", "rpcrt4", "combase", "ole32", "msimg32", "oleaut32",
                "oleacc", "actxprxy")
# The installer's and the uninstaller's: what NSIS's stub imports, those it loads from the
# system folder itself (its file names them), those Wine's DLLs load for it, and the plug-ins
# the script's pages and functions use. Not shcore.dll: Wine's shlwapi, which the stub's shell32
# imports, imports it, and Wine, which keeps no known DLLs as Windows does, takes one beside
# setup.exe before the installer's first instruction; on Windows 10 and 11 it is a known DLL,
# always the system's own.
SETUP_DLLS = ("advapi32", "comctl32", "gdi32", "kernel32", "ole32", "shell32", "user32",
              "msvcrt", "imm32", "rpcrt4", "combase", "oleaut32", "version", "uxtheme",
              "userenv", "setupapi", "apphelp", "propsys", "dwmapi", "cryptbase", "oleacc",
              "clbcatq", "ntmarta", "shlwapi", "shfolder", "System", "nsDialogs")


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        faults.append(what)
    return ok


class Session:
    def __init__(self, script, directory):
        self.script, self.dir = script, directory
        self.drive_c = os.path.join(directory, "prefix", "drive_c")

    def wine(self, *args, check_rc=True, cwd=None):
        result = subprocess.run([self.script, "run", self.dir, *args], text=True, cwd=cwd,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if check_rc and result.returncode != 0:
            sys.exit(f"wine {' '.join(args)} failed ({result.returncode}):\n{result.stdout}")
        return result

    def shows(self, program, cwd=None):
        """The size of the window PROGRAM shows, "WIDTHxHEIGHT", or None if it shows none."""
        result = subprocess.run([self.script, "shows", self.dir, PRODUCT, program], text=True,
                                cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        match = re.search(r"(\d+x\d+) pixels$", result.stdout, re.M)
        return (match.group(1) if match else "?") if result.returncode == 0 else None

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
    check(session.shows(program) is not None, f"{program} starts from there and shows its window")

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
            check(session.shows(os.path.join(folder, "pelmora.exe")) is not None,
                  "unpacked, pelmora.exe starts and shows its window")


def named_dlls(path):
    """The DLLs a Windows program imports or names in its data: lower case, without ".dll"."""
    import pefile  # Debian's python3-pefile, for the system's interpreter

    pe = pefile.PE(path)
    names = {entry.dll.decode() for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])}
    data = bytes(pe.__data__)
    texts = data.decode("latin-1").split("\0")
    for start in (0, 1):
        end = len(data) - (len(data) - start) % 2
        texts += data[start:end].decode("utf-16-le", "replace").split("\0")
    names |= {text for text in texts if re.fullmatch(r"[\w-]+\.dll", text, re.I)}
    return {name.lower().removesuffix(".dll") for name in names}


def unplanted(names, table):
    # A wide string right after a narrow one reads with that one's last letter before it.
    known = {name.lower() for name in table}
    return sorted(name for name in names if not any(name[i:] in known for i in range(len(name))))


def plant(folder, names, dll):
    for name in names:
        shutil.copyfile(dll, os.path.join(folder, name + ".dll"))


def ran(folder):
    """The planted DLLs that ran, by the files they left."""
    return sorted(os.path.relpath(os.path.join(root, name), folder)
                  for root, _, names in os.walk(folder) for name in names
                  if name.endswith(".dll.ran"))


def put_program(source, folder):
    """pelmora.exe into FOLDER: copied, or unpacked with the rest of the zip."""
    if source.endswith(".zip"):
        with zipfile.ZipFile(source) as z:
            z.extractall(folder)
    else:
        shutil.copy(source, folder)


def planted_program(script, directory, source, dll):
    """pelmora.exe, copied or unpacked from the zip, among DLLs of the names it loads."""
    session = Session(script, directory)
    where = "unpacked" if source.endswith(".zip") else "copied"
    with tempfile.TemporaryDirectory(dir=session.drive_c) as own, \
            tempfile.TemporaryDirectory(dir=session.drive_c) as folder:
        put_program(source, own)
        put_program(source, folder)
        missing = unplanted(named_dlls(os.path.join(own, "pelmora.exe")), PROGRAM_DLLS)
        check(not missing, f"every DLL pelmora.exe imports or names is planted: not {missing}")
        size = session.shows(os.path.join(own, "pelmora.exe"))
        check(size is not None, f"{where} into a folder of its own, pelmora.exe shows its window")
        plant(folder, PROGRAM_DLLS, dll)
        # Started in its folder, which is then both the program's and the current folder.
        planted_size = session.shows(os.path.join(folder, "pelmora.exe"), cwd=folder)
        check(planted_size is not None,
              f"{where} among {len(PROGRAM_DLLS)} planted DLLs, pelmora.exe shows its window")
        check(planted_size == size, f"at its size for the display's DPI, {size} pixels, not one "
                                    f"a planted DPI function gave (found {planted_size})")
        check(not ran(folder), f"no planted DLL ran: {ran(folder)}")


def planted_setup(script, directory, setup, dll):
    """The installer among DLLs of the names it loads; the uninstaller's temporary folder too."""
    session = Session(script, directory)
    missing = unplanted(named_dlls(setup), SETUP_DLLS)
    check(not missing, f"every DLL the installer imports is planted: not {missing}")
    with tempfile.TemporaryDirectory(dir=session.drive_c) as downloads:
        shutil.copy(setup, downloads)
        plant(downloads, SETUP_DLLS, dll)
        program = os.path.join(downloads, os.path.basename(setup))
        rc = session.wine(program, "/S", check_rc=False, cwd=downloads).returncode
        check(rc == 0, f"among {len(SETUP_DLLS)} planted DLLs, the silent install exits with 0 "
                       f"(found {rc})")
        check(not ran(downloads), f"no DLL planted beside the installer ran: {ran(downloads)}")
    values = session.registry(UNINSTALL_KEY) or {}
    installed = values.get("DisplayIcon", "")
    check(session.shows(installed) is not None, f"{installed} starts and shows its window")

    # The uninstaller copies itself into a new folder in TEMP and runs from there.
    temp = session.unix(session.env("TEMP"))
    before = set(os.listdir(temp))
    plant(temp, SETUP_DLLS, dll)
    try:
        match = re.match(r'^"([^"]+)" (.*)$', values.get("QuietUninstallString", ""))
        if check(match is not None, "the quiet uninstall command"):
            session.wine(match.group(1), *match.group(2).split(), cwd=temp)
            deadline = time.monotonic() + 60
            while session.registry(UNINSTALL_KEY) is not None and time.monotonic() < deadline:
                time.sleep(0.5)
            check(session.registry(UNINSTALL_KEY) is None, "the silent uninstall finished")
        check(not ran(temp), f"no DLL planted in {session.env('TEMP')} ran: {ran(temp)}")
    finally:
        for name in set(os.listdir(temp)) - before:
            path = os.path.join(temp, name)
            if name.endswith((".dll", ".ran")):
                os.remove(path)


if __name__ == "__main__":
    modes = {"install": (install, 5), "zip": (portable_zip, 5), "planted-exe": (planted_program, 4),
             "planted-zip": (planted_program, 4), "planted-setup": (planted_setup, 4)}
    mode, count = modes.get(sys.argv[1] if len(sys.argv) > 1 else "", (None, 0))
    if not mode or len(sys.argv) != 2 + count:
        sys.exit(__doc__)
    mode(*sys.argv[2:])
    print(f"{len(faults)} fault(s)" if faults else "all checks passed")
    sys.exit(1 if faults else 0)
