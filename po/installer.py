#!/usr/bin/env python3
"""Writes the Windows installer's languages, an NSIS include, from the compiled catalogues.

    installer.py INSTALLER.nsi OUTPUT.nsh de.mo fr.mo ...

The installer states its own texts in English as LangString lines for ${LANG_ENGLISH}; for each
catalogue this writes NSIS's own translation of its pages (MUI_LANGUAGE) and those texts in the
catalogue's language, English where the catalogue lacks one."""

import pathlib
import re
import sys

from catalogue import read_mo

# The names of NSIS's language files for the catalogues' languages.
NSIS_LANGUAGES = {
    "cs": "Czech", "da": "Danish", "de": "German", "es": "Spanish", "fi": "Finnish",
    "fr": "French", "hu": "Hungarian", "it": "Italian", "ja": "Japanese", "nb": "Norwegian",
    "nl": "Dutch", "pl": "Polish", "pt_BR": "PortugueseBR", "ru": "Russian", "sv": "Swedish",
    "uk": "Ukrainian",
}

ENGLISH = re.compile(r'^LangString (\w+) \$\{LANG_ENGLISH\} "(.*)"$')


def english_texts(nsi):
    """(name, text) of each English LangString, its NSIS escapes read."""
    texts = []
    for line in nsi.read_text(encoding="utf-8").splitlines():
        found = ENGLISH.match(line)
        if found:
            texts.append((found.group(1), unescape(found.group(2))))
    return texts


def unescape(text):
    return text.replace("$\\r$\\n", "\n").replace('$\\"', '"')


def escape(text):
    return text.replace('"', '$\\"').replace("\n", "$\\r$\\n")


def main():
    nsi, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    texts = english_texts(nsi)
    lines = ["; Written by po/installer.py from the catalogues in po/; do not edit.", ""]
    catalogues = sorted(pathlib.Path(p) for p in sys.argv[3:])
    for catalogue in catalogues:
        if catalogue.stem not in NSIS_LANGUAGES:
            sys.exit(f"{catalogue.stem}: no NSIS language named for it in po/installer.py")
        lines.append(f'!insertmacro MUI_LANGUAGE "{NSIS_LANGUAGES[catalogue.stem]}"')
    for catalogue in catalogues:
        translated = read_mo(catalogue)
        language = NSIS_LANGUAGES[catalogue.stem].upper()
        lines.append("")
        for name, text in texts:
            lines.append(f'LangString {name} ${{LANG_{language}}} '
                         f'"{escape(translated.get(text) or text)}"')
    text = "\n".join(lines) + "\n"
    if not output.exists() or output.read_text(encoding="utf-8") != text:
        output.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
