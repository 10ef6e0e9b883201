#!/usr/bin/env python3
"""Checks the relative links of the project's Markdown pages.

Every relative link and picture, [text](path) or [text](path#anchor), must name a file or
folder that exists; an anchor must name a heading of its page, by GitHub's rule for
heading anchors. Links inside code (fenced or indented blocks, code spans) are text, not
links, and are left alone.

Usage: check_links.py ROOT [PAGE...]; without pages, ROOT/README.md and ROOT/docs/*.md.
Prints each broken link as PAGE:LINE: ... and exits 1 when there is one.
"""
import glob
import os
import re
import sys
import urllib.parse

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
ATX_HEADING = re.compile(r"^ {0,3}(#{1,6})(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$")
SETEXT_UNDERLINE = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
CODE_SPAN = re.compile(r"(`+)(?!`)(.+?)(?<!`)\1(?!`)", re.DOTALL)
LINK = re.compile(r"!?\[([^\]]*)\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")
SOURCE_LINE_ANCHOR = re.compile(r"^L\d+(-L\d+)?$")


def mask_code(text):
    """The text with code blocks and code spans blanked (newlines kept), so that
    offsets and line numbers stay those of the page."""
    lines = text.split("\n")
    out = []
    fence = None
    previous_blank_or_code = True
    for line in lines:
        if fence:
            out.append("")
            if re.match(r"^ {0,3}" + re.escape(fence[0]) + "{" + str(len(fence)) + r",}\s*$", line):
                fence = None
            continue
        opening = FENCE.match(line)
        if opening:
            fence = opening.group(1)
            out.append("")
            continue
        indented = line.startswith("    ") or line.startswith("\t")
        if indented and previous_blank_or_code and line.strip():
            out.append("")
            previous_blank_or_code = True
            continue
        out.append(line)
        previous_blank_or_code = not line.strip()
    masked = "\n".join(out)
    # Code spans do not cross a blank line: blank them paragraph by paragraph.
    paragraphs = re.split(r"(\n[ \t]*\n)", masked)
    blank = lambda m: re.sub(r"[^\n]", " ", m.group(0))
    return "".join(CODE_SPAN.sub(blank, p) for p in paragraphs)


def slug(heading):
    """GitHub's anchor for a heading: the text as shown, lower case, punctuation other
    than hyphens and underscores dropped, spaces to hyphens."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = text.replace("`", "").replace("*", "")
    text = text.strip().lower()
    text = "".join(c for c in text if c.isalnum() or c in "-_ ")
    return text.replace(" ", "-")


def anchors(path, cache={}):
    if path not in cache:
        with open(path, encoding="utf-8") as f:
            lines = mask_code(f.read()).split("\n")
        found = set()
        counts = {}
        for i, line in enumerate(lines):
            text = None
            m = ATX_HEADING.match(line)
            if m:
                text = m.group(2) or ""
            elif (SETEXT_UNDERLINE.match(line) and i > 0 and lines[i - 1].strip()
                  and not lines[i - 1].lstrip().startswith(("|", "#", "-", "*", ">"))):
                text = lines[i - 1]
            if text is None:
                continue
            base = slug(text)
            n = counts.get(base, 0)
            counts[base] = n + 1
            found.add(base if n == 0 else "%s-%d" % (base, n))
        cache[path] = found
    return cache[path]


def check(root, page):
    """The page's broken relative links, and how many relative links it has."""
    problems = []
    checked = 0
    with open(page, encoding="utf-8") as f:
        text = mask_code(f.read())
    shown = os.path.relpath(page, root)
    for m in LINK.finditer(text):
        target = m.group(2)
        if not target or SCHEME.match(target) or target.startswith("//"):
            continue
        checked += 1
        line = text.count("\n", 0, m.start()) + 1
        path, _, anchor = target.partition("#")
        path = urllib.parse.unquote(path)
        if not path:
            file = page
        elif path.startswith("/"):
            file = os.path.join(root, path.lstrip("/"))
        else:
            file = os.path.normpath(os.path.join(os.path.dirname(page), path))
        where = "%s:%d: %s" % (shown, line, target)
        if not os.path.exists(file):
            problems.append("%s: no such file %s" % (where, os.path.relpath(file, root)))
            continue
        if not anchor:
            continue
        anchor = urllib.parse.unquote(anchor)
        if file.endswith(".md"):
            if anchor not in anchors(file):
                problems.append("%s: no heading of %s has the anchor #%s"
                                % (where, os.path.relpath(file, root), anchor))
        elif os.path.isdir(file) or not SOURCE_LINE_ANCHOR.match(anchor):
            problems.append("%s: #%s names nothing in %s, which is not a Markdown page"
                            % (where, anchor, os.path.relpath(file, root)))
    return problems, checked


def main(argv):
    if len(argv) < 2:
        print("usage: check_links.py ROOT [PAGE...]", file=sys.stderr)
        return 2
    root = os.path.abspath(argv[1])
    pages = [os.path.abspath(p) for p in argv[2:]]
    if not pages:
        pages = [os.path.join(root, "README.md")] + sorted(glob.glob(os.path.join(root, "docs", "*.md")))
    problems = []
    links = 0
    for page in pages:
        if not os.path.isfile(page):
            problems.append("%s: no such page" % page)
            continue
        found, checked = check(root, page)
        problems += found
        links += checked
    for p in problems:
        print(p)
    if problems:
        print("%d broken link(s)" % len(problems))
        return 1
    print("all %d relative links of %d page(s) resolve" % (links, len(pages)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
