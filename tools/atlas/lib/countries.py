"""Which country each Natural Earth admin-1 unit belongs to in the game.

A country is a sovereign state, named by its ISO alpha-3 code; dependencies are
folded into their sovereign, except the few territories the game treats as
countries of their own (KEEP_OWN). The table is data: edit it and re-run."""

# Natural Earth sovereign codes that are not ISO codes.
SOV_TO_ISO = {
    'GB1': 'GBR', 'FR1': 'FRA', 'NL1': 'NLD', 'US1': 'USA', 'AU1': 'AUS',
    'NZ1': 'NZL', 'DN1': 'DNK', 'CH1': 'CHN', 'FI1': 'FIN',
}

# Natural Earth unit codes that name disputed or breakaway areas, given to the
# country that holds them in international law or the game's choice.
UNIT_FIXES = {
    'KOS': 'XKX', 'SDS': 'SSD', 'PSX': 'PSE', 'SOL': 'SOM', 'CYN': 'CYP',
    'ESB': 'CYP', 'WSB': 'CYP', 'KAB': 'KAZ', 'USG': 'CUB', 'KAS': 'IND',
    'SAH': 'ESH',
}

# Territories that stay countries of their own although NE lists a sovereign.
KEEP_OWN = {'TWN', 'GRL', 'PRI', 'HKG', 'MAC', 'PSX'}

# Uninhabited or Antarctic units that the map leaves out.
DROPPED_UNITS = {'ATA', 'ATF', 'HMD', 'SGS', 'IOT', 'CLP', 'PGA', 'UMI', 'ATC'}

# ISO alpha-2 of every game country whose ISO2 differs from what NE's units give,
# or that has none there.
ISO3_TO_ISO2_EXTRA = {'XKX': 'XK', 'ESH': 'EH', 'PSE': 'PS', 'SSD': 'SS', 'SOM': 'SO',
                      'CYP': 'CY', 'KAZ': 'KZ', 'CUB': 'CU', 'IND': 'IN'}

# GeoNames places whose country (ISO alpha-2) and feature code the game sets itself:
# Jerusalem is the capital named for Palestine.
PLACE_FIXES = {281184: ('PS', 'PPLC')}

# Countries whose provinces are their first-level divisions as Natural Earth draws them,
# neither cut nor merged: the Arab League (Palestine stays one province by design).
WHOLE_DIVISIONS = {'ARE', 'BHR', 'COM', 'DJI', 'DZA', 'EGY', 'IRQ', 'JOR', 'KWT', 'LBN', 'LBY', 'MAR',
                   'MRT', 'OMN', 'QAT', 'SAU', 'SDN', 'SOM', 'SYR', 'TUN', 'YEM'}
# Natural Earth units inside those countries that are no division: they join a neighbour.
NOT_DIVISIONS = {'UNDOF', 'Neutral Zone'}

# Provinces made of exactly these Natural Earth units, whatever their weight, by country and
# English name: islands the world of 1200 holds apart from their mainland (Norway's isles,
# Man, the Balearics), and Wales as its preserved counties, so that its principalities of
# 1200 can be told apart. No other unit joins them; a listed unit the source lacks stops the build.
FIXED_PROVINCES = {
    ('ESP', 'Balearic Islands'): ['Baleares'],
    ('GBR', 'Orkney'): ['Orkney'],
    ('GBR', 'Shetland'): ['Shetland Islands'],
    ('GBR', 'Na h-Eileanan Siar'): ['Eilean Siar'],
    ('GBR', 'Isle of Man'): ['Isle of Man'],
    ('GBR', 'Gwynedd'): ['Anglesey', 'Gwynedd', 'Conwy'],
    ('GBR', 'Clwyd'): ['Denbighshire', 'Flintshire', 'Wrexham'],
    ('GBR', 'Powys'): ['Powys'],
    ('GBR', 'Dyfed'): ['Carmarthenshire', 'Ceredigion', 'Pembrokeshire'],
    ('GBR', 'Glamorgan'): ['Bridgend', 'Caerphilly', 'Cardiff', 'Merthyr Tydfil', 'Neath Port Talbot',
                           'Rhondda, Cynon, Taff', 'Swansea', 'Vale of Glamorgan'],
    ('GBR', 'Gwent'): ['Blaenau Gwent', 'Monmouthshire', 'Newport', 'Torfaen'],
}

# Countries (ISO alpha-2) whose GeoNames places and admin-1 name list number the regions
# differently: a region's name there would be a distant region's, so provinces are named
# after their Natural Earth units.
ADMIN1_CODES_DIFFER = {'VN'}

# Countries holding nuclear weapons at the start.
NUCLEAR = {'USA', 'RUS', 'CHN', 'FRA', 'GBR', 'IND', 'PAK', 'PRK', 'ISR'}

COUNCIL_PERMANENT = ['USA', 'RUS', 'CHN', 'GBR', 'FRA']


def country_of_unit(props):
    """Game country id of an admin-1 unit, or None when the unit is left out."""
    adm0 = props['adm0_a3']
    if adm0 in DROPPED_UNITS:
        return None
    if adm0 in KEEP_OWN:
        return UNIT_FIXES.get(adm0, adm0)
    if adm0 in UNIT_FIXES:
        return UNIT_FIXES[adm0]
    sov = props['sov_a3']
    sov = SOV_TO_ISO.get(sov, sov)
    return UNIT_FIXES.get(sov, sov)


def iso2_table(inputs, unit_features):
    """Game country id -> ISO alpha-2, from i18n-iso-countries, then the units themselves."""
    import json
    import collections
    codes = json.load(open(inputs.npm_path('i18n-iso-countries', 'codes.json'), encoding='utf-8'))
    a3 = {row[1]: row[0] for row in codes}
    out = {}
    seen = collections.defaultdict(collections.Counter)
    for f in unit_features:
        p = f['properties']
        seen[p['cc']][p['iso2']] += 1
    for cc, counter in seen.items():
        out[cc] = ISO3_TO_ISO2_EXTRA.get(cc) or a3.get(cc) or counter.most_common(1)[0][0]
    return out
