// Getting an account back on a new phone: the code checked, the owner's
// decisions read, and a request filed for a lost code.

#include <algorithm>
#include <cctype>

#include "account_recovery.h"
#include "data_files.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/json_reply.h"
#include "net/peer_ranges.h"
#include "online/protocol.h"
#include "player_registry.h"
#include "request_text.h"
#include "seating.h"
#include "shared_records.h"

namespace dravik {

namespace {

constexpr std::size_t kRcCodeLength = 8;
constexpr std::size_t kRcShortestDevice = 8;
constexpr std::size_t kRcTries = 5;
constexpr std::size_t kRcKept = 300;
constexpr auto kRcWindow = std::chrono::minutes(15);
const char* const kRcTooManyTries = "محاولات كثيرة، حاول بعد ربع ساعة";
const char* const kRcMovedAway = "استُرجع حسابك على جهاز آخر، فخرج هذا الجهاز منه";
const char* const kRcSignedOut = "سُجّل خروج هذا الجهاز من حسابك من جهاز آخر";

std::string _rcField(const json::value& v, std::string_view key) {
  const json::value* f = v.is_object() ? v.get_object().if_contains(key) : nullptr;
  return f && f->is_string() ? std::string(f->get_string()) : std::string();
}

template <class Pred>
void _rcDrop(json::array& list, Pred pred) {
  list.erase(std::remove_if(list.begin(), list.end(), pred), list.end());
}

std::size_t _rcRecent(TryCounts& tries, const std::string& key, UtcTime now) {
  return tries.recent(key, now);
}

}  // namespace

AccountRecovery::AccountRecovery(Wiring wiring)
    : w_(std::move(wiring)), tries_(kRcTries, kRcWindow), phoneTries_(kRcTries, kRcWindow) {}

void AccountRecovery::addRoutes(RouteTable& routes) {
  static const MemberRoute<AccountRecovery> kRoutes[] = {
      {"POST", "/api/recover", Access::Player, &AccountRecovery::_recover},
      {"POST", "/api/signout-others", Access::Player, &AccountRecovery::_signOutOthers},
  };
  addMemberRoutes(routes, *this, kRoutes);
}

void AccountRecovery::changeRecoveries(const std::function<bool(json::array&)>& change) {
  // Read, change and write without a wait between them, all on the strand:
  // no other change of the list can fall in between.
  json::array list = readJsonList(w_.file);
  if (change(list)) writeAtomic(w_.file, writeJson(list));
}

void AccountRecovery::_recover(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  auto give = [&reply, &done](const json::value& v, int status) {
    setJsonBody(reply, v, status);
    done(std::move(reply));
  };
  auto refuse = [&give](const std::string& text, int status) { give(json::object{{"error", text}}, status); };
  const json::object body = readBodyMap(request.body);
  Ask ask;
  ask.device = trimmedText(bodyText(body, "device"));
  ask.phone = RoundSeating::cleanPhone(bodyText(body, "phone"));
  ask.code = trimmedText(bodyText(body, "code"));
  std::transform(ask.code.begin(), ask.code.end(), ask.code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (charCount(ask.device) < kRcShortestDevice || ask.code.size() != kRcCodeLength || ask.phone.empty())
    return refuse("أدخل رقم الجوال ورمز الاسترجاع", 400);
  if (w_.seating.banOf(ask.device, ask.phone))
    return refuse("هذا الجهاز محظور من اللعبة من قبل الإدارة", 403);
  // A recovery moves the account: none is made that the disk cannot keep.
  if (refusedUnkept(w_.keeping, reply, done)) return;
  // Per address, and per phone so that many addresses cannot guess one account's code.
  ask.address = w_.answers.clientIp(request);
  const std::string from = tryKeyOf(ask.address);
  const std::string key = RoundSeating::phoneKey(ask.phone);
  ask.at = w_.clock();
  if (_rcRecent(tries_, from, ask.at) >= kRcTries ||
      (!key.empty() && _rcRecent(phoneTries_, key, ask.at) >= kRcTries))
    return refuse(kRcTooManyTries, 429);
  auto attempt = [this, &ask, &from, &key] {
    tries_.add(from, ask.at);
    if (!key.empty()) phoneTries_.add(key, ask.at);
  };
  auto success = [this, &ask, &reply, &done](PlayerRecord& account, const char* how) {
    const std::uint64_t since = w_.keeping.failedWrites();
    w_.players->rebind(account, ask.device);
    // The lost phone still holds the old token: it stops working.
    w_.changes.renewToken(account, kRcMovedAway);
    w_.keeping.markChanged();
    w_.players->save();
    w_.log(account.name + " recovered their account on a new phone (" + how + ")");
    // The new phone holds the account only once the disk does.
    w_.answers.answerWhenWritten(
        since, std::move(reply), done,
        json::object{
            {"token", account.token}, {"name", account.name}, {"round", w_.status.roundInfo().toJson()}},
        "the recovery of " + account.name);
  };
  for (const auto& a : w_.players->all())
    if (RoundSeating::samePhone(a->ph, ask.phone)) ask.candidates.push_back(a.get());
  const auto [outcome, recovered] = _settle(ask);
  switch (outcome) {
    case Outcome::approved:
      return success(*recovered, "approved");
    case Outcome::gone:
      return refuse("الحساب لم يعد موجوداً", 404);
    case Outcome::rightCode:
      return success(*recovered, "right code");
    case Outcome::pending:
      attempt();
      return refuse(
          "الرمز غير صحيح، وطلب استرجاع حسابك قيد مراجعة الإدارة. اكتب رمزك الصحيح ليُسترجع فوراً، أو انتظر "
          "موافقة "
          "الإدارة ثم اضغط «استرجاع» مرة أخرى بنفس الرقم",
          403);
    case Outcome::rejected:
      return refuse("رفضت إدارة اللعبة طلب استرجاع هذا الحساب. تواصل مع الدعم إن كان الحساب لك", 403);
    case Outcome::filed:
      attempt();
      w_.log("recovery request for " + ask.candidates.front()->name + " (wrong code)");
      return refuse(
          "رمز الاسترجاع غير صحيح. إن كان رمزك صحيحاً فتأكد منه وجرّب مرة أخرى ليُسترجع حسابك فوراً. وإن فقدت "
          "الرمز، "
          "فقد أُرسل طلبك إلى إدارة اللعبة: حين توافق عليه، اضغط «استرجاع» مرة أخرى بنفس الرقم",
          403);
    case Outcome::none:
      break;
  }
  attempt();
  w_.log("failed recovery for " + ask.phone);
  _notHere(ask.phone, std::move(reply), std::move(done));
}

void AccountRecovery::_signOutOthers(const HttpRequest& request, HttpReply reply, ReplyTo done) {
  PlayerRecord* account = w_.players->byToken(bodyText(readBodyMap(request.body), "token"));
  if (!account) return replyError(reply, done, "غير معروف", 404);
  if (refusedUnkept(w_.keeping, reply, done)) return;
  const std::uint64_t since = w_.keeping.failedWrites();
  w_.changes.renewToken(*account, kRcSignedOut);
  w_.players->save();
  w_.log(account->name + " signed their other devices out");
  // The new token goes out once the disk holds it: a restart must not bring the old one back.
  w_.answers.answerWhenWritten(since, std::move(reply), done, json::object{{"token", account->token}},
                               "the sign-out of " + account->name);
}

std::pair<AccountRecovery::Outcome, PlayerRecord*> AccountRecovery::_settle(const Ask& ask) {
  auto ours = [&](const json::value& r) {
    return _rcField(r, "device") == ask.device && RoundSeating::samePhone(_rcField(r, "phone"), ask.phone);
  };
  Outcome outcome = Outcome::none;
  PlayerRecord* recovered = nullptr;
  changeRecoveries([&](json::array& list) {
    const auto approved = std::find_if(list.begin(), list.end(), [&](const json::value& r) {
      return ours(r) && _rcField(r, "status") == "approved";
    });
    if (approved != list.end()) {
      recovered = w_.players->byToken(_rcField(*approved, "token"));
      outcome = recovered ? Outcome::approved : Outcome::gone;
      list.erase(approved);
      return true;
    }
    const auto right = std::find_if(ask.candidates.begin(), ask.candidates.end(), [&](const PlayerRecord* a) {
      return !a->rec.empty() && a->rec == ask.code;
    });
    if (right != ask.candidates.end()) {
      recovered = *right;
      outcome = Outcome::rightCode;
      const std::string token = recovered->token;
      _rcDrop(list, [&](const json::value& r) {
        return _rcField(r, "device") == ask.device || _rcField(r, "token") == token;
      });
      return true;
    }
    const auto mine = std::find_if(list.begin(), list.end(), ours);
    if (mine != list.end() && _rcField(*mine, "status") == "pending") {
      outcome = Outcome::pending;
      return false;
    }
    if (mine != list.end() && _rcField(*mine, "status") == "rejected") {
      outcome = Outcome::rejected;
      list.erase(mine);
      return true;
    }
    if (ask.candidates.empty()) return false;
    outcome = Outcome::filed;
    _rcDrop(list, [&](const json::value& r) { return _rcField(r, "device") == ask.device; });
    list.insert(list.begin(), json::object{{"id", w_.changes.newCode(kRcCodeLength)},
                                           {"at", writeUtcTime(ask.at)},
                                           {"device", ask.device},
                                           {"phone", ask.phone},
                                           {"token", ask.candidates.front()->token},
                                           {"codeOk", false},
                                           {"ip", ask.address},
                                           {"status", "pending"}});
    if (list.size() > kRcKept) list.erase(list.begin() + static_cast<std::ptrdiff_t>(kRcKept), list.end());
    return true;
  });
  return {outcome, recovered};
}

void AccountRecovery::_notHere(const std::string& phone, HttpReply reply, ReplyTo done) {
  auto shared = std::make_shared<HttpReply>(std::move(reply));
  w_.records->registeredElsewhere(
      json::object{{"phone", phone}, {"device", ""}}, [this, shared, done](std::optional<std::string> where) {
        w_.answers.guard(done, [&] {
          const std::string text =
              where
                  ? "هذا الرقم مسجل في «" + *where + "» وليس في هذه الجولة: ارجع إلى قائمة الجولات واختر «" +
                        *where + "» ثم استرجع حسابك منها"
                  : "هذا الرقم غير مسجل في هذه الجولة. تأكد من الرقم ومن الجولة التي سجلت فيها";
          setJsonBody(*shared, json::object{{"error", text}}, 404);
          done(std::move(*shared));
        });
      });
}

}  // namespace dravik
