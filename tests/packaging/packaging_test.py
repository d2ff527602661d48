#!/usr/bin/env python3
"""Checks what `cmake --install` and `cpack` make of a build tree.

    packaging_test.py install BUILD_DIR PROJECT_VERSION   install into a scratch prefix, validate
    packaging_test.py deb BUILD_DIR PROJECT_VERSION       build the .deb, inspect, install, start

The deb check installs the package with apt when it runs as root on CI (CI=true) or when
PELMORA_TEST_APT_INSTALL=1, and removes it again afterwards; anywhere else it unpacks the
package into a scratch root and starts the program from there.
"""
import configparser
import os
import re
import select
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

APP_ID = "org.pelmora.Pelmora"
PRODUCT = "Pelmora"
PACKAGE = "pelmora"
ICON_SIZES = (32, 64, 128, 256)
# The languages of po/, which the desktop entry and the metainfo carry too.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "po", "LINGUAS"),
          encoding="utf-8") as linguas:
    LANGUAGES = [line.strip() for line in linguas if line.strip() and not line.startswith("#")]
failures = []


def check(condition, what):
    print(("ok:     " if condition else "FAILED: ") + what)
    if not condition:
        failures.append(what)
    return condition


def run(*command, **kwargs):
    print("$ " + " ".join(shlex.quote(str(part)) for part in command), flush=True)
    return subprocess.run([str(part) for part in command], check=True, text=True,
                          stdout=subprocess.PIPE, **kwargs).stdout


def file_version(project_version):
    # "1.0" is shown as v1.0; files, packages and metadata carry the minor part as two digits.
    major, minor = project_version.split(".")[:2]
    return f"{major}.{minor.ljust(2, '0')}"


def expected_files(prefix):
    """Every file the install puts down, relative to the install root, with its mode."""
    files = {
        f"{prefix}/bin/{PACKAGE}": 0o755,
        f"{prefix}/share/applications/{APP_ID}.desktop": 0o644,
        f"{prefix}/share/metainfo/{APP_ID}.metainfo.xml": 0o644,
        f"{prefix}/share/doc/{PACKAGE}/copyright": 0o644,
        f"{prefix}/share/doc/{PACKAGE}/changelog.gz": 0o644,
        f"{prefix}/share/man/man1/{PACKAGE}.1.gz": 0o644,
        f"{prefix}/share/lintian/overrides/{PACKAGE}": 0o644,
    }
    for size in ICON_SIZES:
        files[f"{prefix}/share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png"] = 0o644
    return files


def installed_files(root):
    found = {}
    for directory, _, names in os.walk(root):
        for name in names:
            path = os.path.join(directory, name)
            found["/" + os.path.relpath(path, root)] = os.stat(path).st_mode & 0o777
    return found


def read_desktop_entry(path):
    parser = configparser.ConfigParser(interpolation=None, delimiters=("=",))
    parser.optionxform = str  # keys are case-sensitive
    parser.read(path, encoding="utf-8")
    return parser["Desktop Entry"]


def png_size(path):
    with open(path, "rb") as png:
        head = png.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def check_tree(root, prefix, version):
    """The files under root (an install prefix or a package's root) against the standards."""
    found = installed_files(root)
    expected = expected_files(prefix)
    check(set(found) == set(expected),
          f"installs exactly {sorted(expected)} (got {sorted(found)})")
    for path, mode in expected.items():
        if path in found:
            check(found[path] == mode, f"{path} has mode {mode:o} (got {found[path]:o})")
    share = root + prefix + "/share"

    for size in ICON_SIZES:
        icon = f"{share}/icons/hicolor/{size}x{size}/apps/{APP_ID}.png"
        if os.path.exists(icon):
            check(png_size(icon) == (size, size), f"the {size}x{size} icon is a {size}x{size} PNG")

    desktop = f"{share}/applications/{APP_ID}.desktop"
    result = subprocess.run(["desktop-file-validate", desktop], text=True, capture_output=True)
    check(result.returncode == 0 and not (result.stdout + result.stderr).strip(),
          f"desktop-file-validate passes without a remark: {result.stdout}{result.stderr}")
    entry = read_desktop_entry(desktop)
    check(entry.get("Type") == "Application", "the desktop entry is an application")
    check(entry.get("Name") == PRODUCT, f'the desktop entry is named "{PRODUCT}"')
    check(entry.get("Icon") == APP_ID, f"the desktop entry's icon is {APP_ID}")
    check("Utility" in entry.get("Categories", "").split(";"), "the desktop entry is a Utility")
    check(shlex.split(entry.get("Exec", ""))[:1] == [PACKAGE],
          f"the desktop entry starts {PACKAGE} (Exec={entry.get('Exec')})")
    check(entry.get("StartupWMClass") == PRODUCT,
          f"the desktop entry matches windows of class {PRODUCT}")
    for language in LANGUAGES:
        for key in ("GenericName", "Comment", "Keywords"):
            translated = entry.get(f"{key}[{language}]", "")
            check(translated and translated != entry.get(key),
                  f"the desktop entry's {key} is translated into {language}")
        check(entry.get(f"Name[{language}]") == PRODUCT,
              f"the desktop entry is named {PRODUCT} in {language} too")

    metainfo = f"{share}/metainfo/{APP_ID}.metainfo.xml"
    for command in (["appstreamcli", "validate", "--no-net", metainfo],
                    ["appstreamcli", "validate-tree", "--no-net", root + prefix]):
        result = subprocess.run(command, text=True, capture_output=True)
        check(result.returncode == 0, " ".join(command[:2]) + " passes: " + result.stdout)
    component = ET.parse(metainfo).getroot()

    def text(tag):
        return (component.findtext(tag) or "").strip()

    check(component.get("type") == "desktop-application", "the metainfo is a desktop application")
    check(text("id") == APP_ID, f"the metainfo's id is {APP_ID}")
    check(text("name") == PRODUCT, f'the metainfo names "{PRODUCT}"')
    check(text("launchable") == f"{APP_ID}.desktop", "the metainfo launches the desktop entry")
    check(text("icon") == APP_ID, f"the metainfo's icon is {APP_ID}")
    check(text("summary") != "", "the metainfo has a summary")
    check(component.find("description/p") is not None, "the metainfo has a description")
    check(text("project_license") == "MIT", "the project licence is MIT")
    check(text("metadata_license") == "CC0-1.0", "the metadata licence is CC0-1.0")
    check(component.find("content_rating[@type='oars-1.1']") is not None,
          "the metainfo carries a content rating")
    image = component.findtext("screenshots/screenshot[@type='default']/image") or ""
    check(image.startswith("https://") and image.endswith("/calculate-mode.png"),
          f"the default screenshot is the window in Calculate mode ({image})")
    lang = "{http://www.w3.org/XML/1998/namespace}lang"
    for language in LANGUAGES:
        for path in ("summary", "description/p", "description/ul/li"):
            # gettext 0.23 and later write the BCP 47 form (pt-BR), earlier ones pt_BR.
            translated = [e for e in component.findall(path)
                          if e.get(lang) in (language, language.replace("_", "-"))]
            english = [e for e in component.findall(path) if e.get(lang) is None]
            check(len(translated) == len(english) and all(
                (t.text or "").strip() != (e.text or "").strip() for t, e in zip(translated, english)),
                  f"the metainfo's {path} is translated into {language}")
    releases = [r.get("version") for r in component.findall("releases/release")]
    check(releases[:1] == [version], f"the newest release is {version} (got {releases})")

    program = f"{root}{prefix}/bin/{PACKAGE}"
    if os.path.exists(program):
        with open(program, "rb") as binary:
            data = binary.read()
        for string in (version, APP_ID):
            check(b"\0" + string.encode() + b"\0" in data, f'the program carries "{string}"')
    return entry


def test_install(build, version):
    cmake = os.environ.get("PELMORA_CMAKE", "cmake")
    with tempfile.TemporaryDirectory(prefix="pelmora-install-") as scratch:
        prefix = os.path.join(scratch, "prefix")
        run(cmake, "--install", build, "--prefix", prefix)
        check_tree(prefix, "", version)


class Display:
    """An Xvfb server on a free display number, for as long as the with block lasts."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x600x24",
             "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        # Xvfb writes the number and a newline once it accepts clients; it dies if the pipe
        # closes before the newline is written.
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], 30)
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                os.close(read_end)
                self.server.kill()
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.name = ":" + number.decode().strip()
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait()


def window_properties(display, title):
    """The X properties of the mapped window titled title, or None while there is none."""
    env = dict(os.environ, DISPLAY=display)
    info = subprocess.run(["xwininfo", "-name", title], text=True, capture_output=True, env=env)
    if info.returncode != 0 or "Map State: IsViewable" not in info.stdout:
        return None
    window = next(line.split()[3] for line in info.stdout.splitlines() if "Window id:" in line)
    return subprocess.run(["xprop", "-id", window, "WM_CLASS", "_NET_WM_PID", "_NET_WM_ICON"],
                          text=True, capture_output=True, env=env).stdout


def start_from_menu(root):
    """Starts the installed desktop entry's command as a menu does (the command looked up on the
    PATH, field codes dropped), and waits for the window to appear."""
    entry = read_desktop_entry(os.path.join(root, "usr/share/applications", f"{APP_ID}.desktop"))
    command = [arg for arg in shlex.split(entry["Exec"]) if not re.fullmatch(r"%[a-zA-Z]", arg)]
    env = {k: v for k, v in os.environ.items() if k != "QT_QPA_PLATFORM"}
    if root != "/":
        env["PATH"] = os.path.join(root, "usr/bin") + os.pathsep + env.get("PATH", "")
    program = shutil.which(command[0], path=env["PATH"])
    if not check(program == os.path.join(root, "usr/bin", PACKAGE),
                 f"the menu's command {command[0]} is the installed program ({program})"):
        return
    runtime = tempfile.TemporaryDirectory(prefix="pelmora-runtime-")
    env["XDG_RUNTIME_DIR"] = runtime.name  # created 0700, as Qt wants it
    with runtime, Display() as display:
        env["DISPLAY"] = display.name
        child = subprocess.Popen([program] + command[1:], env=env)
        props = None
        deadline = time.monotonic() + 60  # a guard against hanging, not a measurement
        while props is None and child.poll() is None and time.monotonic() < deadline:
            time.sleep(0.2)
            props = window_properties(display.name, PRODUCT)
        running = child.poll() is None
        if running:
            child.terminate()
            child.wait()
        if not check(running and props is not None,
                     f'the program shows a window titled "{PRODUCT}"'):
            return
        wm_class = next((p for p in props.splitlines() if p.startswith("WM_CLASS")), "")
        check(wm_class == f'WM_CLASS(STRING) = "{PACKAGE}", "{PRODUCT}"',
              f"the window's class is {PRODUCT}, as the desktop entry expects ({wm_class})")
        check(f"_NET_WM_PID(CARDINAL) = {child.pid}" in props, "the window is the program's")
        check("Icon (32 x 32)" in props, "the window carries the 32 x 32 icon")


def test_deb(build, version):
    arch = run("dpkg", "--print-architecture").strip()
    with tempfile.TemporaryDirectory(prefix="pelmora-deb-") as scratch:
        os.chmod(scratch, 0o755)  # apt's sandbox user must be able to read the package
        run(os.environ.get("PELMORA_CPACK", "cpack"),
            "--config", os.path.join(build, "CPackConfig.cmake"), "-B", scratch)
        deb = os.path.join(scratch, f"{PACKAGE}_{version}_{arch}.deb")
        if not check(os.path.exists(deb), f"cpack built {os.path.basename(deb)}"):
            return

        fields = {name: run("dpkg-deb", "-f", deb, name).strip()
                  for name in ("Package", "Version", "Architecture", "Maintainer", "Section",
                               "Depends", "Description")}
        check(fields["Package"] == PACKAGE, f"Package: {fields['Package']}")
        check(fields["Version"] == version, f"Version: {fields['Version']}")
        check(fields["Architecture"] == arch, f"Architecture: {fields['Architecture']}")
        check(fields["Section"] == "utils", f"Section: {fields['Section']}")
        check("<" in fields["Maintainer"], f"Maintainer: {fields['Maintainer']}")
        check(fields["Description"] != "", "the package has a description")
        # Keyed by package name; Ubuntu's 64-bit time_t libraries carry a "t64" suffix.
        depends = {re.sub(r"t64$", "", d.split()[0]): d
                   for d in (p.strip() for p in fields["Depends"].split(","))}
        for library in ("libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6"):
            check("(>=" in depends.get(library, ""),
                  f"Depends has a computed {library} (Depends: {fields['Depends']})")
        check("qt6-qpa-plugins" in depends, "Depends has the Qt platform plugins")
        # The captions fit in Arial's widths: a font with its metrics is needed, not wished for.
        fonts = [d for d in depends.values() if "fonts-liberation" in d.split("|")[0]]
        check(len(fonts) == 1 and {a.split()[0] for a in fonts[0].split("|")} >=
              {"fonts-liberation", "fonts-liberation2"},
              f"Depends has a font with Arial's metrics, with its alternatives ({fonts})")

        listing = run("dpkg-deb", "-c", deb)
        strangers = [line for line in listing.splitlines() if line.split()[1] != "root/root"]
        check(not strangers, f"root owns everything in the package {strangers}")
        listed = {line.split()[-1].lstrip(".") for line in listing.splitlines()
                  if line.startswith("-")}
        check(listed == set(expected_files("/usr")), f"the package holds {sorted(listed)}")

        unpacked = os.path.join(scratch, "unpacked")
        run("dpkg-deb", "-x", deb, unpacked)
        check_tree(unpacked, "/usr", version)

        on_ci = os.environ.get("CI") == "true" or os.environ.get("PELMORA_TEST_APT_INSTALL") == "1"
        if os.geteuid() == 0 and on_ci:
            installed_before = subprocess.run(
                ["dpkg-query", "-W", "-f=${Status}", PACKAGE], text=True,
                capture_output=True).stdout.startswith("install ok installed")
            run("apt-get", "install", "-y", "--no-install-recommends", deb,
                env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
            try:
                start_from_menu("/")
            finally:
                if not installed_before:
                    run("apt-get", "remove", "-y", PACKAGE)
        else:
            # apt can resolve every dependency on this machine; then run the unpacked copy.
            run("apt-get", "install", "--simulate", "--no-install-recommends", deb)
            start_from_menu(unpacked)


def main(argv):
    if len(argv) != 4 or argv[1] not in ("install", "deb"):
        sys.exit(__doc__)
    build, version = os.path.abspath(argv[2]), file_version(argv[3])
    (test_install if argv[1] == "install" else test_deb)(build, version)
    if failures:
        sys.exit(f"{len(failures)} check(s) failed")


if __name__ == "__main__":
    main(sys.argv)
