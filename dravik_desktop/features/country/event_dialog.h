#pragma once
// The decision card: one waiting event in front of the player, its category,
// its title and text with the world's names filled in, and one button per
// choice listing what the choice does. The answer goes to the engine as the
// command "event"; nothing but a choice closes the card.

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/icons.h"

class QWidget;

namespace dravik {

class GameController;
class Navigator;
class Sim;
struct PendingEvent;

struct EventCategoryLook {
  QString label;  // empty for a category outside the table
  unsigned int color = 0;
};
/// The label and colour of an event category; amber and no label for any other.
EventCategoryLook eventCategory(std::string_view category);

struct EventChoiceView {
  QString label;
  std::vector<std::pair<QString, bool>> effects;  // (line, favourable), in the engine's order
};

struct EventDialogView {
  EventCategoryLook category;
  QString title;
  QString body;
  Icon icon;
  bool medieval = false;
  /// In catalogue order; a definition without choices offers "حسناً" alone, answered as choice 0.
  std::vector<EventChoiceView> choices;
};

inline constexpr const char* kEventAckText = "حسناً";

/// The card of `pending`, its texts filled for the answering country; none when the catalogue lacks it.
std::optional<EventDialogView> eventDialogView(const Sim& sim, const PendingEvent& pending);

/// One choice of the card: its label and, under it, one chip per effect line.
class ChoiceButton : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr unsigned int kMedievalBrown = 0xFF4A3320;

  ChoiceButton(const EventChoiceView& choice, QColor color, bool medieval, std::function<void()> action,
               QWidget* parent = nullptr);
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  bool medieval_;
};

/// Opens the card of `pending`; `done` once it has closed. An event the catalogue lacks shows
/// nothing: it is answered with choice 0 (the engine applies nothing) and `done` runs at once.
void showEventDialog(QWidget* context, GameController& controller, const PendingEvent& pending,
                     std::function<void()> done = {});

void registerEventDialog(Navigator& navigator);

}  // namespace dravik
