#!/usr/bin/env python3
"""Extracts the template po/pelmora.pot from the sources with xgettext.

    pot.py SOURCE_DIR TEMPLATE_DIR OUTPUT

Texts are marked where they are written: N_("...") in a table that is translated where it is
shown, Tr("...") where it is shown at once. The desktop entry and the AppStream metainfo are read
as the build configured them (TEMPLATE_DIR), their locations given as their sources' lines."""

import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

import installer

CODE = ["ui", "forms"]
DESKTOP = "packaging/linux/pelmora.desktop.in"
METAINFO = "packaging/linux/pelmora.metainfo.xml.in"
INSTALLER = "packaging/windows/pelmora.nsi.in"


def xgettext(args, cwd):
    subprocess.run(["xgettext", "--from-code=UTF-8", "--sort-by-file", "--add-comments=Translators:",
                    "--package-name=Pelmora", "--copyright-holder=The Pelmora authors", *args], cwd=cwd, check=True)


def po_string(text):
    """A text as a catalogue writes it: quoted, one line of the text to a line."""
    lines = text.replace("\\", "\\\\").replace('"', '\\"').split("\n")
    quoted = [f'"{line}\\n"' for line in lines[:-1]] + ([f'"{lines[-1]}"'] if lines[-1] else [])
    return quoted[0] if len(quoted) == 1 else '""\n' + "\n".join(quoted)


def installer_messages(source):
    """The installer's own English texts (its LangString lines for ${LANG_ENGLISH}) as entries
    of the template, as xgettext would write them; xgettext reads no NSIS. A text the build fills
    in (@...@) is another file's message already."""
    entries = []
    lines = (source / INSTALLER).read_text(encoding="utf-8").splitlines()
    for number, line in enumerate(lines, 1):
        found = installer.ENGLISH.match(line)
        if found and "@" not in found.group(2):
            text = installer.unescape(found.group(2))
            entries.append(f"\n#: {INSTALLER}:{number}\nmsgid {po_string(text)}\nmsgstr \"\"\n")
    return "".join(entries)


def untranslatable(metainfo):
    """The texts the metainfo marks translate="no". Older gettext leaves them out by AppStream's
    own rules; newer gettext, falling back to rules of its own, extracts them."""
    root = ElementTree.parse(metainfo).getroot()
    return {e.text.strip() for e in root.iter() if e.get("translate") == "no" and e.text}


def without_messages(text, messages):
    """The template without the entries of those messages."""
    entries = text.split("\n\n")
    kept = [e for e in entries
            if not any(line == f"msgid {po_string(m)}" for m in messages for line in e.splitlines())]
    return "\n\n".join(kept)


def main():
    source, templates, output = (pathlib.Path(a) for a in sys.argv[1:4])
    files = sorted(str(p.relative_to(source)) for d in CODE
                   for p in (source / d).rglob("*") if p.suffix in (".cpp", ".h"))
    with tempfile.TemporaryDirectory() as work:
        pot = pathlib.Path(work) / "pelmora.pot"
        xgettext(["--language=C++", "--keyword=N_", "--keyword=Tr", "--keyword=TrFormat:1", "-o", str(pot), *files], source)
        desktop = next(templates.glob("*.desktop"))
        metainfo = next(templates.glob("*.metainfo.xml"))
        xgettext(["--join-existing", "--language=Desktop", "-o", str(pot), desktop.name], templates)
        xgettext(["--join-existing", "-o", str(pot), metainfo.name], templates)
        extra = pathlib.Path(work) / "installer.po"
        extra.write_text('msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n' +
                         installer_messages(source), encoding="utf-8")
        xgettext(["--join-existing", "--language=PO", "-o", str(pot), str(extra)], work)
        text = without_messages(pot.read_text(encoding="utf-8"), untranslatable(metainfo))
    for configured, written in ((desktop.name, DESKTOP), (metainfo.name, METAINFO)):
        text = re.sub(rf"(?<= ){re.escape(configured)}:(?=\d)", f"{written}:", text)
    output.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
