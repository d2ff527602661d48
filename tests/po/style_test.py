#!/usr/bin/env python3
"""Checks that the translations in po/ follow their style guides and their platforms' words.

    style_test.py SOURCE_DIR [NSIS_LANGUAGE_DIR]

- Access keys: a translation keeps its text's one access key (&), and no two items of one menu or
  page share a key, in English or in any language.
- Terms: po/style/<language>.md names the word for each term of the TERMS table below. Every
  message whose English uses a term uses that word (or, where a translator comment says the full
  form does not fit, the guide's short form); the words for buttons and commands stand for
  nothing else; the guide's "Avoid" words appear nowhere.
- Grammar and typography a guide asks for: French no-break spaces before : ; ! ? and inside
  guillemets; Polish, Czech, Russian and Ukrainian "Bit N" declined after a preposition that
  governs the genitive.
- The installer: a button or page its texts name is the one NSIS's own language file for that
  language names (NSIS_LANGUAGE_DIR, Debian's nsis package); where a sentence NSIS's own pages
  say ("Click Next to continue.") is said otherwise, it is noted."""

import pathlib
import re
import subprocess
import sys

failures = []


def check(condition, what):
    print(("ok      " if condition else "FAILED  ") + what)
    if not condition:
        failures.append(what)


# The terms every style guide gives a word for, and where the English uses each.
TERMS = {
    "CV value": r"\bCV [Vv]alue\b",
    "value": r"\b[Vv]alue\b",
    "bit": r"\b[Bb]its?\b",
    "evaluate": r"\b[Ee]valuate\b",
    "clear": r"\bClear\b",
    "delete": r"^Delete$",
    "exit": r"\bExit\b",
    "OK": r"^OK$",
    # The tooltips, each opening with its verb, all in the mood the guide chooses.
    "tooltip: set": r"^ Set\b",
    "tooltip: enter": r"^ Enter\b",
    "tooltip: exit": r"^ Exit\b",
}
# The words of buttons and commands: each names its own action and nothing else.
COMMANDS = ("evaluate", "clear", "delete", "exit")

# The value box's context menu, as Qt builds it.
CONTEXT_MENU = ["&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"]

# NSIS's buttons and pages by their keys in its language files (.nlf, and MUI's .nsh).
NSIS_BUTTONS = ["^BackBtn", "^NextBtn", "^InstallBtn", "^CancelBtn", "^CloseBtn",
                "^UninstallBtn", "^BrowseBtn", "MUI_BUTTONTEXT_FINISH"]
NSIS_PAGES = ["MUI_TEXT_WELCOME_INFO_TITLE", "MUI_TEXT_DIRECTORY_TITLE",
              "MUI_TEXT_INSTALLING_TITLE", "MUI_TEXT_FINISH_TITLE", "MUI_UNTEXT_CONFIRM_TITLE"]
NSIS_SENTENCES = ["^ClickNext", "^ClickInstall", "^ClickUninstall"]
# The buttons of the installer's welcome and finish pages, where its own texts stand.
NSIS_PAGE_BUTTONS = {"welcome": ["^NextBtn", "^CancelBtn"],
                     "finish": ["^BackBtn", "MUI_BUTTONTEXT_FINISH", "^CancelBtn"]}

# Prepositions after which "Bit N" must be declined (genitive: "od bitu 0", "от бита 0").
GENITIVE = {
    "pl": r"\b(od|do|z|ze|bez|dla|u|obok|według|spoza|zamiast)\s+Bit\s+\d",
    "cs": r"\b(od|do|z|ze|bez|u|podle|kromě|místo)\s+Bit\s+\d",
    "ru": r"\b(от|до|из|без|для|у|около|после|кроме)\s+(Bit|Бит)\s+\d",
    "uk": r"\b(від|до|з|із|без|для|у|після|крім)\s+(Bit|Біт)\s+\d",
}


def unescape_po(text):
    return re.sub(r"\\(.)", lambda e: {"n": "\n", "t": "\t"}.get(e.group(1), e.group(1)), text)


def entries(path):
    """msgid -> (msgstr, translator comments, references) of a catalogue or template."""
    text = subprocess.run(["msgattrib", "--no-wrap", "--no-obsolete", str(path)],
                          capture_output=True, text=True, check=True).stdout
    found = {}
    for block in text.split("\n\n"):
        comments, references, strings, current = [], [], {"msgid": [], "msgstr": []}, None
        for line in block.splitlines():
            if line.startswith("#:"):
                references += line[2:].split()
            elif line.startswith("# ") or line == "#":
                comments.append(line[2:])
            elif line.startswith(("msgid ", "msgstr ")):
                current, rest = line.split(" ", 1)
                strings[current].append(rest[1:-1])
            elif line.startswith('"') and current:
                strings[current].append(line[1:-1])
        msgid = unescape_po("".join(strings["msgid"]))
        if msgid:
            found[msgid] = (unescape_po("".join(strings["msgstr"])), " ".join(comments),
                            references)
    return found


def access_key(text):
    """The access key a text marks with &, casefolded, or None; && is a plain ampersand."""
    keys = re.findall(r"&([^&\s])", text.replace("&&", ""))
    return keys[0].casefold() if len(keys) == 1 else None


def words(text):
    return text.split(" / ") if text else []


def contains(text, form):
    """Whether the text holds the form as a whole word (or words), in any case; in a script
    written without spaces between words (Japanese), anywhere."""
    if re.search(r"[\u3000-\u9fff\uff00-\uffef]", form):
        return form in text
    return re.search(r"(?<!\w)" + re.escape(form) + r"(?!\w)", text, re.I) is not None


def style_guide(path):
    """The guide's terms {term: ([forms], [short forms])} and its words to avoid."""
    terms, avoid, section = {}, [], None
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            section = line[3:].strip().lower()
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if not line.startswith("|") or set(line) <= set("|-: ") or cells[0] in ("English",
                                                                                 "Word"):
            continue
        if section == "terms":
            terms[cells[0]] = (words(cells[1]), words(cells[2] if len(cells) > 2 else ""))
        elif section == "avoid":
            avoid.append(cells[0])
    return terms, avoid


def nsis_language(folder, name):
    """NSIS's strings for a language: its .nlf by key (^NextBtn ...) and MUI's .nsh by name."""
    strings = {}
    lines = (folder / f"{name}.nlf").read_text(encoding="utf-8-sig").splitlines()
    for number, line in enumerate(lines[:-1]):
        if line.startswith("# ^"):
            strings[line[2:].strip()] = lines[number + 1].strip()
    for line in (folder / f"{name}.nsh").read_text(encoding="utf-8-sig").splitlines():
        found = re.match(r'\s*\$\{LangFileString\}\s+(\w+)\s+"(.*)"\s*$', line)
        if found:
            strings[found.group(1)] = found.group(2)
    return {k: v.replace('$\\"', '"').replace("$\\r$\\n", "\n") for k, v in strings.items()}


def plain(caption):
    """A button's caption as a text names it: no access key, no arrow."""
    caption = re.sub(r"\(&\w\)", "", caption).replace("&", "")
    return caption.strip(" <>").strip()


def check_access_keys(language, texts, groups):
    for group, members in groups.items():
        shown = [(m, texts.get(m, m)) for m in members]
        keys = {}
        for message, text in shown:
            key = access_key(text)
            if key:
                keys.setdefault(key, []).append(text)
        clashes = {k: v for k, v in keys.items() if len(v) > 1}
        check(not clashes, f"{language}: no two items of {group} share an access key {clashes}")


def check_terms(language, catalogue, terms, avoid):
    missing = sorted(set(TERMS) - set(terms))
    check(not missing, f"{language}: the style guide gives a word for every term {missing}")
    same = [(a, b) for a in COMMANDS for b in COMMANDS if a < b and terms.get(a) and terms.get(b)
            and {f.casefold() for f in terms[a][0]} & {f.casefold() for f in terms[b][0]}]
    check(not same, f"{language}: the guide gives different commands different words {same}")
    for term, pattern in TERMS.items():
        forms, short = terms.get(term, ([], []))
        wrong = []
        for message, (text, comment, _) in catalogue.items():
            if not re.search(pattern, message) or any(contains(text, f) for f in forms):
                continue
            # A short form, where the translator says the full one does not fit.
            if any(contains(text, s) for s in short) and "short form" in comment.lower():
                continue
            wrong.append(text)
        check(not wrong, f"{language}: \"{term}\" is {' / '.join(forms)} wherever the English "
                         f"says it {wrong}")
    for term in COMMANDS:
        forms = terms.get(term, ([], []))[0]
        stray = [text for message, (text, _, _) in catalogue.items()
                 if not re.search(TERMS[term], message) and any(contains(text, f) for f in forms)]
        check(not stray, f"{language}: the word for \"{term}\" stands for nothing else {stray}")
    found = [(word, text) for word in avoid for text, _, _ in catalogue.values()
             if contains(text, word)]
    check(not found, f"{language}: none of the guide's words to avoid {found}")


def check_french_spacing(catalogue):
    bad = []
    for message, (text, _, _) in catalogue.items():
        if re.fullmatch(r"[^ ]*;", message):
            continue  # a list of keywords, which semicolons separate
        without = re.sub(r"\$\{\w+\}|%s|https?://\S+", "", text)
        for found in re.finditer(r"[:;!?»]", without):
            if found.group() == "»":
                if without[found.start() - 1] not in "\u00a0\u202f":
                    bad.append(text)
            elif found.start() > 0 and without[found.start() - 1] not in "\u00a0\u202f":
                bad.append(text)
        if re.search(r"«[^\u00a0\u202f]", without):
            bad.append(text)
    check(not bad, f"fr: a no-break space (U+00A0 or U+202F) before : ; ! ? » and after « "
                   f"{sorted(set(bad))}")


def check_installer(language, catalogue, installer_messages, english, native):
    for message in installer_messages:
        text = catalogue[message][0]
        # NSIS words its own sentences differently from one version to the next (Debian 12's
        # 3.08 and 13's 3.11 differ in fi, pt_BR and uk), so a sentence said otherwise than the
        # installed NSIS says it is only noted; the buttons it names are checked below.
        for key in NSIS_SENTENCES:
            if english.get(key) and english[key] in message and native.get(key, "") not in text:
                print(f"note    {language}: NSIS's own pages here say \"{native.get(key)}\" "
                      f"where the English says \"{english[key]}\" (found {text!r})")
        for key in NSIS_BUTTONS + NSIS_PAGES:
            name = plain(english.get(key, ""))
            if name and re.search(r"(?<!\w)" + re.escape(name) + r"(?!\w)", message):
                own = plain(native.get(key, ""))
                check(bool(own) and own in text,
                      f"{language}: the installer names the {key} as NSIS does, "
                      f"\"{own}\" (found {text!r})")


def main():
    source = pathlib.Path(sys.argv[1])
    nsis = pathlib.Path(sys.argv[2] if len(sys.argv) > 2
                        else "/usr/share/nsis/Contrib/Language files")
    po = source / "po"
    sys.path.insert(0, str(po))
    from installer import NSIS_LANGUAGES  # the installer's language for each catalogue

    languages = [line.strip() for line in (po / "LINGUAS").read_text().splitlines()
                 if line.strip() and not line.startswith("#")]
    template = entries(po / "pelmora.pot")
    window = [m for m, (_, _, refs) in template.items()
              if any(r.startswith("ui/frmMain.cpp") for r in refs)]
    installer_messages = [m for m, (_, _, refs) in template.items()
                          if any(r.startswith("packaging/windows/") for r in refs)]
    check(bool(window) and bool(installer_messages) and set(CONTEXT_MENU) <= set(template),
          "the template holds the window's, the installer's and the context menu's texts")
    have_nsis = (nsis / "English.nlf").exists()
    check(have_nsis, f"NSIS's language files are in {nsis} (Debian's nsis package)")
    english = nsis_language(nsis, "English") if have_nsis else {}

    def groups(native):
        """The groups whose keys must differ, and NSIS's captions in them by key."""
        found = {"the value box's context menu": CONTEXT_MENU, "the window": window}
        captions = {}
        for page, buttons in NSIS_PAGE_BUTTONS.items():
            found[f"the installer's {page} page"] = installer_messages + buttons
            captions.update({key: native.get(key, "") for key in buttons})
        return found, captions

    english_groups, english_captions = groups(english)
    check_access_keys("en", english_captions, english_groups)

    for language in languages:
        catalogue = entries(po / f"{language}.po")
        texts = {m: t for m, (t, _, _) in catalogue.items()}
        lost = [t for m, t in texts.items() if (access_key(m) is None) != (access_key(t) is None)]
        check(not lost, f"{language}: each text keeps its one access key, and gains none {lost}")
        native = nsis_language(nsis, NSIS_LANGUAGES[language]) if have_nsis else {}
        language_groups, captions = groups(native)
        check_access_keys(language, {**texts, **captions}, language_groups)

        guide = po / "style" / f"{language}.md"
        check(guide.exists(), f"{language}: po/style/{language}.md exists")
        if guide.exists():
            terms, avoid = style_guide(guide)
            check_terms(language, catalogue, terms, avoid)
        if language == "fr":
            check_french_spacing(catalogue)
        if language in GENITIVE:
            undeclined = [t for t in texts.values() if re.search(GENITIVE[language], t)]
            check(not undeclined, f"{language}: \"Bit N\" declined after a preposition that "
                                  f"governs the genitive {undeclined}")
        if have_nsis:
            check_installer(language, catalogue, installer_messages, english, native)

    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
