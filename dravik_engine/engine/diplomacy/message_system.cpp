// The channels: letters, bloc chats, the council hall and the world forum,
// with their screening, daily limits and trimming, and their reading.
#include "engine/diplomacy/message_system.h"

#include <algorithm>

#include "engine/core/chat_filter.h"
#include "engine/core/sim.h"

namespace dravik {

namespace {

// Takes players' messages into four kinds of channel that share one list in the game state, told
// apart by the addressee: a non-negative one is a country and makes the message a private letter.
// Each send function first checks the right to write where there is such a rule, then cleans and
// screens the text, refuses an empty or excessive message, and stores it through _add. Notices and
// computer answers come after storing. The reading functions filter the same list and return
// copies.
constexpr std::size_t kTextUnits = 280;
constexpr int kLettersPerDay = 8;  // also forum posts
constexpr int kGroupPostsPerDay = 16;
constexpr std::size_t kChannelPosts = 200;
constexpr std::size_t kPairLetters = 100;
constexpr std::size_t kWorldLetters = 8000;
// The third masked message within a real day brings the mute, and that only online.
constexpr int kMaskedBeforeMute = 3;

constexpr char kEmpty[] = "اكتب نص الرسالة";
constexpr char kTooMany[] = "أرسلت رسائل كثيرة اليوم، انتظر حتى الغد";

bool isLetter(const LeaderMessage& m) {
  return m.to >= 0;
}

// Matches both directions, so a pair's correspondence is counted and read as one.
bool betweenPair(const LeaderMessage& m, std::int64_t a, std::int64_t b) {
  return isLetter(m) && ((m.from == a && m.to == b) || (m.from == b && m.to == a));
}

// Removes at most one message, which is enough to hold a limit when messages are added singly. It
// relies on the list being in order of arrival, so that the first match is the oldest.
template <class Pred>
void dropOldestIfOver(std::vector<LeaderMessage>& list, std::size_t limit, Pred pred) {
  if (static_cast<std::size_t>(std::count_if(list.begin(), list.end(), pred)) <= limit) return;
  list.erase(std::find_if(list.begin(), list.end(), pred));
}

// U+202A..U+202E (embeddings, overrides) and U+2066..U+2069 (isolates) at text[i], three bytes in UTF-8.
// Left open in a letter they would reorder every line that quotes it.
bool reorderingMarkAt(std::string_view text, std::size_t i) {
  // The length check comes first so that the two bytes read below lie inside the text. All these
  // marks begin with the byte E2.
  if (i + 2 >= text.size() || static_cast<unsigned char>(text[i]) != 0xE2) return false;
  const auto b1 = static_cast<unsigned char>(text[i + 1]);
  const auto b2 = static_cast<unsigned char>(text[i + 2]);
  // For example, U+202E is E2 80 AE and U+2066 is E2 81 A6.
  return (b1 == 0x80 && b2 >= 0xAA && b2 <= 0xAE) || (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9);
}

}  // namespace

MessageSystem::MessageSystem(Sim& sim) : sim_(sim) {}

// Turns each run of whitespace into one space and drops it at both ends, so " a \n b " becomes "a
// b". The cut to 280 units comes last, so removed characters do not use up the limit.
std::string MessageSystem::clean(std::string_view text) {
  std::string collapsed;
  collapsed.reserve(text.size());
  bool space = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (reorderingMarkAt(text, i)) {
      // Together with the loop's own step this passes all three bytes of the mark.
      i += 2;
      continue;
    }
    if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v') {
      // The space is only noted here and written before the next visible character. Leading
      // whitespace is not noted, and a trailing space finds no character to precede.
      space = !collapsed.empty();
      continue;
    }
    if (space) collapsed += ' ';
    space = false;
    collapsed += ch;
  }
  return std::string(firstUnits(collapsed, kTextUnits));
}

std::string MessageSystem::_short(std::string_view text) {
  // The writer's words in a first-strong isolate: a Latin "hello?" inside the Arabic line keeps its "?" at
  // its own end, and a mark of its own cannot turn the line around (clean() drops those it could leave open).
  return "\u2068" + excerpt(text, 60) + "\u2069";
}

// A real day in game days: 144 at 10 minutes per day. Without a running clock, 30 game days stand
// in for it.
double MessageSystem::_realDay() const {
  const double m = sim_.state.settings.minutesPerDay;
  return m > 0 ? 1440 / m : 30;
}

// A real hour in game days: 6 at 10 minutes per day, or 1 day without a running clock.
double MessageSystem::_realHour() const {
  const double m = sim_.state.settings.minutesPerDay;
  return m > 0 ? 60 / m : 1;
}

// Counts the country's messages of the current game day across all channels together. After 10
// posts in a bloc chat a letter is refused, since its limit is 8, while 6 more group posts still
// pass.
int MessageSystem::_sentToday(int country) const {
  const GameState& s = sim_.state;
  return static_cast<int>(std::count_if(s.messages.begin(), s.messages.end(), [&](const LeaderMessage& m) {
    return m.from == country && m.day == s.day;
  }));
}

// Stores without screening or limits, which are the callers' part. Appending keeps the list in
// order of arrival, and afterwards the group the message belongs to is trimmed.
void MessageSystem::_add(std::int64_t from, std::int64_t to, std::string text,
                         std::optional<std::string> bloc, const LeaderMessage* reply) {
  GameState& s = sim_.state;
  LeaderMessage m;
  m.id = s.newId();
  m.day = s.day;
  m.from = from;
  m.to = to;
  m.text = std::move(text);
  m.bloc = std::move(bloc);
  if (reply) m.quote(*reply);
  s.messages.push_back(std::move(m));
  std::vector<LeaderMessage>& list = s.messages;
  if (to == kWorldChannel || to == kCouncilChannel) {
    dropOldestIfOver(list, kChannelPosts, [&](const LeaderMessage& x) { return x.to == to; });
  } else if (to == kBlocChannel) {
    // The parameter has been moved from, so the id is read back from the stored message. It is a
    // copy because erasing shifts the elements of the list.
    const std::optional<std::string> id = list.back().bloc;
    dropOldestIfOver(list, kChannelPosts,
                     [&](const LeaderMessage& x) { return x.to == kBlocChannel && x.bloc == id; });
  } else if (to >= 0) {
    dropOldestIfOver(list, kPairLetters, [&](const LeaderMessage& x) { return betweenPair(x, from, to); });
    // Caps the letters of all pairs together, dropping the oldest whoever wrote it. The loop also
    // brings down a list that is over by more than one.
    while (static_cast<std::size_t>(std::count_if(list.begin(), list.end(), isLetter)) > kWorldLetters) {
      list.erase(std::find_if(list.begin(), list.end(), isLetter));
    }
  }
}

// Returns the text to store, with insults masked, and keeps a tally for each country. A masked
// message is still sent; what repetition costs is the right to post on the forum.
std::string MessageSystem::_screen(int from, std::string text) {
  auto [masked, hits] = sim_.chatFilter->clean(text);
  if (hits == 0) return text;
  // A negative sender is no country, so there is nobody to count against or warn.
  if (from < 0) return masked;
  GameState& s = sim_.state;
  const std::string id = std::to_string(from);
  const double today = static_cast<double>(s.day);
  // The window opens with a masked message and does not slide. At 10 minutes per day, one on day 5
  // opens a window through day 148, and the next on day 149 starts a new count.
  if (today - s.stats.valueOr("bw_d_" + id, -1e9) >= _realDay()) {
    s.stats.insertOrAssign("bw_d_" + id, today);
    s.stats.insertOrAssign("bw_n_" + id, 0);
  }
  const double count = s.stats.valueOr("bw_n_" + id, 0) + 1;
  s.stats.insertOrAssign("bw_n_" + id, count);
  // Offline, or at the first and second hit online, the sender is just warned.
  if (!s.settings.online || count < kMaskedBeforeMute) {
    sim_.notify(from,
                SimNotice(NoticeKind::warning,
                          "أُخفيت كلمات نابية في رسالتك. تكرارها 3 مرات في اليوم يمنعك من المنبر العام ساعة",
                          {.topic = "message"}));
    return masked;
  }
  // A longer mute set by the owner stays, and stays the owner's.
  const double until = today + _realHour();
  // At 10 minutes per day a mute set on day 100 runs to day 106. One already lasting to day 200
  // stays, while one ending on day 103 is replaced, and the owner's mark goes with it so that the
  // sender is told the right reason.
  if (until > s.stats.valueOr("bw_mute_" + id, -1)) {
    s.stats.insertOrAssign("bw_mute_" + id, until);
    s.stats.erase("om_" + id);
  }
  // Starting again from zero means another three masked messages are needed for the next mute.
  s.stats.insertOrAssign("bw_n_" + id, 0);
  sim_.notify(from,
              SimNotice(NoticeKind::warning, "مُنعت من الكتابة في المنبر العام ساعة حقيقية بسبب تكرار الشتائم",
                        {.alert = true, .topic = "message"}));
  return masked;
}

// A player receives a notice and answers in person; any other addressee answers at once through
// _answer.
std::optional<std::string> MessageSystem::send(int country, int addressee, std::string_view text) {
  GameState& s = sim_.state;
  std::string body = _screen(country, clean(text));
  if (body.empty()) return std::string(kEmpty);
  if (_sentToday(country) >= kLettersPerDay) return std::string(kTooMany);
  // The body is copied, not moved, because the notice or the answer still needs it.
  _add(country, addressee, body);
  if (s.isPlayer(addressee)) {
    sim_.notify(addressee,
                SimNotice(NoticeKind::diplomacy, "رسالة من " + leaderOf(country) + ": " + _short(body),
                          {.alert = s.isPlayer(country), .topic = "message"}));
  } else {
    _answer(country, addressee, body);
  }
  return std::nullopt;
}

std::optional<std::string> MessageSystem::sendBloc(int country, std::string_view blocId,
                                                   std::string_view text) {
  GameState& s = sim_.state;
  auto bloc = std::find_if(s.blocs.begin(), s.blocs.end(), [&](const Bloc& b) { return b.id == blocId; });
  // An unknown bloc and a bloc the country does not belong to get the same refusal, before any
  // screening.
  if (bloc == s.blocs.end() ||
      std::find(bloc->members.begin(), bloc->members.end(), country) == bloc->members.end()) {
    return std::string("لست عضواً في هذا التكتل");
  }
  std::string body = _screen(country, clean(text));
  if (body.empty()) return std::string(kEmpty);
  if (_sentToday(country) >= kGroupPostsPerDay) return std::string(kTooMany);
  _add(country, kBlocChannel, body, bloc->id);
  const std::string notice = "محادثة " + bloc->name + ": " + s.nameOf(country) + ": " + _short(body);
  for (std::int64_t member : bloc->members) {
    const int m = static_cast<int>(member);
    // Members without a human get no notice, and no computer member answers in this chat.
    if (m == country || !s.isHuman(m)) continue;
    sim_.notify(m, SimNotice(NoticeKind::diplomacy, notice, {.alert = true, .topic = "message"}));
  }
  return std::nullopt;
}

std::optional<std::string> MessageSystem::sendCouncil(int country, std::string_view text) {
  GameState& s = sim_.state;
  // Membership limits writing alone; councilThread does not check the reader.
  if (!s.council.isMember(country)) return std::string("الكتابة لأعضاء مجلس الأمن فقط، والقراءة للجميع");
  std::string body = _screen(country, clean(text));
  if (body.empty()) return std::string(kEmpty);
  if (_sentToday(country) >= kGroupPostsPerDay) return std::string(kTooMany);
  _add(country, kCouncilChannel, body);
  const std::string notice = "قاعة مجلس الأمن: " + s.nameOf(country) + ": " + _short(body);
  for (std::int64_t member : s.council.members()) {
    const int m = static_cast<int>(member);
    if (m == country || !s.isHuman(m)) continue;
    sim_.notify(m, SimNotice(NoticeKind::diplomacy, notice, {.topic = "message"}));
  }
  return std::nullopt;
}

std::optional<std::string> MessageSystem::sendWorld(int country, std::string_view text,
                                                    std::optional<std::int64_t> replyTo) {
  GameState& s = sim_.state;
  // Checked before screening, so the post that brings on a mute is itself still published in
  // masked form, and the mute holds from the next one.
  if (const double left = mutedFor(country); left > 0) {
    return "ممنوع من الكتابة في المنبر العام " + _wait(left) +
           (mutedByOwner(country) ? " بقرار من إدارة اللعبة" : " بسبب الشتائم المتكررة");
  }
  std::string body = _screen(country, clean(text));
  if (body.empty()) return std::string(kEmpty);
  if (_sentToday(country) >= kLettersPerDay) return std::string(kTooMany);
  std::optional<LeaderMessage> quoted;
  if (replyTo) {
    auto it = std::find_if(s.messages.begin(), s.messages.end(),
                           [&](const LeaderMessage& m) { return m.to == kWorldChannel && m.id == *replyTo; });
    // A quoted post may have been trimmed since the writer saw it. The reply is then refused, not
    // posted without its quote.
    if (it == s.messages.end()) return std::string("الرسالة التي ترد عليها لم تعد في المنبر");
    quoted = *it;  // a copy: storing the reply may trim the quoted post away
  }
  _add(country, kWorldChannel, body, std::nullopt, quoted ? &*quoted : nullptr);
  // Skips the owner's posts, whose sender is negative, as well as replies to oneself and to
  // computer leaders.
  if (quoted && quoted->from >= 0 && quoted->from != country && s.isPlayer(static_cast<int>(quoted->from))) {
    sim_.notify(static_cast<int>(quoted->from),
                SimNotice(NoticeKind::diplomacy,
                          "ردّ " + senderName(country) + " على رسالتك في المنبر: " + _short(body),
                          {.topic = "message"}));
  }
  // Comes after storing, so a leader's answer stands below the post it answers.
  _forumAnswer(country, body);
  return std::nullopt;
}

// ---- reading ---------------------------------------------------------------------------------

namespace {

// Keeps the stored order, oldest first. The copies remain valid when later messages trim the list.
template <class Pred>
std::vector<LeaderMessage> select(const std::vector<LeaderMessage>& list, Pred pred) {
  std::vector<LeaderMessage> out;
  std::copy_if(list.begin(), list.end(), std::back_inserter(out), pred);
  return out;
}

}  // namespace

std::vector<LeaderMessage> MessageSystem::thread(int a, int b) const {
  return select(sim_.state.messages, [&](const LeaderMessage& m) { return betweenPair(m, a, b); });
}

std::vector<LeaderMessage> MessageSystem::worldThread() const {
  return select(sim_.state.messages, [](const LeaderMessage& m) { return m.to == kWorldChannel; });
}

std::vector<LeaderMessage> MessageSystem::councilThread() const {
  return select(sim_.state.messages, [](const LeaderMessage& m) { return m.to == kCouncilChannel; });
}

std::vector<LeaderMessage> MessageSystem::blocThread(std::string_view blocId) const {
  // The bloc id is optional, so its presence is tested before it is read.
  return select(sim_.state.messages,
                [&](const LeaderMessage& m) { return m.to == kBlocChannel && m.bloc && *m.bloc == blocId; });
}

std::vector<int> MessageSystem::correspondents(int country) const {
  std::vector<int> out;
  const std::vector<LeaderMessage>& list = sim_.state.messages;
  // Walks from the newest letter back and keeps the first sight of each partner, so the latest
  // contact comes first. Letters exchanged with 4, then 7, then 4 again give 4, 7.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (!isLetter(*it) || (it->from != country && it->to != country)) continue;
    const int other = static_cast<int>(it->from == country ? it->to : it->from);
    // Negative senders are not countries and are left out.
    if (other >= 0 && std::find(out.begin(), out.end(), other) == out.end()) out.push_back(other);
  }
  return out;
}

}  // namespace dravik
