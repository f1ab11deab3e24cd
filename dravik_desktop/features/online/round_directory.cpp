#include "features/online/round_directory.h"

#include <QPromise>

#include <algorithm>

#include <boost/json.hpp>

#include "core/qt_text.h"
#include "features/online/online_prefs.h"

namespace dravik {
namespace {

constexpr int kMeTries = 2;

// Adds the entries of one server list: a known address is replaced where it stands (the list may rename
// it), a new one goes at the end, named by its place when the list gives no name.
void _dirMerge(std::vector<ServerEntry>& list, const json::array& items) {
  for (const json::value& item : items) {
    if (!item.is_object()) continue;
    const json::value* address = item.get_object().if_contains("address");
    if (!address || !address->is_string() || address->get_string().empty()) continue;
    ServerEntry entry;
    entry.address = qtext(std::string_view(address->get_string()));
    const json::value* name = item.get_object().if_contains("name");
    if (name && name->is_string() && !name->get_string().empty())
      entry.name = qtext(std::string_view(name->get_string()));
    else
      entry.name = qtext("جولة ") + QString::number(list.size() + 1);
    auto same = std::find_if(list.begin(), list.end(), [&](const ServerEntry& e) { return e.address == entry.address; });
    if (same != list.end())
      *same = entry;
    else
      list.push_back(entry);
  }
}

struct DirServers {
  std::vector<ServerEntry> builtIn;
  std::vector<ServerEntry> list;
  std::size_t next = 0;
  QPromise<std::vector<ServerEntry>> promise;
};

void _dirAsk(const std::shared_ptr<DirServers>& s) {
  if (s->next >= s->builtIn.size()) {
    s->promise.addResult(s->list);
    s->promise.finish();
    return;
  }
  const ServerEntry& entry = s->builtIn[s->next++];
  QFuture<json::array> answer;
  try {
    answer = OnlineApi::at(entry.address).servers();
  } catch (const OnlineException&) {
    return _dirAsk(s);
  }
  answer.then([s](QFuture<json::array> done) {
    try {
      _dirMerge(s->list, done.result());
    } catch (const OnlineException&) {
      // A server that cannot tell its list leaves the list as it is.
    } catch (...) {
      s->promise.setException(std::current_exception());
      s->promise.finish();
      return;
    }
    _dirAsk(s);
  });
}

struct DirMe {
  std::shared_ptr<OnlinePrefs> prefs;
  OnlineApi api;
  QString address;
  std::int64_t round = 0;
  QString token;
  int left = kMeTries;
  QPromise<json::object> promise;

  void give(const json::object& view) {
    promise.addResult(view);
    promise.finish();
  }
};

void _dirAskMe(const std::shared_ptr<DirMe>& t) {
  t->api.me(t->token).then([t](QFuture<json::object> answer) {
    try {
      const json::object view = answer.result();
      t->prefs->saveMe(t->address, t->round, view);
      return t->give(view);
    } catch (const OnlineException& e) {
      if (e.status == 404) {
        t->prefs->saveMe(t->address, t->round, {});
        return t->give({});
      }
    } catch (...) {
    }
    if (--t->left > 0) return _dirAskMe(t);
    t->give(t->prefs->meFor(t->address, t->round));
  });
}

}  // namespace

struct DirLoad {
  std::vector<std::optional<RoundListing>> places;
  std::size_t waiting = 0;
  std::exception_ptr fault;
  QPromise<std::vector<RoundListing>> promise;

  // The value of one server's step into `out`; false, with the server let go, when it failed. A failure
  // that is not the server's own answer fails the whole load.
  template <class T>
  bool take(QFuture<T>& step, T& out) {
    try {
      out = step.result();
      return true;
    } catch (const OnlineException&) {
    } catch (...) {
      fault = std::current_exception();
    }
    settle();
    return false;
  }

  void settle() {
    if (--waiting > 0) return;
    if (fault) {
      promise.setException(fault);
    } else {
      std::vector<RoundListing> found;
      for (auto& slot : places)
        if (slot) found.push_back(std::move(*slot));
      if (found.empty())
        promise.setException(std::make_exception_ptr(OnlineException(qtext(OnlineText::noServers))));
      else
        promise.addResult(std::move(found));
    }
    promise.finish();
  }
};

bool RoundListing::mine() const {
  if (!token) return false;
  auto isTrue = [this](const char* key) {
    const json::value* v = me.if_contains(key);
    return v && v->is_bool() && v->get_bool();
  };
  return isTrue("registered") || isTrue("playing") || me.contains("pendingAr");
}

std::vector<ServerEntry> RoundDirectory::builtInServers(const OnlinePrefs& prefs) {
  const QString address = prefs.officialAddress();
  if (address.isEmpty()) return {};
  return {ServerEntry{qtext("جولة 1"), address}};
}

RoundDirectory::RoundDirectory(std::shared_ptr<OnlinePrefs> prefs) : RoundDirectory(prefs, builtInServers(*prefs)) {}

RoundDirectory::RoundDirectory(std::shared_ptr<OnlinePrefs> prefs, std::vector<ServerEntry> builtIn)
    : prefs_(std::move(prefs)), builtIn_(std::move(builtIn)) {}

QFuture<std::vector<ServerEntry>> RoundDirectory::servers() const {
  auto s = std::make_shared<DirServers>();
  s->builtIn = builtIn_;
  s->list = builtIn_;
  s->promise.start();
  QFuture<std::vector<ServerEntry>> out = s->promise.future();
  _dirAsk(s);
  return out;
}

QFuture<std::vector<RoundListing>> RoundDirectory::load() const {
  auto state = std::make_shared<DirLoad>();
  state->promise.start();
  QFuture<std::vector<RoundListing>> out = state->promise.future();
  const RoundDirectory self = *this;
  servers().then([self, state](QFuture<std::vector<ServerEntry>> listed) {
    std::vector<ServerEntry> list;
    try {
      list = listed.result();
    } catch (...) {
      state->promise.setException(std::current_exception());
      state->promise.finish();
      return;
    }
    state->places.resize(list.size());
    state->waiting = list.size() + 1;  // one more, let go once every server has been asked
    for (std::size_t i = 0; i < list.size(); ++i) self.list_(state, i, list[i]);
    state->settle();
  });
  return out;
}

void RoundDirectory::list_(const std::shared_ptr<DirLoad>& state, std::size_t slot, const ServerEntry& entry) const {
  std::optional<OnlineApi> api;
  try {
    api = OnlineApi::at(entry.address);
  } catch (const OnlineException&) {
    return state->settle();
  }
  const RoundDirectory self = *this;
  api->round().then([self, state, entry, api = *api, slot](QFuture<RoundInfo> asked) {
    RoundInfo round;
    if (!state->take(asked, round)) return;
    const std::optional<QString> token = self.prefs_->tokenFor(entry.address, round.id);
    if (!token) {
      state->places[slot] = RoundListing{entry, api, round, token, {}};
      return state->settle();
    }
    self.accountFor(api, entry.address, round.id, *token)
        .then([state, entry, api, round, token, slot](QFuture<json::object> view) {
          json::object me;
          if (!state->take(view, me)) return;
          state->places[slot] = RoundListing{entry, api, round, token, std::move(me)};
          state->settle();
        });
  });
}

QFuture<json::object> RoundDirectory::accountFor(const OnlineApi& api, const QString& address,
                                                 std::int64_t round, const QString& token) const {
  auto tries = std::make_shared<DirMe>(DirMe{prefs_, api, address, round, token});
  tries->promise.start();
  QFuture<json::object> out = tries->promise.future();
  _dirAskMe(tries);
  return out;
}

}  // namespace dravik
