"""Arabic names as an Arabic atlas prints them: bare letters of the Arabic alphabet, no
vowel marks, tatweel or invisible characters, no "X، Y" qualifier. clean() mends what the
sources give; fault() says what a hand-written name gets wrong (assetcheck checks the same)."""
import re

# Harakat, shadda, sukun, superscript alef, Quranic signs and tatweel.
MARKS = re.compile('[\u0610-\u061a\u0640\u064b-\u065f\u0670\u06d6-\u06dc\u06df-\u06e4\u06e7\u06e8\u06ea-\u06ed]')
# Format and control characters: direction marks and isolates, zero-width spaces and joiners,
# the soft hyphen, the byte-order mark.
INVISIBLE = re.compile('[\x00-\x1f\x7f-\x9f\u00ad\u0600-\u0605\u061c\u06dd\u200b-\u200f\u202a-\u202e'
                       '\u2060-\u2064\u2066-\u206f\ufeff]')
# Letters of the Arabic script that the Arabic alphabet lacks (Persian, Urdu, Kurdish …),
# Persian digits and the presentation forms.
FOREIGN = re.compile('[\u0620\u063b-\u063f\u066e\u066f\u0671-\u06d3\u06d5\u06ee-\u06ff\u0750-\u077f'
                     '\u08a0-\u08c9\ufb50-\ufdff\ufe70-\ufefc]')
QUALIFIER = re.compile('[،,]')
LATIN = re.compile('[A-Za-z]')

# Persian and Urdu letters whose Arabic twin sounds the same; the others (پ چ ژ گ ڤ …)
# need a hand-written name.
TWINS = str.maketrans({'\u06cc': '\u064a', '\u06d2': '\u064a', '\u06a9': '\u0643', '\u06c1': '\u0647',
                       '\u06be': '\u0647', '\u06d5': '\u0647', '\u06c0': '\u0629', '\u06c3': '\u0629'})


def clean(text):
    """A source's Arabic name with marks and invisible characters dropped, Persian twins
    replaced and a qualifier after a comma ("سالفادور، باهيا") cut off."""
    if not text:
        return text
    text = INVISIBLE.sub('', MARKS.sub('', text)).translate(TWINS)
    text = QUALIFIER.split(text)[0]
    return ' '.join(text.split())


def fault(text):
    """What keeps a hand-written name from print, or None."""
    for pattern, what in ((LATIN, 'Latin letters'), (MARKS, 'a vowel mark or tatweel'),
                          (INVISIBLE, 'an invisible character'), (FOREIGN, 'a letter outside the Arabic alphabet'),
                          (QUALIFIER, 'a qualifier after a comma')):
        if pattern.search(text):
            return 'holds ' + what
    if text != ' '.join(text.split()):
        return 'has stray spaces'
    return None
