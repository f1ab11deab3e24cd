#pragma once
// Counts the restyles each widget receives under a style sheet on the whole program, as the program runs:
// every move of a built tree into another parent restyles all of it, which is what these counts catch.

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QWidget>

namespace dravik::test {

class RestyleCount : public QObject {
 public:
  RestyleCount() : kept_(qApp->styleSheet()) {
    qApp->setStyleSheet(QStringLiteral("QWidget { font-family: \"Noto Sans Arabic\"; }"));
    qApp->installEventFilter(this);
  }
  ~RestyleCount() override {
    qApp->removeEventFilter(this);
    qApp->setStyleSheet(kept_);
  }
  RestyleCount(const RestyleCount&) = delete;
  RestyleCount& operator=(const RestyleCount&) = delete;

  void clear() { counts_.clear(); }
  int of(const QObject* widget) const { return counts_.value(widget); }
  /// The most restyles any widget of `root`'s tree (root included) received.
  int mostIn(const QWidget* root) const {
    int most = of(root);
    for (const QWidget* w : root->findChildren<QWidget*>()) most = std::max(most, of(w));
    return most;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::StyleChange) ++counts_[watched];
    return false;
  }

 private:
  QString kept_;
  QHash<const QObject*, int> counts_;
};

}  // namespace dravik::test
