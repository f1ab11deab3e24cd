#pragma once
// What the operations sheet's files share: the lines the card and the report both write.

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <string>
#include <vector>

namespace dravik {

class GameController;

/// A share of 1 as a whole percent.
QString opPercentOf(double share);
/// The newest `limit` lines of an operation's log, newest first, without those of phases the era does
/// not fight.
QStringList opNewestLog(const std::vector<std::string>& log, std::size_t limit);
/// The province's place name, or the world's name for none.
QString opPlaceOf(const GameController& controller, int province);
/// One line of an operation's log, wrapped.
QLabel* opLogLine(const QString& line, const QString& name, QWidget* parent);

}  // namespace dravik
