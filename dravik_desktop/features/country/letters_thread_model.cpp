// A conversation's model: which letters it holds, the line about who reads it, the leader's line of a
// country conversation and whether the player may write, as the world stands now.
#include "features/country/letters_thread_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/country/letters_sheet.h"
#include "features/country/letters_views.h"
#include "game/game_controller.h"
#include "game/letters_markers.h"

#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "engine/politics/names.h"
#include "engine/politics/title_view.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// Builds the name part of the leader line. An index outside the country list leaves out title and
// name, so the result is then just the player mark, if any. The closing space stays in every case,
// since the text that follows on the row is joined on directly.
QString _leaderText(const GameState& s, int c, bool real) {
  QString text;
  if (c >= 0 && static_cast<std::size_t>(c) < s.countries.size()) {
    const CountryState& country = s.countries[static_cast<std::size_t>(c)];
    text = qtext(std::string(leaderTitle(country.government))) + QLatin1Char(' ') + qtext(country.leader);
  }
  if (real) text += QStringLiteral(" · لاعب حقيقي");
  return text + QLatin1Char(' ');
}

}  // namespace

// Works the whole view out from the present state and keeps nothing between calls. The bloc is
// tested first, so with one given the number in `conversation` is ignored; a number that is
// neither the hall nor the forum is taken as a country index.
ThreadView threadView(const GameController& controller, std::int64_t conversation,
                      const std::optional<std::string>& bloc) {
  const GameState& s = controller.state();
  const MessageSystem& messages = controller.sim().messages();
  const ThreadHead head = threadHead(controller, bloc ? kBlocConversation : conversation, bloc);
  ThreadView v{.title = head.title, .icon = head.icon, .iconColor = head.color};
  v.group = bloc || conversation == kForumConversation || conversation == kHallConversation;
  v.input = true;
  v.hint = v.group ? QStringLiteral("اكتب للعالم…") : QStringLiteral("اكتب رسالتك…");
  v.sendColor = v.group ? kThreadLightBlue : Kit::violet;

  if (bloc) {
    v.messages = messages.blocThread(*bloc);
    // A bloc no longer in the list leaves the names empty; its letters are still asked for by id.
    const auto it =
        std::find_if(s.blocs.begin(), s.blocs.end(), [&bloc](const Bloc& b) { return b.id == *bloc; });
    QString names;
    if (it != s.blocs.end())
      for (std::int64_t m : it->members) {
        if (!names.isEmpty()) names += QStringLiteral("، ");
        names += qtext(s.nameOf(static_cast<int>(m)));
      }
    v.info =
        QStringLiteral("محادثة خاصة بأعضاء التكتل فقط: ") + names + QStringLiteral(". لا يراها أحد غيرهم.");
    v.emptyHint = QStringLiteral("لا رسائل بعد: نسّق مع حلفائك هنا.");
  } else if (conversation == kHallConversation) {
    v.messages = messages.councilThread();
    // Membership decides both the information line and the input: other countries read the hall
    // but get no field to write in.
    const bool member = s.council.isMember(s.player);
    v.info = qtext(member ? kHallMemberInfo : kHallOtherInfo);
    v.emptyHint = QStringLiteral("القاعة هادئة: لم يتكلم أي عضو بعد.");
    v.input = member;
  } else if (conversation == kForumConversation) {
    v.messages = messages.worldThread();
    // Works on the view's own list, so a muted country's posts are hidden here and stay in the
    // stored thread.
    std::erase_if(v.messages, [&controller](const LeaderMessage& m) { return isMuted(controller, m.from); });
    v.info = qtext(kForumInfo);
    v.emptyHint = QStringLiteral("المنبر هادئ. كن أول من يتكلم!");
  } else {
    const int c = static_cast<int>(conversation);
    v.messages = keptThread(controller, c);
    v.emptyHint = QStringLiteral("ابدأ المحادثة: اكتب رسالتك بنفسك في الأسفل.");
    v.clear = !v.messages.empty();
    const bool war = s.atWar(s.player, c);
    // A country counts as a real player's only while an online session exists, so offline the mark
    // and the title stay away.
    const bool real = controller.online().session() != nullptr && s.isPlayer(c);
    LeaderLineView line{.text = _leaderText(s, c, real)};
    if (real) line.title = topTitleOf(controller.sim(), c);
    if (war) {
      line.relation = QStringLiteral("في حرب");
      line.relationColor = Kit::red;
    } else {
      const double r = s.relation(s.player, c);
      line.relation = QStringLiteral("العلاقة ") + QString::number(std::lround(r));
      // The bands test the unrounded relation: 20 is green, -20 is still grey. A relation of 19.6
      // is therefore written as 20 but coloured grey.
      line.relationColor = r >= 20 ? Kit::green : r < -20 ? Kit::red : Kit::grey;
    }
    v.leader = std::move(line);
    // War alone picks the chip, and its last field tells the receiver which of the two actions the
    // press means.
    v.chip = war ? ThreadChipView{QStringLiteral("غرفة الحرب وعرض السلام"), "flag", true}
                 : ThreadChipView{QStringLiteral("اقتراح معاهدة"), "description", false};
  }
  return v;
}

}  // namespace dravik
