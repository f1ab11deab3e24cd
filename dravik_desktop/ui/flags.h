#pragma once
// Country flags: the emoji of the colour font by a country's three-letter id,
// painted where no emoji serves (Syria, ids without a flag, the 1200 banners).

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPainter;

namespace dravik {

/// The two regional indicator symbols of the country's flag; empty in the 1200 era, for an id
/// without a flag, and when the colour font did not load.
QString flagEmoji(QStringView id);

/// The emoji, a space and the name; the name alone where no emoji serves and for "SYR",
/// whose emoji shows another flag. For places that hold only plain text.
QString withFlag(QStringView id, const QString& name);

/// The painted flag of Syria: green, white and black stripes with three red stars.
class SyriaFlag {
 public:
  void paint(QPainter& painter, const QSizeF& size) const;
  /// The drawing never changes.
  bool shouldRepaint(const SyriaFlag&) const { return false; }
};

/// A country's flag in a box 1.35 × 1.2 times its size.
class CountryFlag : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { banner, painted, emoji, dot };

  /// `fallback` colours the dot of an id without a flag; `border`, when given, outlines the flag.
  CountryFlag(QString id, double size, QColor fallback, std::optional<QColor> border = std::nullopt,
              QWidget* parent = nullptr);

  /// What is drawn, fixed when the flag is made (by the era then).
  Kind kind() const { return kind_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF content_() const;

  QString id_;
  double size_;
  QColor fallback_;
  std::optional<QColor> border_;
  Kind kind_;
  QString emoji_;
};

/// A name with the country's flag before it: the `withFlag` text in the modern era, a
/// painted flag or banner beside the name for "SYR" and in the 1200 era.
class FlaggedText : public QWidget {
  Q_OBJECT

 public:
  FlaggedText(const QString& id, const QString& name, double size = 14, QWidget* parent = nullptr);

  QLabel* label() const { return label_; }
  /// The flag drawn beside the text; nullptr when the flag is an emoji in the text.
  CountryFlag* flag() const { return flag_; }

 private:
  QLabel* label_;
  CountryFlag* flag_ = nullptr;
};

inline FlaggedText* flagged(const QString& id, const QString& name, double size = 14,
                            QWidget* parent = nullptr) {
  return new FlaggedText(id, name, size, parent);
}

}  // namespace dravik
