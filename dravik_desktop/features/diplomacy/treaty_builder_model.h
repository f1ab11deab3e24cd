#pragma once
// The treaty builder's model: the draft as the player leaves it (type, length and terms), the
// choices the sheet offers for it, the influence it costs and how likely a computer partner is to sign.

#include <QString>

#include <optional>
#include <vector>

#include "engine/diplomacy/treaty_draft.h"
#include "model/enums.h"

namespace dravik {

class GameController;

/// The least fee, and the fee ratio's scale: from the low end in steps, as many steps as offered.
inline constexpr double kTreatyMinFee = 0.1;
inline constexpr double kTreatyRatioLow = 0.7;
inline constexpr double kTreatyRatioStep = 0.05;
inline constexpr int kTreatyRatioSteps = 14;

/// The draft as the player leaves it; every value stays while the sheet is open, across types too.
struct TreatyBuilderState {
  TreatyType type = TreatyType::freeTrade;
  int years = 5;  // 0: permanent
  Good good = Good::oil;
  bool weSell = true;
  double quantity = 50;  // catalogue units a day
  double ratio = 1.0;    // of today's market price
  double feePerDay = 2;  // millions
  bool secret = false;
};

/// The start of a new draft: as above, with the era's first good where oil does not exist.
TreatyBuilderState treatyBuilderStart();

/// The thirteen types the builder offers, in the order shown.
const std::vector<TreatyType>& offeredTreatyTypes();
/// The lengths offered for a type: 30, 50 and permanent for the two base treaties, else 1, 3, 5, 10,
/// permanent.
std::vector<int> treatyDurations(TreatyType type);
/// "دائمة", "N سنة" above 10, else "N سنوات".
QString treatyDurationLabel(int years);

struct TreatyTypeChip {
  TreatyType type{};
  QString label;
  bool selected = false;
};

struct TreatyDurationChip {
  int years = 0;
  QString label;
  bool selected = false;
};

struct SupplyGoodChoice {
  Good good{};
  QString name;
};

/// The supply-contract block.
struct SupplyTermsView {
  double marketPrice = 0;  // M, millions per catalogue unit
  double cap = 10;         // Q: the quantity slider runs from 1 to it
  double quantity = 1;     // kept inside [1, Q]
  bool weSell = true;
  Good good{};
  std::vector<SupplyGoodChoice> goods;  // the era's goods in catalogue order
  QString quantityLine;
  QString priceLine;
  int ratioStep = 6;  // 0 … 14, 0.05 apart from 0.7
  QString valueLine;
};

/// The daily fee block of a base, port or transit treaty.
struct TreatyFeeView {
  QString section;
  double highest = 0.2;  // F
  double fee = 0.1;      // f, inside [0.1, F]
  QString line;
};

struct TreatyBuilderView {
  QString title;
  std::vector<TreatyTypeChip> types;
  QString description;
  std::optional<SupplyTermsView> supply;
  bool secretSwitch = false;  // online, the two pacts only
  bool secretOn = false;
  std::optional<TreatyFeeView> fee;
  std::vector<TreatyDurationChip> durations;
  QString note;  // empty: none
  bool humanPartner = false;
  QString humanLine;  // a human partner decides for itself
  double acceptance = 0;
  QString acceptanceText;
  unsigned int acceptanceColor = 0;
  QString costLine;
  bool exists = false;
  QString sendLabel;
  TreatyDraft draft;
};

/// The highest daily fee the player may offer, held to [0.2, 1e9].
double treatyFeeCeiling(const GameController& controller);
/// The quantity cap of a supply contract: the larger of 10 and 0.8 of the seller's last day's production.
double supplyQuantityCap(const GameController& controller, int partner, const TreatyBuilderState& state);
/// The colour of an acceptance chance: green above 0.6, amber above 0.35, else red.
unsigned int acceptanceColor(double chance);

/// Pulls the supply quantity into its bounds, as the supply block keeps it.
void keepSupplyInBounds(const GameController& controller, int partner, TreatyBuilderState& state);
/// The draft of the choices (the quantity as they stand; see keepSupplyInBounds).
TreatyDraft treatyDraftOf(const GameController& controller, int partner, const TreatyBuilderState& state);
/// Everything the sheet shows for the choices.
TreatyBuilderView treatyBuilderView(const GameController& controller, int partner,
                                    const TreatyBuilderState& state);

}  // namespace dravik
