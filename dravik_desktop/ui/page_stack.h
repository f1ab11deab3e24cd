#pragma once
// The stack of full pages of the client, the main menu at its bottom. The top
// page is the one shown; a closed page is deleted once control returns to the
// event loop, so a page may close itself from its own button.

#include <QEvent>
#include <QWidget>

class QStackedLayout;

namespace dravik {

class PageStack : public QWidget {
  Q_OBJECT

 public:
  explicit PageStack(QWidget* parent = nullptr);

  /// The page stack around `context`; nullptr outside one.
  static PageStack* of(QWidget* context);
  /// Sent to the top page when Escape finds nothing above it; a page that accepts it has answered the
  /// key itself, otherwise the key is the page's system back.
  static QEvent::Type escapeEvent();

  int depth() const;
  QWidget* top() const;
  QWidget* root() const;

  /// Shows `page` on top; the stack owns it.
  void push(QWidget* page);
  /// Closes the top page; the root page stays. False when only the root is left.
  bool pop();
  /// Closes every page above the root, then pushes `page`.
  void pushAndRemoveUntilRoot(QWidget* page);

 Q_SIGNALS:
  void topChanged(QWidget* top);
  /// A system back found only the root page, which stays; the root may take it as its own back step.
  void backRefused();

 protected:
  bool event(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void close_(QWidget* page);
  void systemBack_();
  void escape_();

  QStackedLayout* layout_;
};

}  // namespace dravik
