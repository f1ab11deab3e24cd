#pragma once
// The producer unions of an online round: for every good with a union, its
// members with their shares and votes, the world price against the base price
// and the union's target; a member votes the price its union should aim at.
// The sheet reads the union system and sends only "unionVote".

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "model/enums.h"
#include "ui/navigator.h"

namespace dravik {

class GameController;
class LivePage;

inline constexpr double kUnionVoteLowest = 0.5;
inline constexpr double kUnionVoteHighest = 3;
inline constexpr int kUnionVoteSteps = 50;

inline constexpr const char* kUnionsBoxText =
    "السعر العالمي لكل مادة بيد الدول التي تنتجها: أكبر 10 لاعبين إنتاجاً لها ينضمون إلى اتحادها تلقائياً "
    "(الاتحاد يقوم بـ3 أعضاء "
    "على الأقل). كل عضو يصوّت على السعر بين 50% و300% من سعرها الأساسي، وسعر الاتحاد هو الصوت الأوسط حسب "
    "الإنتاج: الأكبر "
    "إنتاجاً أثقل صوتاً، لكن لا يتجاوز وزن عضو ربع الأصوات، ومن لم يصوّت يبقى صوته على السعر الحالي. يقترب "
    "السعر العالمي من "
    "سعر الاتحاد عُشر الفرق كل يوم، وبه تُحسب الواردات والصادرات اليومية وأسعار سوق الدول.";
inline constexpr const char* kUnionsEmptyText =
    "لا اتحادات الآن: يقوم الاتحاد حين ينتج المادة 3 لاعبين على الأقل";

struct UnionChipView {
  std::int64_t country = -1;
  QString flag;
  QString name;
  QString figures;  // " share%" and, with a vote, " · vote%"
  bool own = false;
};

struct UnionCardView {
  Good good{};
  QString icon;   // the catalogue's icon key
  QString title;  // "اتحاد منتجي …"
  bool member = false;
  QString priceLine;
  std::vector<UnionChipView> chips;
  // For a member only:
  double shown = 1;  // the draft, else the recorded vote, else the ratio, within 0.5 … 3
  QString voteLine;
  QString voteLabel;
  int sliderAt = 0;  // 0 … kUnionVoteSteps
};

/// The cards, the player's unions first, each group in the era's goods order; empty: no union.
std::vector<UnionCardView> unionsView(const GameController& controller,
                                      const std::map<Good, double>& drafts = {});
/// The vote a slider position stands for.
double unionVoteAt(int position);

class UnionsSheet : public QWidget {
  Q_OBJECT

 public:
  explicit UnionsSheet(GameController& controller, QWidget* parent = nullptr);

  void rebuild();
  const std::vector<UnionCardView>& cards() const { return cards_; }
  const std::map<Good, double>& drafts() const { return drafts_; }
  /// Moves the good's draft vote to the slider position and redraws its card's vote.
  void slide(Good good, int position);
  /// Sends the shown vote of the good; a success drops its draft.
  void sendVote(Good good);

 private:
  QWidget* build_();
  QWidget* _card(const UnionCardView& card, QWidget* parent);

  QPointer<GameController> controller_;
  std::vector<UnionCardView> cards_;
  std::map<Good, double> drafts_;
  LivePage* scroll_ = nullptr;
};

/// Opens the sheet at 0.94 of the window; `done` when it closes. Records no visit.
void showUnionsSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerUnionsSheet(Navigator& navigator);

}  // namespace dravik
