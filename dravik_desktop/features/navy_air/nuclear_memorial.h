#pragma once
// The lasting card of a province a nuclear strike turned into grey land: who
// struck it, when, and how many died. The map's selection card shows the
// compact form, the province sheet the full one.

#include <QString>
#include <QWidget>

namespace dravik {

class GameState;
struct NuclearScar;

/// "استُهدفت بالسلاح النووي من …": attacker, date and the dead.
QString nuclearMemorialText(const GameState& state, const NuclearScar& scar);

class NuclearMemorial : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kCompactTextSize = 11.5;
  static constexpr double kFullTextSize = 12.5;

  NuclearMemorial(const GameState& state, const NuclearScar& scar, bool compact, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace dravik
