#!/usr/bin/env python3
"""Checks the translations in po/ against the sources.

    catalogue_test.py SOURCE_DIR TEMPLATE_DIR

Every language of LINGUAS has its catalogue, and every catalogue translates every message of
the template, none fuzzy, msgfmt --check clean, with the spaces around a text and what the
program fills in kept, and is merged with the template as it stands; the template
is what pot.py extracts from the sources today, and a text added to the code but not to the
template would be found."""

import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

failures = []


def check(condition, what):
    print(("ok      " if condition else "FAILED  ") + what)
    if not condition:
        failures.append(what)


def messages(path):
    """msgid -> msgstr of a catalogue, the header and obsolete entries left out."""
    text = subprocess.run(["msgattrib", "--no-wrap", "--no-location", "--no-obsolete", str(path)],
                          capture_output=True, text=True, check=True).stdout
    entries = {}
    for block in text.split("\n\n"):
        found = re.search(r'^msgid "(.*)"\nmsgstr "(.*)"$', block, re.M)
        if found and found.group(1):
            entries[found.group(1)] = found.group(2)
    return entries


def extract(source, templates, output):
    subprocess.run([sys.executable, str(source / "po" / "pot.py"), str(source), str(templates),
                    str(output)], check=True)


def comparable(text):
    """A template without what changes when no message does: its date, and the line numbers
    in its references (code moving within a file is no new work for a translator)."""
    text = re.sub(r'(?m)^"POT-Creation-Date: .*"$', "", text)
    return re.sub(r"(?m)^(#: .*)$", lambda m: re.sub(r":\d+", "", m.group(1)), text)


def main():
    source, templates = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    po = source / "po"
    languages = [line.strip() for line in (po / "LINGUAS").read_text().splitlines()
                 if line.strip() and not line.startswith("#")]
    check(sorted(languages) == sorted(p.stem for p in po.glob("*.po")),
          f"LINGUAS names exactly the catalogues in po/ ({' '.join(languages)})")
    template = messages(po / "pelmora.pot")
    check(len(template) > 0, f"the template holds {len(template)} messages")

    for language in languages:
        catalogue = po / f"{language}.po"
        result = subprocess.run(["msgfmt", "--check", "--statistics", "-o", "/dev/null",
                                 str(catalogue)], capture_output=True, text=True)
        check(result.returncode == 0, f"{language}: msgfmt --check passes {result.stderr.strip()}")
        check(not re.search(r"fuzzy|untranslated", result.stderr),
              f"{language}: nothing fuzzy or untranslated ({result.stderr.strip()})")
        entries = messages(catalogue)
        check(entries.keys() == template.keys(),
              f"{language}: the template's messages, no more, no fewer "
              f"(missing {sorted(template.keys() - entries.keys())}, "
              f"extra {sorted(entries.keys() - template.keys())})")
        check(all(entries[m] for m in entries), f"{language}: every message translated")
        spaced = [m for m in entries
                  if (m[:1] == " ") != (entries[m][:1] == " ") or
                  (m[-1:] == " ") != (entries[m][-1:] == " ")]
        check(not spaced, f"{language}: spaces around a text kept ({spaced})")
        # What the program or the installer fills in: %s, ${PRODUCT}.
        lost = [m for m in entries
                if sorted(re.findall(r"%s|\$\{\w+\}", m)) !=
                sorted(re.findall(r"%s|\$\{\w+\}", entries[m]))]
        check(not lost, f"{language}: every %s and ${{NAME}} kept ({lost})")
        # Merged with today's template: its date, its references and its comments for the
        # translator, so what a translator reads is what the code says now.
        # Lines compared unwrapped: gettext versions wrap long lines differently.
        merged = subprocess.run(["msgmerge", "--quiet", "--no-wrap", "-o", "-", str(catalogue),
                                 str(po / "pelmora.pot")], capture_output=True, text=True)
        unwrapped = subprocess.run(["msgcat", "--no-wrap", str(catalogue)], capture_output=True,
                                   text=True, check=True).stdout
        check(merged.returncode == 0 and merged.stdout == unwrapped,
              f"{language}: merged with the template (msgmerge --update po/{language}.po "
              f"po/pelmora.pot) {merged.stderr.strip()}")

    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        extract(source, templates, work / "today.pot")
        today = (work / "today.pot").read_text(encoding="utf-8")
        check(comparable(today) == comparable((po / "pelmora.pot").read_text(encoding="utf-8")),
              "po/pelmora.pot is up to date with the sources "
              "(cmake --build <build dir> --target pelmora-pot brings it up to date)")

        # The same extraction from a copy of the sources with one text more finds that text.
        copy = work / "source"
        for folder in ("ui", "forms", "po", "packaging/windows"):
            shutil.copytree(source / folder, copy / folder)
        with open(copy / "ui" / "frmMain.cpp", "a", encoding="utf-8") as code:
            code.write('\nconst auto added = forms::Tr("A text added later");\n')
        extract(copy, templates, work / "added.pot")
        added = messages(work / "added.pot")
        check(added.keys() - template.keys() == {"A text added later"},
              "a text added to the code is found missing from the template")

    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
