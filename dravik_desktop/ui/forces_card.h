#pragma once
// The frame of the cards that show forces (armies, fleets, wings, defences).

class QColor;
class QWidget;

namespace dravik {

/// Paints a forces card: the era's card colour at 60% in a rounded frame, faint grey unless given.
void paintForcesCard(QWidget* card, const QColor& frame, double frameWidth = 1);
void paintForcesCard(QWidget* card);

}  // namespace dravik
