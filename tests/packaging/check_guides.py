#!/usr/bin/env python3
"""Checks the Italian guides under docs/ (guida/ for candidates, scuola/ for schools):

- every picture and every link to a file of the repository that a guide names exists,
  and a link to a section (file.md#sezione) names a heading of that file;
- each guide has its index, README.md, and every page of the guide is linked from it;
- the prose is Italian: no English word that no Italian text uses, outside code;
- every picture that the README, any page under docs/ or the AppStream description shows
  exists, and every picture in docs/screenshots is shown by one of them.

    check_guides.py DOCS_FOLDER

DOCS_FOLDER's parent is the repository, which holds README.md and packaging/.
"""
import re
import sys
import unicodedata
from pathlib import Path

GUIDES = ("guida", "scuola")
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
HTML_IMAGE = re.compile(r"<img[^>]*\ssrc=\"([^\"]+)\"", re.IGNORECASE)
HEADING = re.compile(r"^#{1,6}\s+(.*?)\s*#*\s*$")
# Words of English prose that Italian never uses; a guide that holds them has a
# sentence left untranslated.
ENGLISH = {"the", "and", "with", "you", "your", "this", "that", "which", "when", "from",
           "click", "press", "open", "save", "file's", "folder", "settings", "should",
           "will", "would", "there", "their", "what", "how", "into", "button", "screen"}


def slug(heading):
    """The anchor that Markdown renderers give a heading."""
    text = unicodedata.normalize("NFC", heading).strip().lower()
    text = re.sub(r"[`*_~]", "", text)
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def headings(path):
    anchors = set()
    in_code = False
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("```"):
            in_code = not in_code
        elif not in_code and (m := HEADING.match(line)):
            anchors.add(slug(m.group(1)))
    return anchors


def prose(text):
    """The text without code blocks, inline code, link targets and HTML tags."""
    text = re.sub(r"^```.*?^```", "", text, flags=re.S | re.M)
    text = re.sub(r"`[^`]*`", "", text)
    text = re.sub(r"\]\([^)]*\)", "]", text)
    return re.sub(r"<[^>]+>", "", text)


def check_page(page, problems):
    text = page.read_text(encoding="utf-8")
    targets = LINK.findall(text) + HTML_IMAGE.findall(text)
    for target in targets:
        if re.match(r"^[a-z]+:", target):  # an address on the web or mailto:
            continue
        path_part, _, anchor = target.partition("#")
        linked = (page.parent / path_part).resolve() if path_part else page
        if not linked.exists():
            problems.append(f"{page}: names {target}, which does not exist")
        elif anchor and linked.suffix == ".md" and anchor not in headings(linked):
            problems.append(f"{page}: names {target}, but {linked.name} has no section '{anchor}'")
    words = set(re.findall(r"[A-Za-z']+", prose(text).lower()))
    english = sorted(words & ENGLISH)
    if english:
        problems.append(f"{page}: English words in the Italian text: {', '.join(english)}")


IMAGE_FILE = re.compile(r"\.(png|jpe?g|gif|svg)$", re.IGNORECASE)
# The metainfo names its pictures after the address where docs/screenshots is published.
METAINFO_IMAGE = re.compile(r"<image>@TAVRI_SCREENSHOTS_URL@([^<]+)</image>")


def shown_pictures(repository, problems):
    """The pictures that the texts show, as resolved paths; a missing one is a problem."""
    shown = set()
    texts = [repository / "README.md"] + sorted((repository / "docs").rglob("*.md"))
    for text_path in texts:
        text = text_path.read_text(encoding="utf-8")
        for target in LINK.findall(text) + HTML_IMAGE.findall(text):
            path_part = target.partition("#")[0]
            if re.match(r"^[a-z]+:", target) or not IMAGE_FILE.search(path_part):
                continue
            picture = (text_path.parent / path_part).resolve()
            shown.add(picture)
            if not picture.is_file():
                problems.append(f"{text_path}: shows {target}, which does not exist")
    screenshots = repository / "docs" / "screenshots"
    for metainfo in sorted((repository / "packaging").glob("*.metainfo.xml*")):
        for name in METAINFO_IMAGE.findall(metainfo.read_text(encoding="utf-8")):
            picture = (screenshots / name).resolve()
            shown.add(picture)
            if not picture.is_file():
                problems.append(f"{metainfo}: shows {name}, which docs/screenshots does not hold")
    return shown


def check_pictures(repository, problems):
    shown = shown_pictures(repository, problems)
    for picture in sorted((repository / "docs" / "screenshots").iterdir()):
        if IMAGE_FILE.search(picture.name) and picture.resolve() not in shown:
            problems.append(f"{picture}: no README, guide or metainfo shows it")


def main():
    docs = Path(sys.argv[1])
    problems = []
    for guide in GUIDES:
        folder = docs / guide
        index = folder / "README.md"
        if not index.is_file():
            problems.append(f"{folder}: no index README.md")
            continue
        linked = {Path(t.partition("#")[0]).name for t in LINK.findall(index.read_text(encoding="utf-8"))}
        for page in sorted(folder.glob("*.md")):
            check_page(page, problems)
            if page != index and page.name not in linked:
                problems.append(f"{index}: does not link {page.name}")
    check_pictures(docs.resolve().parent, problems)
    for problem in problems:
        print(problem)
    if not problems:
        print(f"guides under {docs}: every picture and link found, every page indexed, Italian throughout, every screenshot shown")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
