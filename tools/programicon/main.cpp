// programicon <icon font> <out.png>: draws the program's window icon, the icon font's globe in the dark
// theme's colours, as a 256 × 256 PNG.
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

constexpr char32_t kGlobe = 0xe80b;
constexpr int kSide = 256;
// Both colours are 0xAARRGGBB with alpha FF, so they paint fully opaque.
constexpr QRgb kBackground = 0xFF0F1B2D;
constexpr QRgb kGlyph = 0xFFCBD5E1;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: programicon <icon font> <out.png>\n");
    return 2;
  }
  // Must precede the QGuiApplication, which picks its platform plugin on construction; offscreen
  // lets the tool run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // A font that fails to load gives id -1, which has no families, so the one check below covers
  // it.
  const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) {
    std::fprintf(stderr, "programicon: cannot read the font %s\n", argv[1]);
    return 1;
  }
  QImage image(kSide, kSide, QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels; this also leaves the corners outside the rounded
  // square transparent.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(kBackground));
  painter.drawRoundedRect(QRectF(0, 0, kSide, kSide), 48, 48);
  QFont font(families.first());
  font.setPixelSize(200);
  font.setHintingPreference(QFont::PreferNoHinting);
  painter.setFont(font);
  // Text is drawn with the pen, which was off to keep an outline from the square.
  painter.setPen(QColor::fromRgba(kGlyph));
  // The length 1 is needed because kGlobe is a single character with no terminator.
  painter.drawText(QRect(0, 0, kSide, kSide), Qt::AlignCenter, QString::fromUcs4(&kGlobe, 1));
  painter.end();
  if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "programicon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
