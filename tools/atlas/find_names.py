#!/usr/bin/env python3
"""Lists the names of the committed world.json (and of 1200) that fall in a class of known
slips, one line per candidate: class, record, English name, Arabic name and, where the slip is
mechanical, the form it points to. It only finds: each candidate is checked against the usual
Arabic form (Arabic Wikipedia's title, the country's own usage) before a row of
data/province_names.csv or data/city_names.csv mends it. Run it after rename.py or build.sh;
what it still lists was judged and left (SOURCES.md says which).

--mend CLASS … writes the form of every candidate of those classes into the two tables (a row
per record, kept or added, with the source its name had), so a class whose fix is mechanical is
mended over every name it covers at once; rename.py then applies the tables."""
import argparse
import collections
import csv
import os
import re
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from lib import pinyin  # noqa: E402
from lib.run import read_json  # noqa: E402

# The countries whose own language writes its places in Arabic.
ARAB = {'ARE', 'BHR', 'COM', 'DJI', 'DZA', 'EGY', 'ESH', 'IRQ', 'JOR', 'KWT', 'LBN', 'LBY', 'MAR', 'MRT', 'OMN',
        'PSE', 'QAT', 'SAU', 'SDN', 'SOM', 'SYR', 'TUN', 'YEM'}
# GeoNames romanises the article as al-, el-, ad-, ash- … before the noun.
ARTICLE = re.compile(r"^(?:al|el|ad|adh|an|ar|as|ash|at|ath|az)[ ‘’'-]", re.I)
# GeoNames' dotted letters for the emphatic consonants, and the Arabic letters they stand for.
EMPHATIC = {'ţ': 'ط', 'ḩ': 'ح', 'ş': 'ص', 'ḑ': 'ض', 'ẓ': 'ظ'}
DETACHED = re.compile('^(?:آل|ال|أل) ')
SOUTH_ASIA = {'IND', 'PAK', 'BGD', 'NPL', 'LKA'}
# Arabic and Persian words that open South Asian place names, which keep their Arabic spelling
# (مظفر آباد) rather than a reading of the English (موزافار).
ARABIC_WORDS = {'muzaffar': 'مظفر', 'najaf': 'نجف', 'ali': 'علي', 'shahjan': 'شاهجهان', 'shahjahan': 'شاهجهان',
                'nizam': 'نظام', 'firoz': 'فيروز', 'farid': 'فريد', 'ghazi': 'غازي', 'murad': 'مراد',
                'morad': 'مراد', 'farrukh': 'فرخ', 'ahmad': 'أحمد', 'ahmed': 'أحمد', 'hyder': 'حيدر'}


# Classes whose hint is the mended name itself, which --mend may write into the tables.
MENDABLE = {'mongolian-kh', 'sh-split', 'pinyin-apostrophe', 'county-seat'}
# Chinese names with an apostrophe whose run-together form is the one Arabic writes (شيان as
# GeoNames and Arabic Wikipedia write Xi'an).
APOSTROPHE_KEPT = {'شيان'}
# The Chinese word for a county's seat town, which GeoNames keeps after the town's name
# ("Puyang Chengguanzhen") and an atlas leaves out.
COUNTY_SEAT = re.compile(r' (chengguanzhen|chengguan|chengjiao)$')


def folded(text):
    return ''.join(c for c in unicodedata.normalize('NFD', text) if not unicodedata.combining(c)).lower()


def records(atlas):
    for p in atlas['provinces']:
        yield 'province ' + p['id'], p['country'], p['nameEn'], p['nameAr']
    for i, c in enumerate(atlas['cities']):
        yield 'city %d' % i, atlas['provinces'][c['province']]['country'], c['nameEn'], c['nameAr']


def shortened_cities(atlas):
    """An Arab city named by the first words of its own province's name (المدينة in المدينة المنورة):
    the country writes the city with the rest too, or the province is a wider region."""
    for i, c in enumerate(atlas['cities']):
        p = atlas['provinces'][c['province']]
        if p['country'] in ARAB and p['nameAr'].startswith(c['nameAr'] + ' '):
            print('\t'.join(('shortened', 'city %d' % i, p['country'], c['nameEn'], c['nameAr'], p['nameAr'])))
            yield i


def alef_classes(rec):
    """A foreign word opening with a bare alef, which the atlas writes with its hamza (إستيرو)."""
    what, cc, en, ar = rec
    for word in ar.split():
        if word.startswith('ا') and not word.startswith('ال'):
            yield 'bare-alef', ar.replace(word, 'إ' + word[1:])


def arab_classes(rec, known, source):
    """The slips of a place of an Arab country: a missing article, ه for ة, a name spelt back
    from its Latin form."""
    what, cc, en, ar = rec
    if source.startswith('translit'):
        yield 'arab-translit', ''

    bare = ar[len('مدينة '):] if ar.startswith('مدينة ') else ar
    if not any(w.startswith('ال') for w in ar.split()) and (ARTICLE.match(folded(en)) or 'ال' + bare in known):
        yield 'article', 'ال' + bare
    if bare.endswith('ه') and not bare.endswith('الله') and re.search(r'(ah|a|eh|at)$', folded(en)):
        yield 'taa-marbuta', bare[:-1] + 'ة'
    if DETACHED.match(ar):
        yield 'article-apart', 'ال' + ar.split(' ', 1)[1]
    for latin, letter in EMPHATIC.items():
        if latin in en.lower() and letter not in ar:
            yield 'from-latin', 'the English %s is %s' % (latin, letter)


def usual_pinyin(en, ar):
    """The usual Arabic form of a Chinese name that the atlas's letter-by-letter rules wrote with
    extra vowels (جيانغمين for جيانغمن), or None."""
    words = en.split('–')[-1].replace(' City', '').split()
    old = [pinyin.arabic(w, False) for w in words]
    if None in old or ' '.join(old) != ar:
        return None
    usual = ' '.join(pinyin.arabic(w, True) for w in words)
    return usual if usual != ar else None


def split_apostrophe(en, ar):
    """A Chinese name whose apostrophe parts two syllables (Bei'an, Huai'an) written as one word
    (بيان reads as an Arabic word): the two parts as two words, the second opening with its
    vowel (بي آن), or None."""
    word = en.split('–')[-1].strip()
    parts = re.split("[’']", word)
    if len(parts) != 2 or ' ' in word or ' ' in ar or ar in APOSTROPHE_KEPT:
        return None
    head, tail = pinyin.arabic(parts[0], True), pinyin.arabic(parts[1], True)
    if head is None or tail is None or not ar.startswith(head):
        return None
    opening = {'أ': 'آ', 'إ': 'إ', 'أو': 'أو'}
    for letters, vowel in opening.items():
        if tail.startswith(letters):
            return head + ' ' + vowel + tail[len(letters):]
    return None


def transliteration_classes(rec):
    """Slips of a letter-by-letter reading that no source's form keeps, over every name."""
    what, cc, en, ar = rec
    e = folded(en)
    # Mongolian has no h: the romanised "h" is its х, خ in Arabic (خوفد، أورخون), and a final
    # "-iy" is one ي (خينتي).
    if cc == 'MNG':
        mended = ar.replace('ه', 'خ')
        if e.endswith('iy') and mended.endswith('يي'):
            mended = mended[:-1]
        if mended != ar:
            yield 'mongolian-kh', mended
    # "sh" is one letter, ش, not س and ه read apart (أونيتسها for Onitsha).
    if 'sh' in e and 'سه' in ar:
        yield 'sh-split', ar.replace('سه', 'ش')
    if cc in ('CHN', 'TWN'):
        apart = split_apostrophe(en, ar)
        if apart:
            yield 'pinyin-apostrophe', apart
        words = ar.split()
        if COUNTY_SEAT.search(e) and len(words) > 1:
            yield 'county-seat', ' '.join(words[:-1])


def latin_classes(rec, source):
    """Names spelt from the Latin where Arabic has a form of its own."""
    what, cc, en, ar = rec
    if cc == 'IRN' and ' ' not in ar and ar.endswith('ي') and not ar.startswith('ال'):
        yield 'adjective-alone', ''
    # A Korean province's "-namdo"/"-bukto" (south/north province) is an adjective in Arabic.
    if cc in ('KOR', 'PRK') and re.search(r'(nam|buk)[ -]?(do|to)$', folded(en)):
        yield 'korean-do', ''
    if source not in ('translit', 'translit-replaces-city', 'geonames'):
        return
    e = folded(en)
    if cc in ('CHN', 'TWN') and re.search('يي[اوي]', ar):
        yield 'pinyin-vowels', ar.replace('يي', 'ي')
    if cc == 'CHN':
        usual = usual_pinyin(en, ar)
        if usual:
            yield 'pinyin-finals', usual
    if cc in ('CHN', 'TWN') and e.endswith('de') and ar.endswith('دي'):
        yield 'pinyin-de', ar[:-1] + 'ه'
    if cc in ('IND', 'PAK', 'BGD', 'NPL') and re.search('(ai|ei|ee|ay)', e.split('–')[-1]) and 'اي' in ar:
        yield 'english-vowels', ''
    if cc in SOUTH_ASIA and re.search('o[lrd]e$', e) and ar.endswith('ي'):
        yield 'silent-e', ar[:-1]
    if cc in SOUTH_ASIA:
        for latin, arabic in ARABIC_WORDS.items():
            if e.split('–')[-1].strip().startswith(latin) and arabic not in ar:
                yield 'arabic-word', arabic
    # Russian "Ye-" and "-iya" are one ي in Arabic (يريفان، روسيا), not the letters of the English.
    if cc in ('RUS', 'UKR', 'BLR') and e.split('–')[-1].strip().startswith('ye') and ar.startswith('يي'):
        yield 'russian-ye', ar[1:]
    if cc in ('RUS', 'UKR', 'BLR') and e.endswith('iya') and ar.endswith('ييا'):
        yield 'russian-ye', ar[:-3] + 'يا'
    # Yoruba and its neighbours say a final e that English spelling leaves silent (Akure, Okene).
    if cc in ('NGA', 'BEN', 'TGO') and re.search('[^aeiou]e$', e.replace(' state', '')) and ar[-1] not in 'يهة':
        yield 'spoken-e', ar + 'ي'
    if re.search('(qala|kala)$', e) and ('كالا' in ar or 'قالا' in ar):
        yield 'turkic-qala', 'قلعة'


def main():
    repo = os.path.dirname(os.path.dirname(HERE))
    ap = argparse.ArgumentParser()
    ap.add_argument('--geo', default=os.path.join(repo, 'assets', 'geo'))
    ap.add_argument('--data', default=os.path.join(HERE, 'data'))
    ap.add_argument('--mend', nargs='+', choices=sorted(MENDABLE), default=[],
                    help='write the mended names of these classes into the name tables')
    args = ap.parse_args()
    atlas = read_json(os.path.join(args.geo, 'world.json'))
    with open(os.path.join(args.data, 'names_review.csv'), newline='', encoding='utf-8') as f:
        review = list(csv.DictReader(f))
    source = {('province ' if r['kind'] == 'province' else 'city ') + r['id']: r['ar_source'] for r in review}
    city_source = [r['ar_source'] for r in review if r['kind'] == 'city']
    city_gid = [r['id'] for r in review if r['kind'] == 'city']
    mends = {}
    recs = list(records(atlas))
    known = {ar for _, _, _, ar in recs}
    with open(os.path.join(args.data, 'medieval_cities.csv'), newline='', encoding='utf-8') as f:
        known |= {r['nameAr'] for r in csv.DictReader(f)}
    found = 0
    for rec in recs:
        what, cc, en, ar = rec
        src = source.get(what) if what.startswith('province') else city_source[int(what.split()[1])]
        hits = list(arab_classes(rec, known, src)) if cc in ARAB else list(latin_classes(rec, src))
        hits += list(alef_classes(rec)) + list(transliteration_classes(rec))
        for cls, hint in hits:
            print('\t'.join((cls, what, cc, en, ar, hint)))
            found += 1
            if cls in args.mend:
                kind, key = what.split(' ', 1)
                mends[(kind, key if kind == 'province' else city_gid[int(key)])] = (hint, src, en)
    found += len(list(shortened_cities(atlas)))
    print('%d candidates' % found, file=sys.stderr)
    if args.mend:
        mend_tables(args.data, mends)


def mend_tables(data_dir, mends):
    """Writes each mended name into its table's row, adding a row where the name came from a source."""
    counts = collections.Counter()
    for kind, table, key_col in (('province', 'province_names.csv', 'id'), ('city', 'city_names.csv', 'geonames_id')):
        path = os.path.join(data_dir, table)
        with open(path, newline='', encoding='utf-8') as f:
            ending = '\r\n' if f.readline().endswith('\r\n') else '\n'
            f.seek(0)
            reader = csv.DictReader(f)
            columns, rows = reader.fieldnames, list(reader)
        at = {r[key_col]: r for r in rows}
        for (k, key), (name, src, en) in sorted(mends.items()):
            if k != kind:
                continue
            row = at.get(key)
            if row is None:
                row = dict.fromkeys(columns, '')
                row[key_col] = key
                if kind == 'city':
                    row['name_en'] = en
                row['source'] = src
                rows.append(row)
                at[key] = row
            row['name_ar'] = name
            counts[kind] += 1
        with open(path, 'w', newline='', encoding='utf-8') as f:
            w = csv.DictWriter(f, fieldnames=columns, lineterminator=ending)
            w.writeheader()
            w.writerows(rows)
    print('mended %d province and %d city names' % (counts['province'], counts['city']), file=sys.stderr)


if __name__ == '__main__':
    main()
