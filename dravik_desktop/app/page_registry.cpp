#include "app/page_registry.h"

#include <QLabel>

#include "app/placeholder_page.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/toast.h"

namespace dravik {

const std::vector<PageEntry>& pageRegistry() {
  static const std::vector<PageEntry> entries = {
      {"placeholder", [](QWidget* parent) -> QWidget* { return new PlaceholderPage(parent); }},
      {"game-sheet",
       [](QWidget* parent) -> QWidget* {
         auto* body = new QLabel(QStringLiteral("body"));
         body->setObjectName(QStringLiteral("sample-body"));
         body->setTextFormat(Qt::PlainText);
         return new GameSheet({.title = QStringLiteral("title"), .icon = Icons::publicIcon, .child = body}, parent);
       }},
      {"toast", [](QWidget* parent) -> QWidget* { return new _Toast(QStringLiteral("text"), false, [] {}, parent); }},
  };
  return entries;
}

}  // namespace dravik
