/*
 * Shows a country's flag by its three-letter id, as emoji text, a drawn flag, a banner or a plain
 * dot. The id is looked up in a sorted table of two-letter codes, and each letter becomes a
 * regional indicator that the colour font draws as a flag. CountryFlag settles on one kind in its
 * constructor and paints by it from then on. FlaggedText puts a CountryFlag beside the name in the
 * 1200 era and for Syria, and otherwise leaves the flag to the text of withFlag.
 */
#include "ui/flags.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string_view>
#include <utility>

#include "core/theme/banner.h"
#include "core/theme/color_mix.h"
#include "core/theme/strategic_palette.h"
#include "model/rng.h"
#include "rules/era.h"

namespace dravik {
namespace {

constexpr const char* kEmojiFamily = "Noto Color Emoji";
constexpr unsigned int kDotGrey = 0xFF64748B;
constexpr int kEmojiOverhang = 4;

// Three-letter id to the two letters of its regional indicators, sorted by id. The atlas
// spells Kosovo, Palestine and South Sudan "XKX", "PSE" and "SSD"; "KOS", "PSX" and "SDS" too.
constexpr std::pair<std::string_view, std::string_view> kFlagCodes[] = {
    {"AFG", "AF"}, {"AGO", "AO"}, {"ALB", "AL"}, {"AND", "AD"}, {"ARE", "AE"}, {"ARG", "AR"}, {"ARM", "AM"},
    {"ATG", "AG"}, {"AUS", "AU"}, {"AUT", "AT"}, {"AZE", "AZ"}, {"BDI", "BI"}, {"BEL", "BE"}, {"BEN", "BJ"},
    {"BFA", "BF"}, {"BGD", "BD"}, {"BGR", "BG"}, {"BHR", "BH"}, {"BHS", "BS"}, {"BIH", "BA"}, {"BLR", "BY"},
    {"BLZ", "BZ"}, {"BOL", "BO"}, {"BRA", "BR"}, {"BRB", "BB"}, {"BRN", "BN"}, {"BTN", "BT"}, {"BWA", "BW"},
    {"CAF", "CF"}, {"CAN", "CA"}, {"CHE", "CH"}, {"CHL", "CL"}, {"CHN", "CN"}, {"CIV", "CI"}, {"CMR", "CM"},
    {"COD", "CD"}, {"COG", "CG"}, {"COL", "CO"}, {"COM", "KM"}, {"CPV", "CV"}, {"CRI", "CR"}, {"CUB", "CU"},
    {"CYP", "CY"}, {"CZE", "CZ"}, {"DEU", "DE"}, {"DJI", "DJ"}, {"DMA", "DM"}, {"DNK", "DK"}, {"DOM", "DO"},
    {"DZA", "DZ"}, {"ECU", "EC"}, {"EGY", "EG"}, {"ERI", "ER"}, {"ESP", "ES"}, {"EST", "EE"}, {"ETH", "ET"},
    {"FIN", "FI"}, {"FJI", "FJ"}, {"FRA", "FR"}, {"FSM", "FM"}, {"GAB", "GA"}, {"GBR", "GB"}, {"GEO", "GE"},
    {"GHA", "GH"}, {"GIN", "GN"}, {"GMB", "GM"}, {"GNB", "GW"}, {"GNQ", "GQ"}, {"GRC", "GR"}, {"GRD", "GD"},
    {"GTM", "GT"}, {"GUY", "GY"}, {"HND", "HN"}, {"HRV", "HR"}, {"HTI", "HT"}, {"HUN", "HU"}, {"IDN", "ID"},
    {"IND", "IN"}, {"IRL", "IE"}, {"IRN", "IR"}, {"IRQ", "IQ"}, {"ISL", "IS"}, {"ISR", "IL"}, {"ITA", "IT"},
    {"JAM", "JM"}, {"JOR", "JO"}, {"JPN", "JP"}, {"KAZ", "KZ"}, {"KEN", "KE"}, {"KGZ", "KG"}, {"KHM", "KH"},
    {"KIR", "KI"}, {"KNA", "KN"}, {"KOR", "KR"}, {"KOS", "XK"}, {"KWT", "KW"}, {"LAO", "LA"}, {"LBN", "LB"},
    {"LBR", "LR"}, {"LBY", "LY"}, {"LCA", "LC"}, {"LIE", "LI"}, {"LKA", "LK"}, {"LSO", "LS"}, {"LTU", "LT"},
    {"LUX", "LU"}, {"LVA", "LV"}, {"MAR", "MA"}, {"MCO", "MC"}, {"MDA", "MD"}, {"MDG", "MG"}, {"MDV", "MV"},
    {"MEX", "MX"}, {"MKD", "MK"}, {"MLI", "ML"}, {"MLT", "MT"}, {"MMR", "MM"}, {"MNE", "ME"}, {"MNG", "MN"},
    {"MOZ", "MZ"}, {"MRT", "MR"}, {"MUS", "MU"}, {"MWI", "MW"}, {"MYS", "MY"}, {"NAM", "NA"}, {"NER", "NE"},
    {"NGA", "NG"}, {"NIC", "NI"}, {"NLD", "NL"}, {"NOR", "NO"}, {"NPL", "NP"}, {"NRU", "NR"}, {"NZL", "NZ"},
    {"OMN", "OM"}, {"PAK", "PK"}, {"PAN", "PA"}, {"PER", "PE"}, {"PHL", "PH"}, {"PLW", "PW"}, {"PNG", "PG"},
    {"POL", "PL"}, {"PRK", "KP"}, {"PRT", "PT"}, {"PRY", "PY"}, {"PSE", "PS"}, {"PSX", "PS"}, {"QAT", "QA"},
    {"ROU", "RO"}, {"RUS", "RU"}, {"RWA", "RW"}, {"SAU", "SA"}, {"SDN", "SD"}, {"SDS", "SS"}, {"SEN", "SN"},
    {"SGP", "SG"}, {"SLB", "SB"}, {"SLE", "SL"}, {"SLV", "SV"}, {"SMR", "SM"}, {"SOM", "SO"}, {"SRB", "RS"},
    {"SSD", "SS"}, {"STP", "ST"}, {"SUR", "SR"}, {"SVK", "SK"}, {"SVN", "SI"}, {"SWE", "SE"}, {"SWZ", "SZ"},
    {"SYC", "SC"}, {"SYR", "SY"}, {"TCD", "TD"}, {"TGO", "TG"}, {"THA", "TH"}, {"TJK", "TJ"}, {"TKM", "TM"},
    {"TLS", "TL"}, {"TON", "TO"}, {"TTO", "TT"}, {"TUN", "TN"}, {"TUR", "TR"}, {"TWN", "TW"}, {"TZA", "TZ"},
    {"UGA", "UG"}, {"UKR", "UA"}, {"URY", "UY"}, {"USA", "US"}, {"UZB", "UZ"}, {"VCT", "VC"}, {"VEN", "VE"},
    {"VNM", "VN"}, {"VUT", "VU"}, {"WSM", "WS"}, {"XKX", "XK"}, {"YEM", "YE"}, {"ZAF", "ZA"}, {"ZMB", "ZM"},
    {"ZWE", "ZW"},
};
// 194 countries, and three of them under a second id.
static_assert(std::size(kFlagCodes) == 194 + 3);
// _flagCode searches by halves, so a row out of order could make ids unfindable; this stops the
// build instead.
static_assert(std::ranges::is_sorted(kFlagCodes, {}, &std::pair<std::string_view, std::string_view>::first));

bool _emojiFontReady() {
  // Asked until the font is there: the fonts are registered at start-up, perhaps after a first flag.
  static bool ready = false;
  // Once the family is found the answer stays true and the font list is not read again.
  if (!ready) ready = QFontDatabase::families().contains(QLatin1String(kEmojiFamily));
  return ready;
}

// Ids match in capitals only. The view returned points into the table's literals, so it outlives
// the local key.
std::string_view _flagCode(QStringView id) {
  if (id.size() != 3) return {};
  const std::string key = id.toString().toStdString();
  const auto* row = std::lower_bound(std::begin(kFlagCodes), std::end(kFlagCodes), std::string_view(key),
                                     [](const auto& r, std::string_view k) { return r.first < k; });
  // lower_bound gives the first row not below the key, which need not be equal: "AAA" lands on
  // "AFG" and is refused here.
  return row != std::end(kFlagCodes) && row->first == key ? row->second : std::string_view();
}

bool _isSyria(QStringView id) {
  return id == u"SYR";
}

// The five-pointed star of the Syrian flag: ten vertices, the first straight up.
QPainterPath _star(QPointF centre, double outer) {
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    // Vertices are 36 degrees apart, starting at -90. The y axis of a painter points down, so -90
    // degrees is straight up.
    const double angle = i * std::numbers::pi / 5 - std::numbers::pi / 2;
    // Even vertices are the tips and odd ones the notches between them, at 0.4 of the radius.
    const double radius = i % 2 == 0 ? outer : 0.4 * outer;
    const QPointF p = centre + radius * QPointF(std::cos(angle), std::sin(angle));
    if (i == 0)
      star.moveTo(p);
    else
      star.lineTo(p);
  }
  star.closeSubpath();
  return star;
}

}  // namespace

QString flagEmoji(QStringView id) {
  // The era comes before the lookup, so a known id gives no emoji in the 1200 era either.
  if (isMedieval()) return {};
  const std::string_view code = _flagCode(id);
  if (code.empty() || !_emojiFontReady()) return {};
  QString emoji;
  for (char letter : code) {
    // "EGY" has the code "EG": E is 4 past A and gives 0x1F1EA, G is 6 past and gives 0x1F1EC.
    const char32_t indicator = static_cast<char32_t>(letter - 'A') + 0x1F1E6;
    // An indicator lies above 0xFFFF and takes two QChars, so it cannot be appended as a single
    // one.
    emoji += QString::fromUcs4(&indicator, 1);
  }
  return emoji;
}

QString withFlag(QStringView id, const QString& name) {
  if (_isSyria(id)) return name;
  const QString emoji = flagEmoji(id);
  return emoji.isEmpty() ? name : emoji + u' ' + name;
}

// Draws from the painter's origin, so the caller moves the painter to the flag's corner first. An
// empty size draws nothing.
void SyriaFlag::paint(QPainter& painter, const QSizeF& size) const {
  const double w = size.width();
  const double h = size.height();
  if (w <= 0 || h <= 0) return;
  const double k = h / 3;
  QPainterPath outline;
  outline.addRoundedRect(QRectF(0, 0, w, h), 0.12 * h, 0.12 * h);
  // Paired with the restore at the end, so the clip, pen, brush and hint set here do not reach the
  // caller.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The stripes are plain rectangles; the clip rounds their outer corners.
  painter.setClipPath(outline);
  painter.fillRect(QRectF(0, 0, w, k), argb(0xFF007A3D));
  painter.fillRect(QRectF(0, k, w, k), Qt::white);
  painter.fillRect(QRectF(0, 2 * k, w, h - 2 * k), Qt::black);
  painter.setPen(Qt::NoPen);
  painter.setBrush(argb(0xFFCE1126));
  // Stars sit at a quarter, half and three quarters of the width, midway down the white stripe.
  // For a height of 30, k is 10, the centres lie at 15 and the tips reach 4.2 from them.
  for (double x : {0.25, 0.5, 0.75}) painter.drawPath(_star(QPointF(x * w, 1.5 * k), 0.42 * k));
  // The outline is stroked half outside its path, and the clip would cut that half off.
  painter.setClipping(false);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(argb(0x55000000), 0.6));
  painter.drawPath(outline);
  painter.restore();
}

CountryFlag::CountryFlag(QString id, double size, QColor fallback, std::optional<QColor> border,
                         QWidget* parent)
    : QWidget(parent), id_(std::move(id)), size_(std::max(0.0, size)), fallback_(fallback), border_(border) {
  setObjectName(QStringLiteral("country-flag"));
  // Must come before the banner is placed, which centres itself by this widget's width and height.
  setFixedSize(sizeHint());
  if (isMedieval()) {
    kind_ = Kind::banner;
    // The hue comes from the id alone, 0 to 359 degrees, so a country's cloth has the same colour
    // each time.
    const QColor cloth = hslColor(stableHash(id_.toStdString()) % 360, 0.55, 0.36);
    auto* banner = new Banner1200(cloth, 0.8 * size_, 1.15 * size_, this);
    banner->setObjectName(QStringLiteral("country-flag-banner"));
    // A panel names its flags one by one; the banner follows, so two banners of a row are told apart.
    connect(this, &QObject::objectNameChanged, banner,
            [banner](const QString& name) { banner->setObjectName(name + QStringLiteral("-banner")); });
    banner->move((width() - banner->width()) / 2, (height() - banner->height()) / 2);
  } else if (_isSyria(id_)) {
    // Syria is settled before flagEmoji is asked, since the table does hold a code for it.
    kind_ = Kind::painted;
  } else if (emoji_ = flagEmoji(id_); !emoji_.isEmpty()) {
    kind_ = Kind::emoji;
  } else {
    kind_ = Kind::dot;
  }
}

QSize CountryFlag::sizeHint() const {
  // Rounded up so that the box never falls short of the flag: size 14 gives 18.9 × 16.8, hence 19
  // × 17.
  return {static_cast<int>(std::ceil(1.35 * size_)), static_cast<int>(std::ceil(1.2 * size_))};
}

// The area the flag itself covers, centred in the widget; paintEvent draws the border around it
// too. Size 14 gives 18.2 × 12.18 for a flag and a circle 9.8 across for a dot.
QRectF CountryFlag::content_() const {
  const QSizeF content =
      kind_ == Kind::dot ? QSizeF(0.7 * size_, 0.7 * size_) : QSizeF(1.3 * size_, 0.87 * size_);
  // Taken from a QRectF because the centre of a QRect is in whole pixels, which would shift the
  // flag by up to half a pixel.
  const QPointF centre = QRectF(rect()).center();
  return {centre - QPointF(content.width() / 2, content.height() / 2), content};
}

void CountryFlag::paintEvent(QPaintEvent*) {
  if (kind_ == Kind::banner) return;  // the banner child draws itself
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = content_();
  switch (kind_) {
    case Kind::painted:
      painter.translate(box.topLeft());
      SyriaFlag().paint(painter, box.size());
      // The box is in widget coordinates, so the move must be undone before the border is drawn.
      painter.resetTransform();
      break;
    case Kind::emoji: {
      QFont font(QString::fromLatin1(kEmojiFamily));
      // Qt wants a pixel size above zero, and a flag of size 0 would round to 0.
      font.setPixelSize(std::max(1, static_cast<int>(std::lround(size_))));
      painter.setFont(font);
      // Centred in the whole widget rather than in the box, which gives the glyph more height.
      painter.drawText(QRectF(rect()), Qt::AlignCenter, emoji_);
      break;
    }
    case Kind::dot:
      painter.setPen(Qt::NoPen);
      painter.setBrush(fallback_);
      painter.drawEllipse(box);
      break;
    case Kind::banner:
      break;
  }
  if (border_) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(*border_, 1));
    // The border follows the shape: a circle for a dot, and for the rest the same 0.12 corner that
    // SyriaFlag uses.
    if (kind_ == Kind::dot)
      painter.drawEllipse(box);
    else
      painter.drawRoundedRect(box, 0.12 * box.height(), 0.12 * box.height());
  }
}

FlaggedText::FlaggedText(const QString& id, const QString& name, double size, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("flagged"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The same two cases in which CountryFlag does not look for an emoji.
  const bool painted = isMedieval() || _isSyria(id);
  if (painted) {
    flag_ = new CountryFlag(id, size, argb(kDotGrey), std::nullopt, this);
    row->addWidget(flag_, 0, Qt::AlignVCenter);
  }
  // Spacing in the row is zero, so the leading space is what parts a drawn flag from the name.
  // Without one, a text that differs from the name is the sign that withFlag found an emoji; both
  // tests below rely on it.
  QString text = painted ? u' ' + name : withFlag(id, name);
  // Regional indicators are left-to-right characters: a line that starts with them would be laid
  // out left to right, the flag on the left of an Arabic name. The mark keeps the line right to left.
  if (!painted && text != name) text.prepend(QChar(0x200F));
  label_ = new QLabel(text, this);
  label_->setObjectName(QStringLiteral("flagged-text"));
  label_->setTextFormat(Qt::PlainText);
  // An emoji flag paints a little past its advance: room at both ends keeps it whole at the line's start.
  if (!painted && text != name) label_->setContentsMargins(kEmojiOverhang, 0, kEmojiOverhang, 0);
  // The label takes all the width the flag leaves.
  row->addWidget(label_, 1, Qt::AlignVCenter);
}

}  // namespace dravik
