#pragma once
// A conversation's model: its title, information line, leader line, letters and input as they stand,
// worked out afresh at every rebuild.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/proposals.h"
#include "rules/titles.h"

namespace dravik {

class GameController;

/// The colour of group conversations: their send button and the bar of the post being answered.
inline constexpr unsigned int kThreadLightBlue = 0xFF7DD3FC;

inline constexpr const char* kForumInfo =
    "كل قادة العالم يقرؤون هنا. اضغط اسم أي دولة لتراسلها أو تعرض عليها معاهدة أو ترسل جيوشاً أو تتجسس عليها. "
    "اضغط مطولاً على رسالة لكتم دولة مزعجة.";
inline constexpr const char* kHallMemberInfo =
    "أنت عضو في المجلس: تكلم هنا مع باقي الأعضاء قبل التصويت. كل قادة العالم يقرؤون القاعة.";
inline constexpr const char* kHallOtherInfo =
    "يكتب هنا أعضاء مجلس الأمن فقط، ويقرأ الجميع. فز بمقعد في انتخابات المجلس لتشارك.";
struct LeaderLineView {
  QString text;  // the title, the leader and " · لاعب حقيقي" for a real player, before "· خيارات"
  std::optional<PlayerTitle> title;  // the real player's best title
  QString relation;
  unsigned int relationColor = 0;
  bool operator==(const LeaderLineView&) const = default;
};

struct ThreadChipView {
  QString label;
  const char* icon = "";
  bool war = false;  // the war room, else the treaty builder
  bool operator==(const ThreadChipView& o) const { return label == o.label && war == o.war; }
};

struct ThreadView {
  QString title;
  const char* icon = "forum";
  unsigned int iconColor = 0;
  bool group = false;
  QString info;                          // group conversations
  std::optional<LeaderLineView> leader;  // a country conversation
  QString emptyHint;
  std::vector<LeaderMessage> messages;  // oldest first
  bool clear = false;                   // a country conversation with letters
  std::optional<ThreadChipView> chip;   // a country conversation
  bool input = false;
  QString hint;
  unsigned int sendColor = 0;
};

/// The conversation `conversation` (a country, -1, -4, or -3 with `bloc`) as it stands.
ThreadView threadView(const GameController& controller, std::int64_t conversation,
                      const std::optional<std::string>& bloc);

}  // namespace dravik
