#pragma once
// The season sheet's invitation card: the player's invitation code and what it has brought, read
// once from the player's record.

#include <QWidget>

#include <optional>

#include "features/online/online_api.h"
#include "features/online/season_sheet_view.h"

namespace dravik {

class GameController;

/// The invitation card: reads the player's record once and shows nothing until it has one.
class InviteCard : public QWidget {
  Q_OBJECT

 public:
  InviteCard(GameController& controller, std::optional<OnlineApi> api, QWidget* parent = nullptr);
  const std::optional<InviteView>& view() const { return view_; }
  /// Whether the record's read has been answered (or was never made).
  bool answered() const { return answered_; }

 private:
  void build_();

  std::optional<InviteView> view_;
  bool answered_ = false;
};

}  // namespace dravik
