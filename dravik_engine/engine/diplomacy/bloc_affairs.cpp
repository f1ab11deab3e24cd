#include "engine/diplomacy/bloc_affairs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/commands/actions.h"
#include "engine/core/chat_filter.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/bloc_members.h"
#include "model/rng.h"

namespace dravik {

namespace {

constexpr std::size_t kLogLimit = 100;
constexpr int kColorCandidates = 40;
constexpr std::int64_t kNearColor = 3600;  // squared RGB distance below 60
constexpr std::int64_t kStaleAskDays = 720;
constexpr std::size_t kNameMin = 2;
constexpr std::size_t kNameMax = 40;

std::int64_t colorDistance(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  for (int shift : {16, 8, 0}) {
    const std::int64_t d = ((a >> shift) & 0xFF) - ((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

}  // namespace

BlocAffairs::BlocAffairs(Sim& sim) : sim_(sim) {}

bool BlocAffairs::pactStands(const Bloc& bloc, const Bloc& other) const {
  const std::int64_t* until = bloc.pacts.get(other.id);
  return until && (*until < 0 || *until > sim_.state.day);
}

bool BlocAffairs::pactBetween(int country, int other) const {
  const GameState& s = sim_.state;
  for (const Bloc* mine : s.blocsOf(country))
    for (const Bloc* theirs : s.blocsOf(other))
      if (mine != theirs && pactStands(*mine, *theirs)) return true;
  return false;
}

void BlocAffairs::daily() {
  GameState& s = sim_.state;
  uniqueColors();
  for (Bloc& bloc : s.blocs) {
    bloc.pacts.eraseIf([&](const auto& pact) {
      return !findBloc(s, pact.first) || (pact.second >= 0 && s.day >= pact.second);
    });
    const bool away = leaderAway(bloc);
    if (!bloc.leaderVotes.empty() && !away) bloc.leaderVotes.clear();
    // The day the leader was first found away, which the vote waits on.
    const std::string key = _awayKey(bloc);
    if (!away)
      s.stats.erase(key);
    else if (!s.stats.contains(key))
      s.stats.insertOrAssign(key, static_cast<double>(s.day));
    bloc.leaderVotes.eraseIf(
        [&](const auto& vote) { return !isMember(bloc, vote.first) || !isMember(bloc, vote.second); });
    std::erase_if(bloc.warAsks, [&](const BlocWarAsk& ask) {
      return !isMember(bloc, ask.member) || s.day - ask.day > kStaleAskDays;
    });
  }
}

void BlocAffairs::uniqueColors() {
  std::vector<std::int64_t> taken;
  for (Bloc& bloc : sim_.state.blocs) {
    for (std::int64_t c : taken) {
      if (colorDistance(bloc.color, c) < kNearColor) {
        bloc.color = freshColor(taken);
        break;
      }
    }
    taken.push_back(bloc.color);
  }
}

std::int64_t BlocAffairs::freshColor(const std::vector<std::int64_t>& colors) const {
  const GameState& s = sim_.state;
  // A generator of its own: the pick never moves the world's draws.
  GameRng rng(static_cast<std::uint64_t>(s.day * 7919 + static_cast<std::int64_t>(s.blocs.size()) * 104729 +
                                         static_cast<std::int64_t>(colors.size())));
  std::int64_t best = 0;
  std::int64_t bestScore = -1;
  for (int i = 0; i < kColorCandidates; ++i) {
    const double u1 = rng.nextDouble();
    const double u2 = rng.nextDouble();
    const double u3 = rng.nextDouble();
    const std::int64_t candidate = _hsv(360 * u1, 0.55 + 0.4 * u2, 0.7 + 0.3 * u3);
    std::int64_t score = std::int64_t{1} << 30;
    if (!colors.empty()) {
      score = colorDistance(candidate, colors.front());
      for (std::int64_t c : colors) score = std::min(score, colorDistance(candidate, c));
    }
    if (score > bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  return best;
}

std::int64_t BlocAffairs::_hsv(double hue, double saturation, double value) {
  const double c = saturation * value;
  const double x = c * (1 - std::abs(std::fmod(hue / 60, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  if (hue < 60) {
    r = c, g = x;
  } else if (hue < 120) {
    r = x, g = c;
  } else if (hue < 180) {
    g = c, b = x;
  } else if (hue < 240) {
    g = x, b = c;
  } else if (hue < 300) {
    r = x, b = c;
  } else {
    r = c, b = x;
  }
  const double m = value - c;
  auto channel = [m](double v) {
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::llround((v + m) * 255)), 0, 255);
  };
  return (std::int64_t{0xFF} << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

std::string BlocAffairs::money(double millions) {
  double shown = millions;
  const char* unit = " مليون";
  if (millions >= 1'000'000) {
    shown = millions / 1'000'000;
    unit = " تريليون";
  } else if (millions >= 1'000) {
    shown = millions / 1'000;
    unit = " مليار";
  }
  char text[64];
  if (shown == std::floor(shown) && std::abs(shown) < 1e15)
    std::snprintf(text, sizeof text, "%.0f", shown);
  else
    std::snprintf(text, sizeof text, "%.2f", shown);
  return text + std::string(unit);
}

void BlocAffairs::_tell(const Bloc& bloc, const std::string& text, bool alert, int except) {
  for (std::int64_t m : bloc.members)
    if (m != except)
      sim_.notify(static_cast<int>(m),
                  SimNotice(NoticeKind::diplomacy, text, {.alert = alert, .topic = "diplomacy"}));
}

void BlocAffairs::_entry(Bloc& bloc, BlocEntry entry) {
  bloc.log.push_back(std::move(entry));
  if (bloc.log.size() > kLogLimit) bloc.log.erase(bloc.log.begin(), bloc.log.end() - kLogLimit);
}

std::string BlocAffairs::_cleanName(std::string_view name) {
  std::string out;
  bool space = false;
  for (char ch : name) {
    if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v') {
      space = true;
      continue;
    }
    if (space && !out.empty()) out += ' ';
    space = false;
    out += ch;
  }
  return out;
}

std::optional<std::string> BlocAffairs::_nameRefusal(const std::string& name, const Bloc* renamed) const {
  const std::size_t length = actions::textLength(name);
  if (length < kNameMin || length > kNameMax) return std::string("اكتب اسماً من 2 إلى 40 حرفاً");
  if (sim_.chatFilter && sim_.chatFilter->clean(name).second > 0)
    return std::string("في الاسم كلمة غير لائقة");
  if (renamed && renamed->name == name) return std::string("هذا هو اسم التكتل الآن");
  for (const Bloc& b : sim_.state.blocs)
    if (&b != renamed && b.name == name) return std::string("يوجد تكتل آخر بهذا الاسم");
  return std::nullopt;
}

std::optional<std::string> BlocAffairs::rename(int country, Bloc& bloc, std::string_view name) {
  GameState& s = sim_.state;
  if (country != bloc.leader) return std::string("فقط قائد التكتل يغيّر اسمه");
  const std::string cleaned = _cleanName(name);
  if (std::optional<std::string> refusal = _nameRefusal(cleaned, &bloc)) return refusal;
  const std::string old = bloc.name;
  bloc.name = cleaned;
  s.addNews(NewsItem(s.day, NewsKind::diplomacy, "«" + old + "» يغيّر اسمه إلى «" + cleaned + "»",
                     {.countries = {country}, .importance = 1}));
  _tell(bloc, "غيّر " + s.nameOf(country) + " اسم التكتل من «" + old + "» إلى «" + cleaned + "»", false,
        country);
  return std::nullopt;
}

bool BlocAffairs::leaderAway(const Bloc& bloc) const {
  const GameState& s = sim_.state;
  if (!s.settings.online) return false;
  const int leader = static_cast<int>(bloc.leader);
  if (s.isPlayer(leader) && !s.isAway(leader)) return false;
  return std::any_of(bloc.members.begin(), bloc.members.end(), [&](std::int64_t m) {
    return m != bloc.leader && s.isPlayer(static_cast<int>(m)) && !s.isAway(static_cast<int>(m));
  });
}

std::string BlocAffairs::_awayKey(const Bloc& bloc) {
  return "blaway_" + bloc.id;
}

std::vector<int> BlocAffairs::voters(const Bloc& bloc) const {
  const GameState& s = sim_.state;
  std::vector<int> out;
  for (std::int64_t m : bloc.members)
    if (m != bloc.leader && s.isHuman(static_cast<int>(m))) out.push_back(static_cast<int>(m));
  return out;
}

}  // namespace dravik
