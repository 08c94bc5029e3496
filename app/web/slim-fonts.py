#!/usr/bin/python3
# The page's fonts: python3 slim-fonts.py FONTS OUT TEXT...
#
# The game has no free text entry, so it only ever draws the characters of its own texts
# (the language files, scenes and the code's literals, under the TEXT folders) and what
# the culture's dates and numbers bring. Each font of FONTS is cut down to those under the
# same name (and, for a collection, the same face order) in OUT: the CJK collections go
# from 39 MB to well under one.
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

TEXT_FILES = (".xml", ".txt", ".json", ".html", ".cpp", ".h")

# What dates, numbers and the culture's formats may add to the texts: printable ASCII,
# the Latin, Greek and Cyrillic letters of month and day names, punctuation and spaces
# (U+202F in times), Arabic as a whole (its font is small) and the CJK date words.
RANGES = [(0x20, 0x7E), (0xA0, 0x24F), (0x370, 0x3FF), (0x400, 0x52F), (0x600, 0x6FF),
          (0x2000, 0x206F), (0x20A0, 0x20BF), (0x3000, 0x303F), (0xFF01, 0xFF5E)]
DATE_WORDS = "年月日时時分秒星期周週午前後后上下一二三四五六七八九十년월일시분초요일오전후"


def characters(roots):
    found = set(DATE_WORDS)
    for low, high in RANGES:
        found.update(chr(c) for c in range(low, high + 1))
    for root in roots:
        files = [root] if os.path.isfile(root) else (
            os.path.join(folder, name) for folder, _, names in os.walk(root) for name in names)
        for path in files:
            if path.endswith(TEXT_FILES):
                with open(path, encoding="utf-8", errors="ignore") as f:
                    found.update(c for c in f.read() if ord(c) >= 0x20)
    return "".join(sorted(found))


def cut(font, text):
    options = subset.Options()
    options.layout_features = ["*"]  # shaping (Arabic joining, CJK forms) needs them all
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    return font


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: slim-fonts.py FONTS OUT TEXT...")
    source, out, roots = sys.argv[1], sys.argv[2], sys.argv[3:]
    text = characters(roots)
    os.makedirs(out, exist_ok=True)
    for name in sorted(os.listdir(source)):
        path, target = os.path.join(source, name), os.path.join(out, name)
        if name.endswith(".ttc"):
            collection = TTCollection(path)
            faces = [cut(TTFont(path, fontNumber=i), text) for i in range(len(collection.fonts))]
            result = TTCollection()
            result.fonts = faces
            result.save(target + ".tmp")
        elif name.endswith((".ttf", ".otf")):
            cut(TTFont(path), text).save(target + ".tmp")
        else:
            continue
        os.replace(target + ".tmp", target)
        print(f"{name}: {os.path.getsize(path)} -> {os.path.getsize(target)} bytes")


main()
