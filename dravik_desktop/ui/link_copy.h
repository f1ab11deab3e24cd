#pragma once
// Links found in a message text, and a row of buttons that copy them.

#include <QString>
#include <QStringList>
#include <QWidget>

namespace dravik {

/// The short-link host of the messaging channel the game links to; none yet, so only web-scheme
/// and "www." links are found.
inline constexpr const char* kShortLinkDomain = "";

/// Every link of `text` in order (a link found twice is listed twice): it runs to the first white
/// space or Arabic comma, without a closing run of . , ! ? ؟ ) ] ».
QStringList linksIn(const QString& text);

/// One copy button per link of the text ("نسخ الرابط" for a single link, "نسخ " + the link for
/// several); no size when the text holds none. A press copies the link and says so for 2 s.
class LinkCopyButtons : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kNoticeMs = 2000;

  explicit LinkCopyButtons(const QString& text, QWidget* parent = nullptr);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int flow_(int width, bool apply) const;

  QList<QWidget*> buttons_;
};

}  // namespace dravik
