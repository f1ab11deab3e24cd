#pragma once
// The treaty builder: the player drafts one treaty for a partner chosen
// beforehand (its type, length and terms), sees what it costs in influence
// and how likely a computer partner is to sign, and sends it as the "treaty"
// command. Redrawn on the player's changes only, never on the game clock.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "features/diplomacy/treaty_builder_model.h"
#include "model/enums.h"
#include "ui/navigator.h"

#include "engine/diplomacy/treaty_draft.h"

class QVBoxLayout;

namespace dravik {

class GameController;

/// The sheet's body; redrawn on each change the player makes.
class TreatyBuilder : public QWidget {
  Q_OBJECT

 public:
  TreatyBuilder(GameController& controller, int partner, QWidget* parent = nullptr);

  const TreatyBuilderState& state() const { return state_; }
  /// The draft that the send button sends.
  TreatyDraft currentDraft() const;
  /// Changes the choices as a control does, and redraws.
  void change(const std::function<void(TreatyBuilderState&)>& edit);

 private:
  void rebuild_();
  QWidget* _supplyTerms(const SupplyTermsView& view, QWidget* parent);
  QWidget* feeBlock_(const TreatyFeeView& view, QWidget* parent);
  QWidget* estimate_(const TreatyBuilderView& view, QWidget* parent);
  void send_();

  QPointer<GameController> controller_;
  int partner_;
  TreatyBuilderState state_;
  QVBoxLayout* column_ = nullptr;
  QWidget* body_ = nullptr;
  bool sending_ = false;
};

/// Opens the builder for `partner` at 0.9 of the window; `done` when it closes.
void showTreatyBuilder(QWidget* context, GameController& controller, int partner,
                       std::function<void()> done = {});

void registerTreatyBuilder(Navigator& navigator);

}  // namespace dravik
