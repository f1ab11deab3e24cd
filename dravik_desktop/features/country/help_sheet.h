#pragma once
// The game's built-in guide: a fixed catalogue of topics under section
// headings, the search over it and the sheet that lists it (the button that
// opens it on a panel's topic is the kit's HelpButton).

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/icons.h"

class QLineEdit;
class QScrollArea;

namespace dravik {

struct HelpEntry {
  QString key;  // unique
  QString section;
  std::string_view iconName;  // a key `iconFor` knows
  QString title;
  QString body;

  Icon icon() const { return iconFor(iconName); }
};

/// The catalogue: 133 entries in a fixed order, built on first use and never changed.
const std::vector<HelpEntry>& helpCatalogue();
/// The entry of that key, or nullptr.
const HelpEntry* helpEntry(const QString& key);

/// One line of the sheet's list: a section heading, or one entry's card.
struct HelpLine {
  QString heading;                   // set for a heading
  const HelpEntry* entry = nullptr;  // set for a card
  bool unfolded = false;
};

/// What the sheet lists for a search text and a topic: the entries whose title or body holds the
/// text (trimmed) as a plain substring, all for an empty text, each run of one section under its
/// heading; the topic's card starts unfolded.
std::vector<HelpLine> helpLines(const QString& search, const std::optional<QString>& topic);

/// The sheet's body: the search field and the list, rebuilt on every change of the text.
class HelpSheet : public QWidget {
  Q_OBJECT

 public:
  explicit HelpSheet(std::optional<QString> topic, QWidget* parent = nullptr);

  const QString& search() const { return search_; }

 private:
  void rebuild_();
  /// Builds the next `cards` cards of the list, with the headings before them.
  void add_(int cards);

  std::optional<QString> topic_;
  QString search_;
  QLineEdit* field_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  // The list builds its cards as the reader scrolls towards them: the guide has some hundred and thirty.
  std::vector<HelpLine> lines_;
  std::size_t next_ = 0;  // the first line not built yet
  QWidget* list_ = nullptr;
  int headings_ = 0;
};

/// One entry: its icon and bold title, unfolding to its body on a press.
class HelpCard : public QWidget {
  Q_OBJECT

 public:
  HelpCard(const HelpEntry& entry, bool unfolded, QWidget* parent = nullptr);

  bool unfolded() const { return unfolded_; }
  void setUnfolded(bool unfolded);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const HelpEntry* entry_;
  bool unfolded_;
  QWidget* body_ = nullptr;  // built on the first unfolding
  IconView* chevron_ = nullptr;
};

/// Opens the sheet "دليل اللعبة" at 0.92 of the window, on `topic` when given; `done` when it closes.
void showHelpSheet(QWidget* context, std::optional<QString> topic = std::nullopt,
                   std::function<void()> done = {});

}  // namespace dravik
