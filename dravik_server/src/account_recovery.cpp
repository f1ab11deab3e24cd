// Getting an account back on a new phone: at once with the account's recovery
// code, else through a request the owner approves or rejects. The requests
// live in "recoveries.json", newest first; failed attempts are limited per
// address and per phone.

#include <algorithm>

#include "data_files.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "online/protocol.h"
#include "player_registry.h"
#include "request_text.h"
#include "server.h"

namespace dravik {

namespace {

constexpr std::size_t kRcCodeLength = 8;
constexpr std::size_t kRcShortestDevice = 8;
constexpr std::size_t kRcTries = 5;
constexpr std::size_t kRcKept = 300;
constexpr auto kRcWindow = std::chrono::minutes(15);
const char* const kRcTooManyTries = "محاولات كثيرة، حاول بعد ربع ساعة";

std::string _rcField(const json::value& v, std::string_view key) {
  const json::value* f = v.is_object() ? v.get_object().if_contains(key) : nullptr;
  return f && f->is_string() ? std::string(f->get_string()) : std::string();
}

template <class Pred>
void _rcDrop(json::array& list, Pred pred) {
  list.erase(std::remove_if(list.begin(), list.end(), pred), list.end());
}

// Drops the times older than the window, then the lists left empty; the times of the key.
std::size_t _rcRecent(std::unordered_map<std::string, std::deque<UtcTime>>& tries, const std::string& key,
                      UtcTime now) {
  for (auto it = tries.begin(); it != tries.end();) {
    std::deque<UtcTime>& times = it->second;
    while (!times.empty() && times.front() < now - kRcWindow) times.pop_front();
    it = times.empty() ? tries.erase(it) : std::next(it);
  }
  const auto found = tries.find(key);
  return found == tries.end() ? 0 : found->second.size();
}

}  // namespace

void DravikServer::_changeRecoveries(const std::function<bool(json::array&)>& change) {
  // Read, change and write without a wait between them, all on the strand:
  // no other change of the list can fall in between.
  const std::filesystem::path file = dataFile("recoveries.json");
  json::array list = readJsonList(file);
  if (change(list)) writeAtomic(file, writeJson(list));
}

void DravikServer::_addRecoveryRoutes() {
  routes_.add("POST", "/api/recover", Access::Player, [this](const HttpRequest& request, HttpReply reply, ReplyTo done) {
    auto give = [this, &reply, &done](const json::value& v, int status) {
      _json(reply, v, status);
      done(std::move(reply));
    };
    auto refuse = [&give](const std::string& text, int status) { give(json::object{{"error", text}}, status); };
    const json::object body = _body(request);
    const std::string device = trimmedText(bodyText(body, "device"));
    const std::string phone = RoundSeating::cleanPhone(bodyText(body, "phone"));
    std::string code = trimmedText(bodyText(body, "code"));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (charCount(device) < kRcShortestDevice || code.size() != kRcCodeLength || phone.empty())
      return refuse("أدخل رقم الجوال ورمز الاسترجاع", 400);
    if (seating_->banOf(device, phone)) return refuse("هذا الجهاز محظور من اللعبة من قبل الإدارة", 403);
    // Per address, and per phone so that many addresses cannot guess one account's code.
    const std::string address = _clientIp(request);
    const std::string key = RoundSeating::phoneKey(phone);
    const UtcTime at = now();
    if (_rcRecent(recoveryTries, address, at) >= kRcTries ||
        (!key.empty() && _rcRecent(recoveryPhoneTries, key, at) >= kRcTries))
      return refuse(kRcTooManyTries, 429);
    auto attempt = [this, address, key, at] {
      recoveryTries[address].push_back(at);
      if (!key.empty()) recoveryPhoneTries[key].push_back(at);
    };
    auto success = [this, &give, &device](PlayerRecord& account, const char* how) {
      players_->rebind(account, device);
      markChanged();
      players_->save();
      _log(account.name + " recovered their account on a new phone (" + how + ")");
      give(json::object{{"token", account.token}, {"name", account.name}, {"round", _info().toJson()}}, 200);
    };
    std::vector<PlayerRecord*> candidates;
    for (const auto& a : players_->all())
      if (RoundSeating::samePhone(a->ph, phone)) candidates.push_back(a.get());
    auto ours = [&](const json::value& r) { return _rcField(r, "device") == device && RoundSeating::samePhone(_rcField(r, "phone"), phone); };
    enum class Outcome { none, approved, gone, rightCode, pending, rejected, filed };
    Outcome outcome = Outcome::none;
    PlayerRecord* recovered = nullptr;
    _changeRecoveries([&](json::array& list) {
      const auto approved = std::find_if(list.begin(), list.end(), [&](const json::value& r) {
        return ours(r) && _rcField(r, "status") == "approved";
      });
      if (approved != list.end()) {
        recovered = players_->byToken(_rcField(*approved, "token"));
        outcome = recovered ? Outcome::approved : Outcome::gone;
        list.erase(approved);
        return true;
      }
      const auto right = std::find_if(candidates.begin(), candidates.end(),
                                      [&](const PlayerRecord* a) { return !a->rec.empty() && a->rec == code; });
      if (right != candidates.end()) {
        recovered = *right;
        outcome = Outcome::rightCode;
        const std::string token = recovered->token;
        _rcDrop(list, [&](const json::value& r) {
          return _rcField(r, "device") == device || _rcField(r, "token") == token;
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
      if (candidates.empty()) return false;
      outcome = Outcome::filed;
      _rcDrop(list, [&](const json::value& r) { return _rcField(r, "device") == device; });
      list.insert(list.begin(), json::object{{"id", _newCode(kRcCodeLength)},
                                             {"at", writeUtcTime(at)},
                                             {"device", device},
                                             {"phone", phone},
                                             {"token", candidates.front()->token},
                                             {"codeOk", false},
                                             {"ip", address},
                                             {"status", "pending"}});
      if (list.size() > kRcKept) list.erase(list.begin() + static_cast<std::ptrdiff_t>(kRcKept), list.end());
      return true;
    });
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
            "الرمز غير صحيح، وطلب استرجاع حسابك قيد مراجعة الإدارة. اكتب رمزك الصحيح ليُسترجع فوراً، أو انتظر موافقة "
            "الإدارة ثم اضغط «استرجاع» مرة أخرى بنفس الرقم",
            403);
      case Outcome::rejected:
        return refuse("رفضت إدارة اللعبة طلب استرجاع هذا الحساب. تواصل مع الدعم إن كان الحساب لك", 403);
      case Outcome::filed:
        attempt();
        _log("recovery request for " + candidates.front()->name + " (wrong code)");
        return refuse(
            "رمز الاسترجاع غير صحيح. إن كان رمزك صحيحاً فتأكد منه وجرّب مرة أخرى ليُسترجع حسابك فوراً. وإن فقدت الرمز، "
            "فقد أُرسل طلبك إلى إدارة اللعبة: حين توافق عليه، اضغط «استرجاع» مرة أخرى بنفس الرقم",
            403);
      case Outcome::none:
        break;
    }
    attempt();
    _log("failed recovery for " + phone);
    auto shared = std::make_shared<HttpReply>(std::move(reply));
    _registeredElsewhere(json::object{{"phone", phone}, {"device", ""}},
                         [this, shared, done](std::optional<std::string> where) {
                           _guard(done, [&] {
                             const std::string text =
                                 where ? "هذا الرقم مسجل في «" + *where + "» وليس في هذه الجولة: ارجع إلى قائمة الجولات واختر «" +
                                             *where + "» ثم استرجع حسابك منها"
                                       : "هذا الرقم غير مسجل في هذه الجولة. تأكد من الرقم ومن الجولة التي سجلت فيها";
                             _json(*shared, json::object{{"error", text}}, 404);
                             done(std::move(*shared));
                           });
                         });
  });
}

}  // namespace dravik
