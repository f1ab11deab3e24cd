#!/usr/bin/env bash
# Copies the fonts the client uses, with their licences, from the Debian font
# packages into assets/fonts/, so the client never depends on the system's fonts.
#   NotoSansArabic  the body text (fonts-noto-core)
#   Amiri           stands for "ArefRuqaa", the 1200 script, which Debian does not ship (fonts-hosny-amiri)
#   MaterialIcons   the icon glyphs (fonts-material-design-icons-iconfont); their
#                   name table is written by icon_codepoints.py beside this script
#   NotoColorEmoji  the flags (fonts-noto-color-emoji)
# Only Regular and Bold are copied; weights 800 and 900 fall to Bold.
set -euo pipefail
cd "$(dirname "$0")/../.."

out=assets/fonts
mkdir -p "$out"

copy() { install -m 0644 "$1" "$out/$2"; }

noto=/usr/share/fonts/truetype/noto
amiri=/usr/share/fonts/opentype/fonts-hosny-amiri
icons=/usr/share/fonts/truetype/material-design-icons-iconfont

copy "$noto/NotoSansArabic-Regular.ttf" NotoSansArabic-Regular.ttf
copy "$noto/NotoSansArabic-Bold.ttf" NotoSansArabic-Bold.ttf
copy /usr/share/doc/fonts-noto-core/copyright NotoSansArabic-LICENSE.txt

copy "$amiri/Amiri-Regular.ttf" Amiri-Regular.ttf
copy "$amiri/Amiri-Bold.ttf" Amiri-Bold.ttf
copy /usr/share/doc/fonts-hosny-amiri/copyright Amiri-LICENSE.txt

copy "$icons/MaterialIcons-Regular.ttf" MaterialIcons-Regular.ttf
copy /usr/share/doc/fonts-material-design-icons-iconfont/copyright MaterialIcons-LICENSE.txt

copy "$noto/NotoColorEmoji.ttf" NotoColorEmoji.ttf
copy /usr/share/doc/fonts-noto-color-emoji/copyright NotoColorEmoji-LICENSE.txt

echo "copy_fonts: fonts copied to $out"
