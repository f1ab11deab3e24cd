// Command rows of letters, forum posts, press statements, the country's public
// description and the start protection of online rounds. The message and press
// handlers clean, screen and limit their texts; the description is cleaned here.
#include "engine/commands/actions.h"
#include "engine/core/chat_filter.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "engine/diplomacy/press_system.h"
#include "engine/season/season_system.h"
#include "model/json_util.h"

namespace dravik::actions {

namespace {

/// Control characters other than the line feed and angle brackets go; three or
/// more line feeds in a row become two; white space at the ends goes.
std::string cleanDescription(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (char ch : text) {
    auto byte = static_cast<unsigned char>(ch);
    if ((byte < 0x20 && byte != '\n') || ch == '<' || ch == '>') continue;
    kept.push_back(ch);
  }
  std::string out;
  out.reserve(kept.size());
  std::size_t run = 0;
  for (char ch : kept) {
    run = ch == '\n' ? run + 1 : 0;
    if (run <= 2) out.push_back(ch);
  }
  return std::string(trimmed(out));
}

}  // namespace

CommandResult endProtection(CommandExecutor& x, int country, const CommandArgs&) {
  return CommandResult::of(
      x.sim().season().waiveProtection(country),
      "أزلت حمايتك نهائياً: تستطيع الآن إعلان الحرب على أي لاعب بلا حماية، ويستطيع أي لاعب بلا "
      "حماية مهاجمتك");
}

CommandResult pressPost(CommandExecutor& x, int country, const CommandArgs& a) {
  std::string statement = a.optText("x");
  return CommandResult::of(x.sim().press().publish(country, statement), "نُشر بيانك في صحيفة العالم");
}

CommandResult bio(CommandExecutor& x, int country, const CommandArgs& a) {
  std::string text = cleanDescription(a.optText("x"));
  if (textLength(text) > 500) throw InvalidCommand("الوصف حتى 500 حرف");
  x.sim().state.countries[static_cast<std::size_t>(country)].bio = x.sim().chatFilter->clean(text).first;
  return CommandResult::done(text.empty() ? "حُذف الوصف" : "حُفظ وصف دولتك: يراه كل من يفتح معلوماتها");
}

CommandResult msg(CommandExecutor& x, int country, const CommandArgs& a) {
  int to = x.readLetterTo(country, a["c"]);
  std::string text = a.anyText("x");
  return CommandResult::of(x.sim().messages().send(country, to, text), "أُرسلت الرسالة");
}

CommandResult blocMsg(CommandExecutor& x, int country, const CommandArgs& a) {
  std::string bloc = a.anyText("b");
  std::string text = a.anyText("x");
  return CommandResult::of(x.sim().messages().sendBloc(country, bloc, text), "وصلت رسالتك لأعضاء التكتل");
}

CommandResult buyProtection(CommandExecutor& x, int country, const CommandArgs&) {
  return CommandResult::of(x.sim().season().buyProtection(country),
                           "اشتريت حماية 6 ساعات: لا حرب عليك ولا منك حتى تنتهي");
}

CommandResult ownerMsg(CommandExecutor& x, int country, const CommandArgs& a) {
  std::string text = a.anyText("x");
  return CommandResult::of(x.sim().messages().toOwner(country, text), "وصلت رسالتك إلى إدارة اللعبة");
}

CommandResult world(CommandExecutor& x, int country, const CommandArgs& a) {
  std::string text = a.anyText("x");
  std::optional<std::int64_t> replyTo = a.optNumber("re");
  return CommandResult::of(x.sim().messages().sendWorld(country, text, replyTo), "نُشرت في المنبر الدولي");
}

CommandResult councilMsg(CommandExecutor& x, int country, const CommandArgs& a) {
  std::string text = a.anyText("x");
  return CommandResult::of(x.sim().messages().sendCouncil(country, text), "وصلت رسالتك إلى قاعة المجلس");
}

}  // namespace dravik::actions
