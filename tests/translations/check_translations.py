#!/usr/bin/env python3
"""Checks that every text a player reads is marked for translation and translated.

  check_translations.py LUPDATE SOURCE_DIR TRANSLATIONS_DIR

1. lupdate gathers the marked texts of SOURCE_DIR afresh; each kavoli_*.ts in TRANSLATIONS_DIR
   must hold exactly those texts (else: run the update_translations target, then translate).
2. Each text of each .ts file has a finished, non-empty translation with the same %1..%9
   places, and the same blanks at its ends.
3. No string literal in SOURCE_DIR that reads as Danish (a Danish letter, or a common Danish
   word) stays outside the marked texts.
"""
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# Literals with Danish letters that no one reads as a text: a command-line option's name, and
# the words of file names that cameras and phones make, which the maker recognises.
NOT_TEXTS = {"--hjælp",
             "pict|pic|imag|image|img|photo|foto|picture|billede|video|sdc|hpim|kif|fb|snapchat|",
             "signal|telegram|received|screenshot|skærmbillede|skærmbilled|bildschirmfoto|"}
DANISH = re.compile(r"[æøåÆØÅ]|(?i:(?<![\w/-])(og|er|ikke|til|af|du|dit|din|det|den|et|på|med|har|kan|"
                    r"vil|nu|ud|spil|spillet|billede\w*|fejl|tid|tiden|navn|ja|nej|musik|vælg|"
                    r"gem|fortryd|afslut|hurtigt|langsomt|tom|ingen)(?![\w/-]))")
PLACES = re.compile(r"%(?:[1-9]|n|L[1-9])")


def messages(ts_path):
    """(context, source, comment) -> (translation element) of every current message."""
    found = {}
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is not None and translation.get("type") in ("vanished", "obsolete"):
                continue
            key = (name, message.findtext("source"), message.findtext("comment") or "")
            found[key] = translation
    return found


def gathered_texts(lupdate, source_dir):
    with tempfile.TemporaryDirectory() as folder:
        ts = pathlib.Path(folder) / "gathered.ts"
        subprocess.run([lupdate, "-silent", "-locations", "none", "-source-language", "da",
                        str(source_dir), "-ts", str(ts)], check=True)
        return messages(ts)


def string_literals(text):
    """The string literals of C++ source, comments left out."""
    literal = re.compile(r'//[^\n]*|/\*.*?\*/|\'(?:\\.|[^\'\\\n])*\'|"((?:\\.|[^"\\\n])*)"', re.S)
    text = re.sub(r"^\s*#\s*include[^\n]*", "", text, flags=re.M)
    for match in literal.finditer(text):
        if match.group(1) is not None:
            yield match.group(1).encode().decode("unicode_escape").encode("latin-1").decode()


def check_file(ts_path, gathered):
    problems = []
    committed = messages(ts_path)
    for key in sorted(set(gathered) - set(committed)):
        problems.append(f"{ts_path.name}: not yet in the file: {key[0]}: {key[1]!r}")
    for key in sorted(set(committed) - set(gathered)):
        problems.append(f"{ts_path.name}: no longer in the source: {key[0]}: {key[1]!r}")
    for (context, source, _), translation in sorted(committed.items()):
        where = f"{ts_path.name}: {context}: {source!r}"
        text = translation.text if translation is not None else None
        if translation is None or translation.get("type") == "unfinished" or not text:
            problems.append(f"{where}: not translated")
            continue
        if sorted(PLACES.findall(source)) != sorted(PLACES.findall(text)):
            problems.append(f"{where}: the places (%1...) differ in {text!r}")
        if re.match(r"\s*", source).group() != re.match(r"\s*", text).group() or \
                re.search(r"\s*$", source).group() != re.search(r"\s*$", text).group():
            problems.append(f"{where}: the blanks at the ends differ in {text!r}")
    return problems


def unmarked_texts(source_dir, gathered):
    marked = [source for (_, source, _) in gathered]
    problems = []
    for path in sorted(pathlib.Path(source_dir).rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        for literal in string_literals(path.read_text(encoding="utf-8")):
            if not DANISH.search(literal) or literal in NOT_TEXTS:
                continue
            if not any(literal in source for source in marked):
                problems.append(f"{path}: not marked for translation: {literal!r}")
    return problems


def main():
    lupdate, source_dir, translations_dir = sys.argv[1:4]
    gathered = gathered_texts(lupdate, source_dir)
    ts_files = sorted(pathlib.Path(translations_dir).glob("kavoli_*.ts"))
    problems = [] if ts_files else [f"no kavoli_*.ts in {translations_dir}"]
    for ts_path in ts_files:
        problems += check_file(ts_path, gathered)
    problems += unmarked_texts(source_dir, gathered)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} problem(s). After marking texts: "
              "cmake --build build --target update_translations, then translate the new texts.")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
