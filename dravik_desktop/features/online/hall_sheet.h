#pragma once
// The hall of fame: the finished rounds of the whole game with their best
// players, strongest bloc and biggest battles. It always comes from the
// official server, read once per opening of the sheet.

#include <QFuture>
#include <QString>
#include <QWidget>

#include <boost/json/array.hpp>

#include <functional>
#include <optional>
#include <vector>

#include "features/online/online_api.h"
#include "ui/navigator.h"

namespace dravik {

inline constexpr const char* kHallFailedText = "تعذّر تحميل قاعة المشاهير. تأكد من الإنترنت وحاول مجدداً";
inline constexpr const char* kHallEmptyText = "لم تنتهِ أي جولة بعد. كن أول الأبطال!";
inline constexpr const char* kHallNoServerText =
    "قاعة المشاهير تأتي من خادم الجولات، ولم يُحدَّد خادم بعد. اكتب عنوانه من «لعب أونلاين» ثم «اكتب عنوان "
    "الخادم».";

/// One round's card as shown.
struct HallCardView {
  QString title;                // name + " · " + end date
  std::vector<QString> top;     // medal, name, country and score
  std::optional<QString> bloc;  // the strongest bloc and its leader
  std::vector<QString> battles;
};

/// The cards of the rounds in the received order; entries that are not objects are skipped.
std::vector<HallCardView> hallView(const boost::json::array& rounds);

/// Reads the hall from `api` (the official server when none): its "rounds", an empty list
/// without them; a failure reaches the caller.
QFuture<boost::json::array> loadHall(std::optional<OnlineApi> api = std::nullopt);

/// The sheet's body: a spinner, then the failure hint, the empty hint or the cards.
class HallSheet : public QWidget {
  Q_OBJECT

 public:
  explicit HallSheet(std::optional<OnlineApi> api = std::nullopt, QWidget* parent = nullptr);

  bool pending() const { return pending_; }
  bool failed() const { return failed_; }
  /// No server to read it from (a build without an official server, none typed yet): nothing was asked.
  bool needsServer() const { return needsServer_; }
  const std::vector<HallCardView>& cards() const { return cards_; }

 Q_SIGNALS:
  void loaded();

 private:
  void show_();

  bool pending_ = true;
  bool failed_ = false;
  bool needsServer_ = false;
  std::vector<HallCardView> cards_;
  QWidget* content_ = nullptr;
};

/// Opens the sheet; it needs no session. `api` stands in for the official server (tests).
void showHallOfFame(QWidget* context, std::function<void()> done = {},
                    std::optional<OnlineApi> api = std::nullopt);

void registerHallSheet(Navigator& navigator);

}  // namespace dravik
