// The owner's campaigns: their file, their day step, their view for the
// administration page and the campaign tool's routes. The router has passed
// the administration check; each request gets a fresh CampaignRunner or CampaignTool over the round.

#include "campaigns.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <ranges>

#include "campaign_views.h"
#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/core/sim.h"
#include "model/enum_table.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/json_reply.h"
#include "player_record.h"
#include "round_broadcast.h"

namespace dravik {

namespace {

// Serves the owner's campaign requests and advances running campaigns by a day. A handler resolves
// its countries and refuses bad input first, then lets a CampaignTool or CampaignRunner change the
// round's Sim, and only afterwards queues the writes and hands over the reply. Two things are kept
// apart: the world, marked and saved through _keepWorld, and the campaign list, written to its own
// file by save. The list may still hold campaigns of other rounds, so readers compare the round id
// before they use an entry. Calling save can erase entries, so references into the list must not
// be used after it.
const char* const kCampaignNoCountry = "الدولة غير موجودة";
const char* const kCampaignPickBoth = "اختر الدولتين";
const char* const kCampaignNotStarted = "الجولة لم تبدأ بعد";
const char* const kCampaignRunning = "هذا الهجوم جارٍ بالفعل: أوقفه أولاً لتبدأ غيره";
const char* const kCampaignNoCampaign = "الهجوم غير موجود";
const char* const kCampaignStoppedNote = "أوقفه المالك (الحرب تبقى قائمة والقوات في أماكنها)";
// Bounds a requested amount while it is still a double, so that llround gets a value that fits 64
// bits: 1e20 or infinity becomes 1e15.
constexpr double kCampaignLargestGift = 1e15;
constexpr std::size_t kCampaignLinesShown = 40;

std::string _campaignUpper(std::string id) {
  // The parameter is unsigned char because toupper is undefined for negative char values, which
  // bytes above 127 can be. The code "jo" is looked up as "JO".
  std::transform(id.begin(), id.end(), id.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return id;
}

std::optional<int> _campaignCountry(const Sim& sim, const std::string& id) {
  const std::optional<int> found = sim.atlas().indexOf(std::string_view(_campaignUpper(id)));
  // The atlas may know more countries than this round plays; an index at or past n() counts as not
  // found, so callers can use the result on the round's state.
  if (!found || *found >= sim.state.n()) return std::nullopt;
  return found;
}

// Gives the value of the first pair whose key matches exactly, with percent escapes left as they
// came. For key "c" in "a=1&c=jo" the item "c=jo" is longer than the key and has '=' at index 1,
// so "jo" is returned. A missing key and an empty value both give an empty string.
std::string _campaignQuery(std::string_view query, std::string_view key) {
  for (auto part : std::views::split(query, '&')) {
    const std::string_view item(part.begin(), part.end());
    // The size test comes first because item[key.size()] would otherwise read past the end of an
    // item such as "c".
    if (item.size() > key.size() && item.substr(0, key.size()) == key && item[key.size()] == '=')
      return std::string(item.substr(key.size() + 1));
  }
  return {};
}

// An index outside the atlas gives an empty code instead of reading past the list, so a campaign
// with an odd country can still be shown.
std::string _campaignCode(const Sim& sim, int country) {
  const auto& countries = sim.atlas().countries;
  return country >= 0 && country < static_cast<int>(countries.size())
             ? countries[static_cast<std::size_t>(country)].id
             : std::string();
}

}  // namespace

OwnerCampaigns::OwnerCampaigns(Wiring wiring) : w_(std::move(wiring)) {}

std::uint64_t OwnerCampaigns::_keepWorld() {
  w_.keeping.markChanged();
  w_.broadcast.request();
  // The count is read before the save is queued. Read afterwards, it could already include this
  // save's own failure, and the waiting answer would have no rise to notice.
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.keeping.save();
  return since;
}

void OwnerCampaigns::load(const json::array& entries) {
  for (const auto& campaign : entries)
    if (campaign.is_object()) {
      // The try sits inside the loop, so one unreadable campaign costs only itself. Entries are
      // appended to whatever the list holds already.
      try {
        list.push_back(Campaign::fromJson(campaign));
      } catch (const std::exception& e) {
        w_.log(std::string("finish.json: a campaign was skipped: ") + e.what());
      }
    }
}

json::object OwnerCampaigns::view(const Campaign& c) const {
  const Sim& sim = *_round().sim;
  const GameState& s = sim.state;
  // Counted afresh from the map at each view, so it falls again when a province is lost. With five
  // targets, two of them now controlled by the attacker, taken is 2. Target numbers outside the
  // province list are passed over but still count in "targets".
  std::int64_t taken = 0;
  for (int p : c.targets)
    if (p >= 0 && p < static_cast<int>(s.provinces.size()) &&
        s.provinces[static_cast<std::size_t>(p)].controller() == c.by)
      ++taken;
  json::array lines;
  // Walks the log from its end, so the newest line comes first: of 55 lines, the 55th down to the
  // 16th are sent.
  for (auto it = c.log.rbegin(); it != c.log.rend() && lines.size() < kCampaignLinesShown; ++it)
    lines.push_back(json::string(*it));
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

std::shared_future<void> OwnerCampaigns::save() {
  const std::int64_t current = _round().id;
  // Erasing shifts the remaining campaigns, so callers build their view of a campaign before they
  // call save, and day calls it after its loop.
  std::erase_if(list, [current](const Campaign& c) { return c.round != current; });
  json::array entries;
  for (const Campaign& c : list) entries.push_back(c.toJson());
  // The text is made now and moved into the job, so later changes to the list cannot reach a write
  // still in the queue. The log and the failure counter are captured by reference and must outlive
  // the job.
  return w_.keeping.queue().push([&log = w_.log, &failed = w_.keeping.failedSaves(), file = w_.file,
                                  text = writeJson(json::object{{"list", std::move(entries)}})] {
    try {
      writeAtomic(file, text);
    } catch (const std::exception& e) {
      // The failure is counted and logged here and goes no further: the future completes normally,
      // so waiting on it does not tell whether the file was written.
      ++failed;
      log(std::string("finish.json not written: ") + e.what());
    }
  });
}

void OwnerCampaigns::day() {
  GameRound& round = _round();
  bool changed = false;
  // One time for the whole step, so all campaigns advanced in it get the same stamp.
  const UtcTime at = w_.clock();
  for (Campaign& c : list) {
    if (c.round != round.id || !c.running()) continue;
    try {
      CampaignRunner runner(*round.sim);
      // runner.day must stand left of the ||. With changed first, the short circuit would skip the
      // day of every campaign after the first one that changed.
      changed = runner.day(c, at) || changed;
    } catch (const std::exception& e) {
      // The campaign stays running and tries again the next day.
      c.note(round.state().day, std::string("خطأ: ") + e.what());
      // The error note is itself new content of the list, so it has to be saved as well.
      changed = true;
    }
  }
  // One write for the whole step, and outside the loop because save may erase from the list being
  // walked.
  if (changed) save();
}

void OwnerCampaigns::addRoutes(RouteTable& routes) {
  static const MemberRoute<OwnerCampaigns> kRoutes[] = {
      {"GET", "/admin/finish", Access::Admin, &OwnerCampaigns::_overview},
      {"GET", "/admin/finish/country", Access::Admin, &OwnerCampaigns::_country},
      {"POST", "/admin/finish/give", Access::Admin, &OwnerCampaigns::_give},
      {"POST", "/admin/finish/attack", Access::Admin, &OwnerCampaigns::_attack},
      {"POST", "/admin/finish/stop", Access::Admin, &OwnerCampaigns::_stop},
  };
  addMemberRoutes(routes, *this, kRoutes);
}

void OwnerCampaigns::_overview(const HttpRequest&, HttpReply reply, ReplyTo done) {
  GameRound& round = _round();
  if (round.registration) return replyError(reply, done, kCampaignNotStarted, 409);
  // A later account of the same country wins.
  std::map<int, std::string> leaders;
  for (const PlayerRecord* a : w_.members.humans())
    if (a->country) leaders[static_cast<int>(*a->country)] = a->name;
  CampaignTool tool(*round.sim);
  json::array shown;
  // Newest campaign first, the reverse of the stored order.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->round == round.id) shown.push_back(view(*it));
  const GameState& s = round.state();
  replyJson(reply, done,
            json::object{{"round", round.id},
                         {"day", s.day},
                         {"medieval", s.medieval()},
                         {"countries", tool.countries([&](int c) -> std::optional<std::string> {
                            // A country without a human leader yields nullopt, not an empty name.
                            auto it = leaders.find(c);
                            return it == leaders.end() ? std::nullopt
                                                       : std::optional<std::string>(it->second);
                          })},
                         {"catalog", tool.catalog()},
                         {"campaigns", std::move(shown)}});
}

void OwnerCampaigns::_country(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  GameRound& round = _round();
  const std::optional<int> c = _campaignCountry(*round.sim, _campaignQuery(request.query, "c"));
  if (!c || round.registration) return replyError(reply, done, kCampaignNoCountry, 404);
  replyJson(reply, done, CampaignTool(*round.sim).country(*c));
}

void OwnerCampaigns::_give(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  GameRound& round = _round();
  const json::object body = readBodyMap(request.body);
  const std::optional<int> c = _campaignCountry(*round.sim, bodyText(body, "country"));
  if (!c || round.registration) return replyError(reply, done, kCampaignNoCountry, 404);
  UnitMap units;
  // An absent or null "units" leaves the map empty and the decision to give; another non-object
  // type throws.
  if (const json::value* given = body.if_contains("units"); given && !given->is_null()) {
    if (!given->is_object()) throw std::runtime_error("field \"units\" is not an object");
    for (const auto& [key, value] : given->get_object()) {
      const std::optional<UnitType> type = fromName<UnitType>(std::string_view(key));
      if (!type || !isJsonNumber(value)) continue;
      const double n = jsonReal(value);
      // Written as a negation so that NaN is skipped along with amounts below 1. Of the rest, 2.5
      // rounds to 3, while 0.9 is dropped before any rounding.
      if (!(n >= 1)) continue;
      units.insertOrAssign(*type, std::llround(std::min(n, kCampaignLargestGift)));
    }
  }
  std::optional<int> province;
  if (const json::value* p = body.if_contains("province"); p && !p->is_null()) {
    const std::int64_t n = bodyInt(body, "province");
    // The range is checked in 64 bits before narrowing to int, so a huge number cannot wrap into a
    // valid province. One out of range is treated as if no province had been named.
    if (n >= 0 && n < static_cast<std::int64_t>(round.state().provinces.size()))
      province = static_cast<int>(n);
  }
  const json::value* spreadValue = body.if_contains("spread");
  // Only a literal true turns spreading on; 1, "true" and null leave it off.
  const bool spread = spreadValue && spreadValue->is_bool() && spreadValue->get_bool();
  CampaignTool tool(*round.sim);
  std::string text;
  try {
    // A refusal returns before _keepWorld, so a refused gift neither marks the world changed nor
    // queues a save.
    text = tool.give(*c, units, province, spread);
  } catch (const CampaignRefusal& refusal) {
    return replyError(reply, done, refusal.what(), 400);
  }
  const std::uint64_t since = _keepWorld();
  std::string entries;
  for (const auto& [type, n] : units)
    entries += (entries.empty() ? "" : " ") + std::string(toName(type)) + "=" + std::to_string(n);
  w_.log("owner (finish) armed " + _campaignCode(*round.sim, *c) + ": " + entries);
  // The country is read after the gift, so the reply already shows the new forces.
  w_.answers.answerWhenWritten(since, std::move(reply), done,
                               json::object{{"ok", true}, {"msg", text}, {"country", tool.country(*c)}},
                               "the owner's /admin/finish/give");
}

void OwnerCampaigns::_attack(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  GameRound& round = _round();
  const json::object body = readBodyMap(request.body);
  Sim& sim = *round.sim;
  const std::optional<int> by = _campaignCountry(sim, bodyText(body, "by"));
  const std::optional<int> at = _campaignCountry(sim, bodyText(body, "at"));
  if (!by || !at || round.registration) return replyError(reply, done, kCampaignPickBoth, 404);
  // Blocks only a running campaign in the same direction. A stopped one, or one with attacker and
  // target exchanged, does not stand in the way.
  for (const Campaign& c : list)
    if (c.round == round.id && c.running() && c.by == *by && c.at == *at)
      return replyError(reply, done, kCampaignRunning, 409);
  std::int64_t id = 1;
  // One above the highest id in the list, other rounds' campaigns included: ids 3 and 7 give 8, an
  // empty list gives 1.
  for (const Campaign& c : list) id = std::max(id, c.id + 1);
  std::vector<int> provinces;
  if (const json::value* given = body.if_contains("provinces"); given && !given->is_null()) {
    if (!given->is_array()) throw std::runtime_error("field \"provinces\" is not a list");
    for (const json::value& p : given->get_array()) provinces.push_back(jsonInt32(p));
  }
  const json::value* supplyValue = body.if_contains("supply");
  // The opposite default to "spread": supply is on unless the body holds a literal false.
  const bool supply = !(supplyValue && supplyValue->is_bool() && !supplyValue->get_bool());
  Campaign campaign;
  try {
    // start takes the attacked country before the attacker. Both are plain ints, so a swap would
    // compile and reverse the war.
    campaign = CampaignRunner(sim).start(*at, *by, id, round.id, supply, provinces, w_.clock());
  } catch (const CampaignRefusal& refusal) {
    return replyError(reply, done, refusal.what(), 400);
  }
  list.push_back(std::move(campaign));
  const Campaign& made = list.back();
  const std::size_t targets = made.targets.size();
  // Taken before save, which may move the list's elements and leave made dangling.
  const json::object shown = view(made);
  w_.notices.routeNotices();
  // The baseline is read before either write is queued: the world's here, the list's in the save
  // that follows.
  const std::uint64_t since = _keepWorld();
  save();
  w_.log("owner (finish) attack " + _campaignCode(sim, *by) + " → " + _campaignCode(sim, *at) + ": " +
         std::to_string(targets) + " provinces, supply " + (supply ? "true" : "false"));
  w_.answers.answerWhenWritten(since, std::move(reply), done, json::object{{"ok", true}, {"campaign", shown}},
                               "the owner's /admin/finish/attack");
}

void OwnerCampaigns::_stop(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  GameRound& round = _round();
  const json::object body = readBodyMap(request.body);
  const json::value* idValue = body.if_contains("id");
  const bool given = idValue && !idValue->is_null();
  const std::int64_t id = bodyInt(body, "id");
  // Without the given flag, a missing or null id could match a campaign through whatever number
  // bodyInt yields for it. The round test keeps older campaigns out of reach.
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const Campaign& c) { return given && c.id == id && c.round == round.id; });
  if (it == list.end()) return replyError(reply, done, kCampaignNoCampaign, 404);
  // Stopping a campaign that is no longer running succeeds too, but changes and writes nothing; it
  // just returns the current view.
  if (it->running()) {
    it->setStatus("stopped");
    it->note(round.state().day, kCampaignStoppedNote);
    // Built after the status and note are set, so that the reply shows them, and before save,
    // which may invalidate the iterator.
    const json::object shown = view(*it);
    // Only the list changes here, not the world, so the failure count is read directly instead of
    // through _keepWorld.
    const std::uint64_t since = w_.keeping.failedWrites();
    save();
    w_.log("owner (finish) stopped attack " + std::to_string(id));
    return w_.answers.answerWhenWritten(since, std::move(reply), done,
                                        json::object{{"ok", true}, {"campaign", shown}},
                                        "the owner's /admin/finish/stop");
  }
  replyJson(reply, done, json::object{{"ok", true}, {"campaign", view(*it)}});
}

}  // namespace dravik
