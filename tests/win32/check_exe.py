#!/usr/bin/env python3
"""Checks the built pelmora.exe, or its installer, from outside: what Windows and Explorer will
read of it.

    check_exe.py PELMORA.EXE PRODUCT_NAME FILE_VERSION
    check_exe.py --installer PELMORA.ICO SETUP.EXE PRODUCT_NAME FILE_VERSION
        the installer carries the program's icon and runs without administrator rights
"""
import struct
import sys

import pefile

# Windows' own DLLs; anything else would have to be shipped next to the program.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msvcrt.dll",
               "advapi32.dll", "shell32.dll", "ole32.dll", "shcore.dll", "uxtheme.dll"}
MAX_SIZE = 512 * 1024


def version_strings(pe):
    strings = {}
    for info in getattr(pe, "FileInfo", []) or []:
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return strings


def resources(pe, kind):
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == kind:
            for name in entry.directory.entries:
                for language in name.directory.entries:
                    data = language.data.struct
                    yield name.id, pe.get_data(data.OffsetToData, data.Size)


def icon_images(path):
    """The images of an .ico file, by their directory entries' order."""
    data = open(path, "rb").read()
    count = struct.unpack_from("<HHH", data)[2]
    images = []
    for i in range(count):
        size, offset = struct.unpack_from("<II", data, 6 + 16 * i + 8)
        images.append(data[offset : offset + size])
    return images


def main(path, product, version, installer_icon=None):
    faults = []

    def check(ok, what):
        print(("ok    " if ok else "FAIL  ") + what)
        if not ok:
            faults.append(what)

    pe = pefile.PE(path)
    check(pe.OPTIONAL_HEADER.Magic == 0x10B, "PE32 (32-bit) image")
    check(pe.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"], "i386 machine")
    check(pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"],
          "Windows GUI subsystem")
    imports = sorted(i.dll.decode().lower() for i in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []))
    others = [dll for dll in imports if dll not in SYSTEM_DLLS]
    check(not others, "imports only Windows' own DLLs: " + ", ".join(imports)
          + (" (not: " + ", ".join(others) + ")" if others else ""))
    size = len(pe.__data__)
    check(size <= MAX_SIZE, f"one small file: {size // 1024} KB")

    strings = version_strings(pe)
    for key, expected in (("ProductName", product), ("FileVersion", version),
                          ("ProductVersion", version)):
        check(strings.get(key) == expected, f'{key} "{expected}" (found "{strings.get(key)}")')

    groups = list(resources(pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"]))
    icons = dict(resources(pe, pefile.RESOURCE_TYPE["RT_ICON"]))
    check(len(groups) >= 1, "an icon resource")
    for _, group in groups[:1]:
        count = struct.unpack_from("<HHH", group)[2]
        entries = [struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i) for i in range(count)]
        sizes = [(w or 256, h or 256, colours, bits) for w, h, colours, _, _, bits, _, _ in entries]
        check((32, 32, 16, 4) in sizes, f"the icon is 32 x 32 in 16 colours: {sizes}")
        for entry in entries:
            image = icons.get(entry[7], b"")
            width, height, _, bits = struct.unpack_from("<iiHH", image, 4) if image else (0,) * 4
            check((width, height // 2, bits) == (entry[0], entry[1], entry[5]),
                  f"icon image {entry[7]} is a {width} x {height // 2} bitmap of {bits} bits")

        if installer_icon:
            check(sorted(icons.get(entry[7], b"") for entry in entries)
                  == sorted(icon_images(installer_icon)), f"the icon is {installer_icon}'s")

    manifests = [data for _, data in resources(pe, pefile.RESOURCE_TYPE["RT_MANIFEST"])]
    manifest = manifests[0].decode("utf-8", "replace") if manifests else ""
    check("Microsoft.Windows.Common-Controls" in manifest and 'version="6.0.0.0"' in manifest,
          "manifest asks for common controls 6")
    if installer_icon:
        check('level="asInvoker"' in manifest, "manifest asks for no administrator rights")
    else:
        check("PerMonitorV2" in manifest, "manifest declares per-monitor DPI awareness")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) == 6 and sys.argv[1] == "--installer":
        sys.exit(main(*sys.argv[3:], installer_icon=sys.argv[2]))
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
