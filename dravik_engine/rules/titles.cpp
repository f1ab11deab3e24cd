/*
 * Works out a country's badges from the game state and the callbacks in TitleView, then sorts them
 * by weight. titlesOf collects council, bloc, season and honour titles in that order, and
 * topTitleOf takes the first of the sorted result. The fixed titles are shared constants that are
 * copied into each answer, while season titles are built afresh with their counts.
 */
#include "rules/titles.h"

#include <algorithm>
#include <string>

#include "model/game_state.h"

namespace dravik {

const PlayerTitle& PlayerTitle::president() {
  static const PlayerTitle t{"president", "⚖️", "رئيس مجلس الأمن", "يرأس مجلس الأمن العالمي", 100};
  return t;
}

const PlayerTitle& PlayerTitle::permanent() {
  static const PlayerTitle t{"permanent", "🛡️", "عضو دائم", "عضو دائم في مجلس الأمن", 90};
  return t;
}

const PlayerTitle& PlayerTitle::bloc() {
  static const PlayerTitle t{"bloc", "👑", "قائد تكتل", "يقود تكتلاً دولياً", 80};
  return t;
}

const PlayerTitle& PlayerTitle::admin() {
  static const PlayerTitle t{"admin", "🛠️", "مطور اللعبة", "من إدارة لعبة زنتار", 1000};
  return t;
}

const PlayerTitle& PlayerTitle::mod() {
  static const PlayerTitle t{"mod", "🛡️", "مشرف زنتار", "من فريق إشراف لعبة زنتار", 900};
  return t;
}

std::vector<PlayerTitle> titlesOf(const TitleView& world, int country) {
  const GameState& s = world.state;
  std::vector<PlayerTitle> titles;
  // The range tests must come before isPlayer and the countries lookup, which take the number as
  // an index.
  if (!s.settings.online || country < 0 || country >= s.n() || !s.isPlayer(country) ||
      !s.countries[static_cast<std::size_t>(country)].alive) {
    return titles;
  }

  const bool permanent =
      std::find(s.council.permanent.begin(), s.council.permanent.end(), country) != s.council.permanent.end();
  // An empty president equals no country. A president who is also a permanent member gets the
  // chair's title only.
  if (world.president == country) {
    titles.push_back(PlayerTitle::president());
  } else if (permanent) {
    titles.push_back(PlayerTitle::permanent());
  }

  // A bloc of the leader alone is no following.
  if (std::any_of(s.blocs.begin(), s.blocs.end(),
                  [&](const Bloc& b) { return b.leader == country && b.members.size() >= 2; })) {
    titles.push_back(PlayerTitle::bloc());
  }

  if (const SeasonRecord* season = s.seasonRecords.get(country)) {
    // Without a controlledCount callback held is 0, so a country that started with provinces
    // cannot reach the gain of 3.
    const int held = world.controlledCount ? world.controlledCount(country) : 0;
    const int gained = held - season->startProvinces;
    if (gained >= 3) {
      const std::string n = std::to_string(gained);
      // The cap of 9 keeps each season title inside its band of ten: 3 provinces weigh 73 and 9 or
      // more weigh 79, still under the bloc leader's 80. Likewise 25 battles weigh 62 and 40
      // treaties 59.
      titles.push_back(
          {"conqueror", "🏰", "الفاتح", "كسب " + n + " إقليماً منذ بدايته", 70 + std::min(gained, 9)});
    }
    const int battles = season->battlesWon;
    if (battles >= 10) {
      const std::string n = std::to_string(battles);
      titles.push_back(
          {"battles", "⚔️", "بطل المعارك", "ربح " + n + " معركة", 60 + std::min(battles / 10, 9)});
    }
    const int treaties = season->treatiesSigned;
    if (treaties >= 8) {
      const std::string n = std::to_string(treaties);
      titles.push_back(
          {"peace", "🕊️", "صانع السلام", "وقّع " + n + " معاهدة", 50 + std::min(treaties / 4, 9)});
    }
    const int goodDays = season->goodDays;
    if (goodDays >= 60) {
      const std::string n = std::to_string(goodDays);
      titles.push_back({"happy", "😊", "الشعب السعيد", n + " يوماً من الرضا والاستقرار", 40});
    }
  }

  if (world.honours) {
    for (PlayerTitle& honour : world.honours(country)) titles.push_back(std::move(honour));
  }

  // Stability settles ties: titles of equal weight stay in the order they were added, so a
  // computed title precedes an honour of the same weight.
  std::stable_sort(titles.begin(), titles.end(),
                   [](const PlayerTitle& a, const PlayerTitle& b) { return a.weight > b.weight; });
  return titles;
}

std::optional<PlayerTitle> topTitleOf(const TitleView& world, int country) {
  std::vector<PlayerTitle> titles = titlesOf(world, country);
  if (titles.empty()) return std::nullopt;
  return std::move(titles.front());
}

}  // namespace dravik
