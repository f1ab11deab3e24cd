#pragma once
// What each dashboard card shows, read from the game as bytes: the dashboard
// keeps a card whose bytes are the same as at its last update and builds only
// the cards whose content changed. A key covers everything its card draws and
// every target its taps open, so a kept card is never stale.

#include <QByteArray>
#include <QString>

#include <vector>

namespace dravik {

class GameController;
struct Advice;

QByteArray finderKey();
QByteArray nationKey(GameController& controller);
QByteArray roundKey(GameController& controller);
QByteArray exileKey(const GameController& controller);
QByteArray assistantKey(const std::vector<QString>& roles);
QByteArray missionsKey(GameController& controller);
QByteArray opsKey(const GameController& controller);
QByteArray worldEconomyKey(const GameController& controller);
QByteArray alertKey(const Advice& advice);
QByteArray harmKey(const GameController& controller);
QByteArray inboxKey(const GameController& controller);
QByteArray quickKey(GameController& controller);
QByteArray warsKey(const GameController& controller);
QByteArray armiesKey(GameController& controller);
QByteArray projectsKey(GameController& controller);
QByteArray monthKey(const GameController& controller);
QByteArray worldChatKey(GameController& controller);
QByteArray newsKey(const GameController& controller);

}  // namespace dravik
