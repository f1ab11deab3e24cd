#pragma once
// Sharing a standing: an image card with a text. The desktop has no share
// sheet, so "شارك" copies the text with the game's address to the clipboard
// and offers to save the card's PNG where the player chooses; nothing is
// written to the temporary folder.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace dravik {

class PrimaryButton;

/// The game's web address, shown on the card and ending every shared text; empty: left out.
inline constexpr const char* kGameAddress = "";

using ShareFigures = std::vector<std::pair<QString, QString>>;  // label, value

/// The standing as text: subtitle " — " title " في لعبة زنتار", then "label: value" per figure.
QString shareCardText(const QString& title, const QString& subtitle, const ShareFigures& figures);
/// `text` with the address on a line of its own; `text` alone while the address is empty.
QString withAddress(const QString& text, const QString& address = QString::fromUtf8(kGameAddress));
/// The address as the card shows it: without its scheme.
QString addressWithoutScheme(const QString& address);

/// What stands on the card, top to bottom, with the space above each.
struct ShareCardItem {
  enum class Kind { brand, flag, title, subtitle, figure, address };
  Kind kind;
  int spaceAbove = 0;
  bool operator==(const ShareCardItem&) const = default;
};
std::vector<ShareCardItem> shareCardItems(int figures, bool hasAddress);

struct ShareCardOptions {
  QString country;  // three-letter id
  QString title;
  QString subtitle;
  ShareFigures figures;
  QString address = QString::fromUtf8(kGameAddress);
};

/// The card itself, 320 pixels wide.
class ShareCard : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 320;
  explicit ShareCard(const ShareCardOptions& options, QWidget* parent = nullptr);

  /// The card at `ratio` device pixels per pixel.
  QImage render(double ratio) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

/// Copies a text with the address to the clipboard (the desktop's stand-in for a text share).
void shareText(const QString& text, const QString& address = QString::fromUtf8(kGameAddress));

/// Saves the PNG where the player chooses and calls `done` once it is over, saved or not.
using PngSaver = std::function<void(QWidget* context, const QByteArray& png, std::function<void()> done)>;
/// The standard saver: a save dialog, then the file written where chosen.
PngSaver standardPngSaver();

/// The dialog: the card, "إغلاق" and "شارك".
class ShareDialog : public QWidget {
  Q_OBJECT

 public:
  ShareDialog(ShareCardOptions options, PngSaver saver, std::function<void()> close,
              QWidget* parent = nullptr);

  bool busy() const { return busy_; }
  ShareCard* card() const { return card_; }
  void shareCard();

 private:
  void setBusy_(bool busy);

  ShareCardOptions options_;
  PngSaver saver_;
  ShareCard* card_;
  PrimaryButton* share_;
  bool busy_ = false;
};

/// Opens the dialog over `context`; `closed` runs when it closes. False when there is no overlay.
bool shareAchievement(QWidget* context, ShareCardOptions options, std::function<void()> closed = {},
                      PngSaver saver = standardPngSaver());

}  // namespace dravik
