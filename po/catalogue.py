#!/usr/bin/env python3
"""Writes the program's translation table, a C++ source, from compiled catalogues.

    catalogue.py OUTPUT.cpp TEMPLATE.pot de.mo fr.mo ...

Each .mo is what msgfmt made of po/<language>.po, which drops untranslated and fuzzy entries;
the language is the file's name. The table holds the messages the template finds in the code;
those of the desktop entry, the metainfo and the installer stay out of the program."""

import pathlib
import re
import struct
import sys


def read_mo(path):
    data = path.read_bytes()
    magic = struct.unpack_from("<I", data)[0]
    order = "<" if magic == 0x950412DE else ">"
    if struct.unpack_from(order + "I", data)[0] != 0x950412DE:
        sys.exit(f"{path}: not a compiled catalogue")
    count, originals, translations = struct.unpack_from(order + "3I", data, 8)

    def string(table, i):
        length, offset = struct.unpack_from(order + "2I", data, table + 8 * i)
        return data[offset:offset + length].decode("utf-8")

    messages = {}
    for i in range(count):
        original = string(originals, i)
        if not original or "\0" in original or "\x04" in original:
            continue  # the header; plural forms and contexts are not used
        messages[original] = string(translations, i)
    return messages


def code_messages(template):
    """The msgids of the template's entries that stand in C++ sources."""
    found = set()
    for entry in template.read_text(encoding="utf-8").split("\n\n"):
        places = " ".join(line[3:] for line in entry.splitlines() if line.startswith("#: "))
        if not re.search(r"\.(cpp|h):\d+", places):
            continue
        msgid = re.search(r'^msgid ((?:".*"\n)+)', entry + "\n", re.M)
        text = "".join(re.findall(r'^"(.*)"$', msgid.group(1), re.M))
        escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
        found.add(re.sub(r"\\(.)", lambda e: escapes.get(e.group(1), e.group(0)), text))
    return found


def literal(text):
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '"\\':
            out.append("\\" + char)
        elif 32 <= byte < 127:
            out.append(char)
        else:
            out.append(f"\\{byte:03o}")
    return '"' + "".join(out) + '"'


def main():
    output, template = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    catalogues = sorted(pathlib.Path(p) for p in sys.argv[3:])
    languages = [p.stem for p in catalogues]
    wanted = code_messages(template)
    translated = [{m: t for m, t in read_mo(p).items() if m in wanted} for p in catalogues]
    messages = sorted({m for t in translated for m in t}, key=lambda m: m.encode("utf-8"))

    lines = [
        "// Written by po/catalogue.py from the catalogues in po/; do not edit.",
        '#include "forms/Catalogue.h"',
        "",
        "#include <array>",
        "",
        "namespace forms {",
        "",
        "namespace {",
        "",
        f"constexpr std::array<std::string_view, {len(languages)}> languages{{",
        *(f"    {literal(language)}," for language in languages),
        "};",
        "",
        f"constexpr std::array<std::string_view, {max(len(messages), 1)}> messages{{",
        *(f"    {literal(message)}," for message in messages),
        "};",
        "",
        "// One row per message, one column per language.",
        f"constexpr std::array<std::string_view, {max(len(messages) * len(languages), 1)}>"
        " translations{",
    ]
    for message in messages:
        lines.append("    " + ", ".join(literal(t.get(message, "")) for t in translated) + ",")
    lines += [
        "};",
        "",
        "} // namespace",
        "",
        "const Catalogue& ProgramCatalogue() {",
        f"    static constexpr Catalogue catalogue{{std::span(languages),"
        f" std::span(messages).first({len(messages)}),",
        f"                                         std::span(translations).first("
        f"{len(messages) * len(languages)})}};",
        "    return catalogue;",
        "}",
        "",
        "} // namespace forms",
        "",
    ]
    text = "\n".join(lines)
    if not output.exists() or output.read_text(encoding="utf-8") != text:
        output.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
