#pragma once
// One proposal addressed to the player, as the diplomacy inbox lists it, with
// the player's answers: accept, refuse, the sender's dossier and, for a
// treaty, accepting on a sum the proposer pays or, for a supply contract, on a
// unit price of the player's own. Every answer is the "respond" command, but
// accepting a joint operation opens the join step instead. Keeps no state.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "model/proposals.h"
#include "ui/icons.h"

class QHBoxLayout;
class QLineEdit;

namespace dravik {

class GameController;

/// The type's icon, colour and default answer labels.
struct ProposalLook {
  Icon icon;
  unsigned int color = 0;
  QString accept;
  QString refuse;
};
ProposalLook proposalLook(ProposalType type);

struct ProposalCardView {
  Icon icon;
  unsigned int color = 0;
  QString title;
  QString body;
  QString expiresLine;                 // "ينتهي خلال N يوماً"
  std::optional<QString> supplyTerms;  // only for a supply contract's unit-price answer
  QString acceptLabel;
  QString refuseLabel;
  bool counterPrice = false;   // a treaty without a price asked
  bool unitPriceMode = false;  // a supply contract with its terms
  QString counterLabel;        // empty without a counter-price
};
ProposalCardView proposalCardView(const GameController& controller, const Proposal& proposal);

/// A positive number as typed back to the player: whole from 100, else 1 decimal from 10, else 2,
/// without trailing zeros or point.
QString proposalNumber(double x);

/// The unit-price dialog for a supply contract, for the field's text.
struct UnitPriceView {
  QString title;
  QString offerBlock;  // the offered and today's market price
  QString fieldLabel;
  QString prefill;
  double candidate = 0;  // P: millions per catalogue unit
  QString valueLine;     // empty while P is not above 0
  QString footer;
  bool sendEnabled = false;
};
UnitPriceView unitPriceView(const GameController& controller, const Proposal& proposal, const QString& text);

/// The counter-price dialog's text above its field.
QString counterPriceLine(const GameController& controller, const Proposal& proposal);
/// The sum the counter-price field asks for: above 0, or none (nothing is sent).
std::optional<double> counterPriceOf(const QString& text);

/// Accepting an operation opens its join step; every other answer goes as "respond".
void handleProposal(QWidget* context, GameController& controller, const Proposal& proposal, bool accept);
/// The dialog for the sum the proposer must pay; sends the accepting answer with it.
void priceAndAccept(QWidget* context, GameController& controller, const Proposal& proposal);
/// The dialog for the player's unit price of a supply contract; sends the accepting answer with it.
void unitPriceAndAccept(QWidget* context, GameController& controller, const Proposal& proposal);

class ProposalCard : public QWidget {
  Q_OBJECT

 public:
  ProposalCard(GameController& controller, Proposal proposal, QWidget* parent = nullptr);

  const Proposal& proposal() const { return proposal_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  /// Accept, refuse, and the sender's dossier.
  QHBoxLayout* answers_(const ProposalCardView& view);

  QPointer<GameController> controller_;
  Proposal proposal_;
  QColor edge_;
};

}  // namespace dravik
