#include "engine/season/transfer_guard.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/economy/bonds_court.h"
#include "engine/season/real_time.h"
#include "engine/season/season_system.h"
#include "model/json_util.h"
#include "model/season_record.h"

namespace dravik {

namespace {

constexpr double kGuardNewAccountHours = 72;
constexpr double kGuardWeekHours = 168;
constexpr double kGuardHoldHours = 1;
// Above this (one trillion) a payment between players waits for the administration.
constexpr double kHeldAbove = 1'000'000;
constexpr double kCapShare = 0.1;
constexpr double kCapSlack = 0.000001;
constexpr double kGuardNoWindow = -1e9;
const char* const kUnknownTransfer = "التحويل غير موجود";

std::string guardSentKey(int country) {
  return "pw_" + std::to_string(country);
}

bool guardValid(const GameState& s, std::int64_t country) {
  return country >= 0 && country < s.n();
}

}  // namespace

TransferGuard::TransferGuard(Sim& sim) : sim_(sim) {}

std::string TransferGuard::pair(int a, int b) {
  return std::to_string(std::min(a, b)) + "_" + std::to_string(std::max(a, b));
}

bool TransferGuard::isLinked(int a, int b) const {
  return linked.contains(pair(a, b));
}

bool TransferGuard::_between(int from, int to) const {
  const GameState& s = sim_.state;
  return s.settings.online && guardValid(s, from) && guardValid(s, to) && s.isPlayer(from) && s.isPlayer(to);
}

std::int64_t TransferGuard::newHoursLeft(int country) const {
  const GameState& s = sim_.state;
  if (!s.settings.online) return 0;
  const SeasonRecord* record = sim_.season().of(country);
  if (!record) return 0;
  const std::int64_t end = record->joinDay + sim_.season()._realDays(kGuardNewAccountHours);
  if (s.day >= end) return 0;
  const std::int64_t days = end - s.day;
  if (!realtime::on(s.settings)) return days;
  return static_cast<std::int64_t>(
      std::ceil(static_cast<double>(days) * s.settings.minutesPerDay / 60 - 1e-9));
}

double TransferGuard::weeklyCap(int country) const {
  return kCapShare * sim_.state.countries.at(static_cast<std::size_t>(country)).gdp;
}

double TransferGuard::sentThisWeek(int country) const {
  const GameState& s = sim_.state;
  const std::string key = guardSentKey(country);
  const double start = s.stats.valueOr(key + "_d", kGuardNoWindow);
  if (static_cast<double>(s.day) - start > sim_.season()._realDays(kGuardWeekHours)) return 0;
  return s.stat(key);
}

double TransferGuard::weeklyLeft(int country) const {
  return std::max(0.0, weeklyCap(country) - sentThisWeek(country));
}

void TransferGuard::count(int country, double amount) {
  GameState& s = sim_.state;
  if (!s.settings.online || !guardValid(s, country) || !s.isPlayer(country)) return;
  const std::string key = guardSentKey(country);
  if (sentThisWeek(country) == 0) {
    s.stats.insertOrAssign(key, 0.0);
    s.stats.insertOrAssign(key + "_d", static_cast<double>(s.day));
  }
  s.stats[key] += amount;
}

std::string TransferGuard::_leftText(std::int64_t left) const {
  if (realtime::on(sim_.state.settings)) return "(بقي " + countedText(left, nouns::hour) + ")";
  return "(بقي " + countedText(left, nouns::day) + " في اللعبة)";
}

std::optional<std::string> TransferGuard::blocker(int payer, int payee, double amount) const {
  if (!_between(payer, payee)) return std::nullopt;
  if (const std::int64_t h = newHoursLeft(payer); h > 0) {
    return "حسابك جديد: لا ترسل أموالاً أو مساعدات أو قروضاً للاعبين ولا تبيعهم أراضي قبل مرور 3 أيام حقيقية "
           "على "
           "دخولك " +
           _leftText(h);
  }
  const double left = weeklyLeft(payer);
  if (amount > left + kCapSlack) {
    return "حد ما ترسله للاعبين " + BondSystem::_money(weeklyCap(payer)) +
           " في الأسبوع الحقيقي (10% من ناتجك)، بقي لك " + BondSystem::_money(left);
  }
  return std::nullopt;
}

std::optional<std::string> TransferGuard::landBlocker(int country) const {
  const GameState& s = sim_.state;
  if (!s.settings.online || !guardValid(s, country) || !s.isPlayer(country)) return std::nullopt;
  const std::int64_t h = newHoursLeft(country);
  if (h <= 0) return std::nullopt;
  return "حسابك جديد: لا تعرض أرضاً على اللاعبين قبل مرور 3 أيام حقيقية على دخولك " + _leftText(h) +
         ". يمكنك البيع للبنك الدولي";
}

bool TransferGuard::pay(int payer, int payee, std::string_view kind, std::string_view note, double amount) {
  GameState& s = sim_.state;
  s.countries.at(static_cast<std::size_t>(payer)).treasury -= amount;
  sim_.diplomacy().logTransfer(payer, payee, kind, note, amount);
  const bool between = _between(payer, payee);
  // Held payments count toward the week as well.
  if (between) count(payer, amount);
  const bool linkedPair = between && isLinked(payer, payee);
  if (!between || (amount <= kHeldAbove && !linkedPair)) {
    if (guardValid(s, payee)) s.countries[static_cast<std::size_t>(payee)].treasury += amount;
    return false;
  }
  HeldTransfer held;
  held.id = s.newId();
  held.day = s.day;
  held.releaseDay = s.day + std::max(1, sim_.season()._realDays(kGuardHoldHours));
  held.from = payer;
  held.to = payee;
  held.amount = amount;
  held.kind = std::string(kind);
  held.reason = std::string(note);
  held.linked = linkedPair;
  s.heldTransfers.push_back(std::move(held));
  const std::string text = "تحويل " + BondSystem::_money(amount) + " من " + s.nameOf(payer) + " إلى " +
                           s.nameOf(payee) + " محجوز ساعة حقيقية لمراجعة الإدارة، ثم يصل تلقائياً";
  sim_.notify(payer, SimNotice(NoticeKind::info, text));
  sim_.notify(payee, SimNotice(NoticeKind::info, text));
  return true;
}

void TransferGuard::daily() {
  const GameState& s = sim_.state;
  if (s.heldTransfers.empty()) return;
  std::vector<std::int64_t> due;
  for (const HeldTransfer& t : s.heldTransfers)
    if (t.releaseDay <= s.day) due.push_back(t.id);
  for (const std::int64_t id : due) release(id);
}

std::optional<std::string> TransferGuard::release(std::int64_t id) {
  GameState& s = sim_.state;
  auto it = std::find_if(s.heldTransfers.begin(), s.heldTransfers.end(),
                         [id](const HeldTransfer& t) { return t.id == id; });
  if (it == s.heldTransfers.end()) return std::string(kUnknownTransfer);
  const HeldTransfer held = *it;
  s.heldTransfers.erase(it);
  const int from = static_cast<int>(held.from);
  const int to = static_cast<int>(held.to);
  const std::string money = BondSystem::_money(held.amount);
  if (guardValid(s, to) && s.countries[static_cast<std::size_t>(to)].alive) {
    s.countries[static_cast<std::size_t>(to)].treasury += held.amount;
    sim_.notify(to, SimNotice(NoticeKind::success,
                              "وصلنا تحويل " + money + " من " + s.nameOf(from) + " بعد مراجعته"));
    return std::nullopt;
  }
  // The recipient is gone: the money goes home, and only the payer hears of it.
  if (guardValid(s, from)) s.countries[static_cast<std::size_t>(from)].treasury += held.amount;
  sim_.notify(from, SimNotice(NoticeKind::info,
                              "عاد إلينا تحويل " + money + " إلى " + s.nameOf(to) + ": الدولة لم تعد قائمة"));
  return std::nullopt;
}

std::optional<std::string> TransferGuard::cancel(std::int64_t id) {
  GameState& s = sim_.state;
  auto it = std::find_if(s.heldTransfers.begin(), s.heldTransfers.end(),
                         [id](const HeldTransfer& t) { return t.id == id; });
  if (it == s.heldTransfers.end()) return std::string(kUnknownTransfer);
  const HeldTransfer held = *it;
  s.heldTransfers.erase(it);
  const int from = static_cast<int>(held.from);
  const int to = static_cast<int>(held.to);
  if (guardValid(s, from)) s.countries[static_cast<std::size_t>(from)].treasury += held.amount;
  // The log entry of this very payment, compared as saved, so two equal payments keep their own marks.
  const double amount = roundTo(held.amount, 2);
  for (auto t = s.moneyTransfers.rbegin(); t != s.moneyTransfers.rend(); ++t) {
    if (t->reversed || t->day != held.day || t->from != held.from || t->to != held.to ||
        t->kind != held.kind || t->reason != held.reason || roundTo(t->amount, 2) != amount)
      continue;
    t->reversed = true;
    break;
  }
  const std::string text = "ألغت إدارة اللعبة تحويل " + BondSystem::_money(held.amount) + " من " +
                           s.nameOf(from) + " إلى " + s.nameOf(to) + "، وعاد المبلغ إلى المرسل";
  sim_.notify(from, SimNotice(NoticeKind::warning, text, {.alert = true}));
  sim_.notify(to, SimNotice(NoticeKind::warning, text, {.alert = true}));
  return std::nullopt;
}

}  // namespace dravik
