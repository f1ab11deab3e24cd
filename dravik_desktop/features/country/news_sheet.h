#pragma once
// The news sheet: the world's news, newest first, with the filters "أخبارنا"
// and "المهمة فقط", or only the breaking news when the ticker opens it.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "model/enums.h"

class QScrollArea;
class QVBoxLayout;

namespace dravik {

class GameController;
class GameState;

/// The colour of a news card's start edge.
unsigned int newsEdge(NewsKind kind);

struct NewsCard {
  QString title;
  QString body;  // empty: none
  QString date;
  unsigned int edge = 0;
  bool breaking = false;  // importance 3: red ground and "عاجل"
  bool heavy = false;     // importance 2 or more
};

struct NewsView {
  QString title;
  bool chips = true;
  std::vector<NewsCard> cards;
};

/// The cards of the world's news under the filters; breaking keeps importance 3 alone.
NewsView newsView(const GameState& state, bool breaking, bool ownOnly, bool importantOnly);

inline constexpr const char* kNoNewsText = "لا أخبار بعد";

class NewsSheet : public QWidget {
  Q_OBJECT

 public:
  NewsSheet(GameController& controller, bool breaking, QWidget* parent = nullptr);

  bool ownOnly() const { return ownOnly_; }
  bool importantOnly() const { return importantOnly_; }

 private:
  void rebuild_();

  QPointer<GameController> controller_;
  bool breaking_;
  bool ownOnly_ = false;
  bool importantOnly_ = false;
  QVBoxLayout* column_ = nullptr;
  QWidget* chips_ = nullptr;
  QScrollArea* scroll_ = nullptr;
};

/// Opens the sheet at 0.9 of the window; `done` when it closes.
void showNewsSheet(QWidget* context, GameController& controller, bool breaking = false,
                   std::function<void()> done = {});

}  // namespace dravik
