"""Facts about the machine a measurement ran on: hardware, system, commit and package versions."""

import os
import platform
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def package_version(name):
    out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name],
                         capture_output=True, text=True)
    return out.stdout.strip() if out.returncode == 0 and out.stdout.strip() else "not installed"


def installed_matching(pattern):
    """Installed packages whose name matches a dpkg pattern, as "name version", comma-separated."""
    out = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Abbrev} ${Package} ${Version}\n",
                          pattern], capture_output=True, text=True)
    found = [line.split(None, 1)[1] for line in out.stdout.splitlines()
             if line.startswith("ii")]
    return ", ".join(found) if found else "none"


def git(*args):
    return subprocess.run(["git", "-C", str(ROOT), *args], capture_output=True,
                          text=True).stdout.strip()


def machine():
    cpu = "unknown"
    for line in Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
    mem = Path("/proc/meminfo").read_text().splitlines()[0].split()[1]
    debian = Path("/etc/debian_version").read_text().strip() if Path(
        "/etc/debian_version").exists() else "?"
    dirty = git("status", "--porcelain", "--untracked-files=no")
    return {
        "cpu": f"{cpu}, {os.cpu_count()} cores",
        "memory": f"{int(mem) // 1024} MiB",
        "system": f"Debian {debian}, Linux {platform.release()}",
        "commit": git("rev-parse", "--short", "HEAD") + (" (with local changes)" if dirty else ""),
    }


def versions():
    return {
        "Qt (libqt6widgets6)": package_version("libqt6widgets6"),
        "Qt's GTK 3 platform theme (qt6-gtk-platformtheme)":
            package_version("qt6-gtk-platformtheme"),
        "fontconfig": package_version("fontconfig"),
        "Fonts for fontconfig": installed_matching("fonts-*"),
        "X core fonts (xfonts-*)": installed_matching("xfonts-*"),
        "xcalc (x11-apps)": package_version("x11-apps"),
        "galculator": package_version("galculator"),
        "gnome-calculator": package_version("gnome-calculator"),
        "GTK 3 / GTK 4": f"{package_version('libgtk-3-0')} / {package_version('libgtk-4-1')}",
        "Xvfb": package_version("xvfb"),
        "Wine": package_version("wine"),
        "MinGW-w64 (g++-mingw-w64-i686)": package_version("g++-mingw-w64-i686"),
        "Google Benchmark": package_version("libbenchmark-dev"),
    }


def facts(date):
    """Everything the report's machine table shows, taken once before the first run."""
    return dict(date=date, **machine(), versions=versions())
