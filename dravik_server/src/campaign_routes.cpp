// The campaign tool's administration routes, the campaigns' daily step, their
// file and their view for the administration page. The router has passed the
// administration check; each request gets a fresh CampaignRunner over the round.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ranges>

#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/sim.h"
#include "model/enum_table.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "player_record.h"
#include "server.h"

namespace dravik {

namespace {

const char* const kCampaignNoCountry = "الدولة غير موجودة";
const char* const kCampaignPickBoth = "اختر الدولتين";
const char* const kCampaignNotStarted = "الجولة لم تبدأ بعد";
const char* const kCampaignRunning = "هذا الهجوم جارٍ بالفعل: أوقفه أولاً لتبدأ غيره";
const char* const kCampaignNoCampaign = "الهجوم غير موجود";
const char* const kCampaignStoppedNote = "أوقفه المالك (الحرب تبقى قائمة والقوات في أماكنها)";
// Largest count taken for one unit type in a gift; it lies far below the 64-bit limit, so
// std::llround in the give route has a representable result.
constexpr double kCampaignLargestGift = 1e15;
constexpr std::size_t kCampaignLinesShown = 40;

std::string _campaignUpper(std::string id) {
  // std::toupper needs a value in the unsigned char range, so the lambda's parameter type matters
  // for bytes above 127.
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return id;
}

// Finds a country by its id in either letter case. An atlas index at or past the state's n()
// counts as not found, so callers can index the state's countries with the result.
std::optional<int> _campaignCountry(const Sim& sim, const std::string& id) {
  const std::optional<int> found = sim.atlas().indexOf(std::string_view(_campaignUpper(id)));
  if (!found || *found >= sim.state.n()) return std::nullopt;
  return found;
}

// Value of the first item written as key=value, taken as it stands in the query without decoding.
// With key "c", the query "x=1&c=abc" gives "abc", while "cc=abc" does not match because the
// character after the key must be '='. A missing key and an empty value both give an empty string.
std::string _campaignQuery(std::string_view query, std::string_view key) {
  for (auto part : std::views::split(query, '&')) {
    const std::string_view item(part.begin(), part.end());
    if (item.size() > key.size() && item.substr(0, key.size()) == key && item[key.size()] == '=')
      return std::string(item.substr(key.size() + 1));
  }
  return {};
}

// Gives an empty string for an index outside the atlas, such as the -1 a new Campaign holds in by
// and at.
std::string _campaignCode(const Sim& sim, int country) {
  const auto& countries = sim.atlas().countries;
  return country >= 0 && country < static_cast<int>(countries.size()) ? countries[static_cast<std::size_t>(country)].id
                                                                       : std::string();
}

}  // namespace

// The taken figure is counted from the live state, so it can fall again when a province changes
// hands. Target indices are range-checked because fromJson accepts any integer there.
json::object DravikServer::_campaignJson(const Campaign& c) const {
  const Sim& sim = *round_->sim;
  const GameState& s = sim.state;
  std::int64_t taken = 0;
  for (int p : c.targets)
    if (p >= 0 && p < static_cast<int>(s.provinces.size()) && s.provinces[static_cast<std::size_t>(p)].controller() == c.by)
      ++taken;
  json::array lines;
  for (auto it = c.log.rbegin(); it != c.log.rend() && lines.size() < kCampaignLinesShown; ++it) lines.push_back(json::string(*it));
  return json::object{{"id", c.id},
                      {"by", _campaignCode(sim, c.by)},
                      {"byAr", s.nameOf(c.by)},
                      {"at", _campaignCode(sim, c.at)},
                      {"atAr", s.nameOf(c.at)},
                      {"targets", static_cast<std::int64_t>(c.targets.size())},
                      {"taken", taken},
                      {"status", c.status},
                      {"phase", c.phase},
                      {"supply", c.supplied},
                      {"start", writeUtcTime(c.start)},
                      {"log", std::move(lines)}};
}

std::shared_future<void> DravikServer::_saveCampaigns() {
  const std::int64_t current = round_->id;
  // Campaigns of other rounds are dropped from memory here, not just from the file. This may move
  // the remaining elements, so references and iterators into campaigns must not be used after this
  // call.
  std::erase_if(campaigns, [current](const Campaign& c) { return c.round != current; });
  json::array list;
  for (const Campaign& c : campaigns) list.push_back(c.toJson());
  // The text is built before the push, so changes made to campaigns afterwards do not reach this
  // job. A failed write is caught inside the job: it raises failedSaves_ and is logged, and the
  // write's exception does not reach the future.
  return saves_.push([this, file = dataFile("finish.json"), text = writeJson(json::object{{"list", std::move(list)}})] {
    try {
      writeAtomic(file, text);
    } catch (const std::exception& e) {
      ++failedSaves_;
      _log(std::string("finish.json not written: ") + e.what());
    }
  });
}

void DravikServer::_campaignDay() {
  bool changed = false;
  // One time for the whole pass, so that all campaigns measure their age against the same moment.
  const UtcTime at = now();
  for (Campaign& c : campaigns) {
    if (c.round != round_->id || !c.running()) continue;
    try {
      CampaignRunner runner(*round_->sim);
      // day() must stand on the left: with changed first, the short circuit would skip the
      // remaining campaigns once one had changed.
      changed = runner.day(c, at) || changed;
    } catch (const std::exception& e) {
      // The campaign stays running and tries again the next day.
      c.note(round_->state().day, std::string("خطأ: ") + e.what());
      changed = true;
    }
  }
  if (changed) _saveCampaigns();
}

void DravikServer::_addCampaignRoutes() {
  auto answer = [this](HttpReply& reply, const ReplyTo& done, const json::value& v, int status = 200) {
    _reply(reply, done, v, status);
  };
  auto error = [this](HttpReply& reply, const ReplyTo& done, const std::string& text, int status) {
    _replyError(reply, done, text, status);
  };

  routes_.add("GET", "/admin/finish", Access::Admin, [this, answer, error](const HttpRequest&, HttpReply reply, ReplyTo done) {
    if (round_->registration) return error(reply, done, kCampaignNotStarted, 409);
    // A later account of the same country wins.
    std::map<int, std::string> leaders;
    for (const PlayerRecord* a : _humans())
      if (a->country) leaders[static_cast<int>(*a->country)] = a->name;
    CampaignRunner runner(*round_->sim);
    json::array shown;
    // Walks backwards so that the campaign added last is shown first.
    for (auto it = campaigns.rbegin(); it != campaigns.rend(); ++it)
      if (it->round == round_->id) shown.push_back(_campaignJson(*it));
    const GameState& s = round_->state();
    answer(reply, done,
           json::object{{"round", round_->id},
                        {"day", s.day},
                        {"medieval", s.medieval()},
                        {"countries", runner.countries([&](int c) -> std::optional<std::string> {
                           auto it = leaders.find(c);
                           return it == leaders.end() ? std::nullopt : std::optional<std::string>(it->second);
                         })},
                        {"catalog", runner.catalog()},
                        {"campaigns", std::move(shown)}});
  });

  routes_.add("GET", "/admin/finish/country", Access::Admin,
              [this, answer, error](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                const std::optional<int> c = _campaignCountry(*round_->sim, _campaignQuery(request.query, "c"));
                if (!c || round_->registration) return error(reply, done, kCampaignNoCountry, 404);
                answer(reply, done, CampaignRunner(*round_->sim).country(*c));
              });

  routes_.add("POST", "/admin/finish/give", Access::Admin,
              [this, answer, error](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                const json::object body = _body(request);
                const std::optional<int> c = _campaignCountry(*round_->sim, bodyText(body, "country"));
                if (!c || round_->registration) return error(reply, done, kCampaignNoCountry, 404);
                UnitMap units;
                if (const json::value* given = body.if_contains("units"); given && !given->is_null()) {
                  if (!given->is_object()) throw std::runtime_error("field \"units\" is not an object");
                  for (const auto& [key, value] : given->get_object()) {
                    // Unknown unit names and values that are not numbers are skipped without an
                    // error. If nothing usable remains, give() refuses the empty gift and the
                    // answer is 400.
                    const std::optional<UnitType> type = fromName<UnitType>(std::string_view(key));
                    if (!type || !isJsonNumber(value)) continue;
                    const double n = jsonReal(value);
                    // Written as a negated test so that NaN is dropped together with counts below
                    // 1.
                    if (!(n >= 1)) continue;
                    // The cap comes before the rounding: 2.5 becomes 3, and 1e20 becomes 1e15,
                    // where rounding it directly would not fit 64 bits.
                    units.insertOrAssign(*type, std::llround(std::min(n, kCampaignLargestGift)));
                  }
                }
                std::optional<int> province;
                if (const json::value* p = body.if_contains("province"); p && !p->is_null()) {
                  const std::int64_t n = bodyInt(body, "province");
                  // An index outside the map leaves province empty, and give() then picks the
                  // capital or another own province.
                  if (n >= 0 && n < static_cast<std::int64_t>(round_->state().provinces.size())) province = static_cast<int>(n);
                }
                const json::value* spreadValue = body.if_contains("spread");
                const bool spread = spreadValue && spreadValue->is_bool() && spreadValue->get_bool();
                CampaignRunner runner(*round_->sim);
                std::string text;
                // Only a CampaignRefusal becomes a 400 here; other exceptions leave the handler.
                // give() refuses before it changes the state, so there is nothing to undo or save.
                try {
                  text = runner.give(*c, units, province, spread);
                } catch (const CampaignRefusal& refusal) {
                  return error(reply, done, refusal.what(), 400);
                }
                markChanged();
                _broadcast();
                // Read before _save() so that a write failing from here on can be told from
                // earlier failures when _answerWhenWritten gets the mark.
                const std::uint64_t since = _failedWrites();
                _save();
                std::string entries;
                for (const auto& [type, n] : units)
                  entries += (entries.empty() ? "" : " ") + std::string(toName(type)) + "=" + std::to_string(n);
                _log("owner (finish) armed " + _campaignCode(*round_->sim, *c) + ": " + entries);
                _answerWhenWritten(
                    since, std::move(reply), done,
                    json::object{{"ok", true}, {"msg", text}, {"country", runner.country(*c)}},
                    "the owner's /admin/finish/give");
              });

  routes_.add("POST", "/admin/finish/attack", Access::Admin,
              [this, answer, error](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                const json::object body = _body(request);
                Sim& sim = *round_->sim;
                const std::optional<int> by = _campaignCountry(sim, bodyText(body, "by"));
                const std::optional<int> at = _campaignCountry(sim, bodyText(body, "at"));
                if (!by || !at || round_->registration) return error(reply, done, kCampaignPickBoth, 404);
                // Only the same attacker against the same target is blocked. The reverse attack,
                // or a second attacker on that target, may run beside it.
                for (const Campaign& c : campaigns)
                  if (c.round == round_->id && c.running() && c.by == *by && c.at == *at)
                    return error(reply, done, kCampaignRunning, 409);
                std::int64_t id = 1;
                // One above the highest id in the list, whatever its round: ids 1 and 4 give 5, an
                // empty list gives 1.
                for (const Campaign& c : campaigns) id = std::max(id, c.id + 1);
                std::vector<int> provinces;
                // No field, null and an empty list all leave provinces empty, which start() takes
                // as every province it may target.
                if (const json::value* list = body.if_contains("provinces"); list && !list->is_null()) {
                  if (!list->is_array()) throw std::runtime_error("field \"provinces\" is not a list");
                  for (const json::value& p : list->get_array()) provinces.push_back(jsonInt32(p));
                }
                const json::value* supplyValue = body.if_contains("supply");
                // The opposite default to spread in the give route: supply is on unless the body
                // holds a literal false.
                const bool supply = !(supplyValue && supplyValue->is_bool() && !supplyValue->get_bool());
                Campaign campaign;
                try {
                  // The target comes before the attacker in start(), and both are plain ints, so
                  // swapped arguments would compile and reverse the war.
                  campaign = CampaignRunner(sim).start(*at, *by, id, round_->id, supply, provinces, now());
                } catch (const CampaignRefusal& refusal) {
                  return error(reply, done, refusal.what(), 400);
                }
                campaigns.push_back(std::move(campaign));
                const Campaign& made = campaigns.back();
                // The count and the view are taken now because made refers into campaigns, and
                // _saveCampaigns() below may move its elements.
                const std::size_t targets = made.targets.size();
                const json::object view = _campaignJson(made);
                _routeNotices();
                markChanged();
                _broadcast();
                const std::uint64_t since = _failedWrites();
                _save();
                _saveCampaigns();
                _log("owner (finish) attack " + _campaignCode(sim, *by) + " → " + _campaignCode(sim, *at) + ": " +
                     std::to_string(targets) + " provinces, supply " + (supply ? "true" : "false"));
                _answerWhenWritten(since, std::move(reply), done,
                                   json::object{{"ok", true}, {"campaign", view}},
                                   "the owner's /admin/finish/attack");
              });

  routes_.add("POST", "/admin/finish/stop", Access::Admin,
              [this, answer, error](const HttpRequest& request, HttpReply reply, ReplyTo done) {
                const json::object body = _body(request);
                const json::value* idValue = body.if_contains("id");
                // Without an id, or with null, no campaign matches, whatever number bodyInt
                // returns.
                const bool given = idValue && !idValue->is_null();
                const std::int64_t id = bodyInt(body, "id");
                auto it = std::find_if(campaigns.begin(), campaigns.end(), [&](const Campaign& c) {
                  return given && c.id == id && c.round == round_->id;
                });
                if (it == campaigns.end()) return error(reply, done, kCampaignNoCampaign, 404);
                // Stopping a campaign that has already ended changes nothing and saves nothing;
                // the answer is still ok and carries its current view, so a status such as "done"
                // stays.
                if (it->running()) {
                  it->setStatus("stopped");
                  it->note(round_->state().day, kCampaignStoppedNote);
                  const json::object view = _campaignJson(*it);
                  const std::uint64_t since = _failedWrites();
                  _saveCampaigns();
                  _log("owner (finish) stopped attack " + std::to_string(id));
                  return _answerWhenWritten(since, std::move(reply), done, json::object{{"ok", true}, {"campaign", view}},
                                            "the owner's /admin/finish/stop");
                }
                answer(reply, done, json::object{{"ok", true}, {"campaign", _campaignJson(*it)}});
              });
}

}  // namespace dravik
