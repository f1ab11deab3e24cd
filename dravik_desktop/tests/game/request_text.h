#pragma once
// Navigator requests as short texts, for the tables of the tests that open panels: the
// entry's name and the options that tell the targets of the common entries apart.

#include <QLatin1Char>
#include <QString>

#include <any>
#include <string_view>

#include "ui/navigator.h"

namespace dravik::test {

template <class E>
const E& entryOf(const Navigator::Request& r) {
  return std::any_cast<const E&>(r.entry);
}

/// The sheets' tabs, the war room's tab and section, the bazaar's market and the letters'
/// inbox; a test appends what its own entries need to the text returned.
inline QString describeRequest(const Navigator::Request& r) {
  const std::string_view n = r.name;
  QString out = QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
  auto add = [&out](const QString& part) { out += QLatin1Char(' ') + part; };
  if (n == ShowEconomySheet::name) add(QString::number(entryOf<ShowEconomySheet>(r).tab));
  if (n == ShowBuildings::name) add(QString::number(entryOf<ShowBuildings>(r).tab));
  if (n == ShowFinanceSheet::name) add(QString::number(entryOf<ShowFinanceSheet>(r).tab));
  if (n == ShowMilitarySheet::name) add(QString::number(entryOf<ShowMilitarySheet>(r).tab));
  if (n == ShowDiplomacySheet::name) add(QString::number(entryOf<ShowDiplomacySheet>(r).tab));
  if (n == ShowWarRoom::name) {
    const ShowWarRoom& w = entryOf<ShowWarRoom>(r);
    if (w.tab) add(QStringLiteral("tab ") + QString::number(*w.tab));
    if (w.section == WarTab::sea) add(QStringLiteral("sea"));
    if (w.section == WarTab::air) add(QStringLiteral("air"));
    if (w.section && *w.section != WarTab::sea && *w.section != WarTab::air)
      add(QStringLiteral("other section"));
  }
  if (n == ShowBazaar::name) {
    if (entryOf<ShowBazaar>(r).arms) add(QStringLiteral("arms"));
    if (entryOf<ShowBazaar>(r).lands) add(QStringLiteral("lands"));
  }
  if (n == ShowLetters::name && !entryOf<ShowLetters>(r).country && !entryOf<ShowLetters>(r).bloc)
    add(QStringLiteral("inbox"));
  return out;
}

}  // namespace dravik::test
