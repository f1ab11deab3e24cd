#pragma once
// What the council sheet shows, worked out afresh from the council and the world at each rebuild:
// the drafts with their votes, the resolutions in force and past, the president's card, the
// proposals, the violations board and the members.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/enums.h"

namespace dravik {

class GameController;

struct CouncilVoteChoice {
  QString label;
  int value = 0;
  bool selected = false;
};

/// A pending draft, or online a pending lift.
struct PendingCardView {
  std::int64_t id = 0;
  bool lift = false;  // the players' lift vote of an online round
  QString description;
  QString line;
  std::vector<QString> marks;              // online drafts: the permanent members' votes
  QString note;                            // lifts only
  std::vector<CouncilVoteChoice> choices;  // empty: the player has no vote
  QString success;                         // the toast of a recorded vote
};

struct InForceRowView {
  std::int64_t id = 0;
  QString text;
  QString liftLabel;  // empty: no lift button
};

struct PresidentCardView {
  bool own = false;
  QString headline;
  QString daysLeft;
  QString explanation;
};

struct ProposalSectionView {
  QString title;
  QString hint;  // online only
  bool hintAmber = false;
  std::vector<ResolutionType> types;
};

struct ViolationCardView {
  std::int64_t id = 0;
  int violator = -1;
  QString headline;
  QString text;
  QString age;
  bool hold = false;     // the three buttons that hold the violator to account
  bool dismiss = false;  // "إغلاق دون محاسبة"
};

struct CouncilChipView {
  QString label;
  bool own = false;
};

struct CouncilMembersView {
  std::vector<CouncilChipView> permanent;
  std::vector<CouncilChipView> elected;
  QString nextElection;
  bool campaign = false;
};

struct CouncilView {
  bool online = false;
  bool member = false;
  bool permanentMember = false;
  bool president = false;
  QString decisionsLabel;
  QString violationsLabel;
  QString thirdLabel;

  std::optional<QString> truceBanner;
  bool nothingLine = false;  // "لا مشاريع قرارات ولا قرارات سارية الآن."
  std::vector<PendingCardView> pending;
  std::vector<InForceRowView> inForce;
  std::optional<PresidentCardView> presidentCard;
  std::optional<ProposalSectionView> proposal;
  std::vector<QString> past;

  QString violationsLine;  // empty: the cards stand alone
  std::vector<ViolationCardView> violations;

  std::optional<CouncilMembersView> members;  // single player
};
CouncilView councilView(const GameController& controller);

}  // namespace dravik
