/*
 * Builds a page with a single header row, an icon beside the application's title, held at the top
 * edge by the stretch below it.
 */
#include "app/placeholder_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/kelvora_app.h"
#include "core/theme/color_mix.h"
#include "ui/icons.h"

namespace dravik {

PlaceholderPage::PlaceholderPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("placeholder-page"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  auto* header = new QHBoxLayout;
  header->setSpacing(12);
  auto* icon = new IconView(Icons::publicIcon, 36, argb(0xFFCBD5E1), this);
  icon->setObjectName(QStringLiteral("placeholder-icon"));
  header->addWidget(icon);
  auto* title = new QLabel(QString::fromUtf8(KelvoraApp::kTitle), this);
  title->setObjectName(QStringLiteral("placeholder-title"));
  title->setTextFormat(Qt::PlainText);
  // The application stylesheet selects on this property, and the theme's letter-spacing filter
  // reads it when the label is polished, so it is set while the page is being built.
  title->setProperty("textStyle", QStringLiteral("headlineMedium"));
  header->addWidget(title);
  header->addStretch(1);
  column->addLayout(header);
  column->addStretch(1);
}

}  // namespace dravik
