/*
 * Builds a searchable sheet of game features, along with short navigation chains that take the
 * player to a build site, a country or the court. The sheet fills itself once with the whole
 * catalogue and again on each change of the search text: the text is normalized, features are
 * scored and ranked, unavailable ones are dropped, and the rest become clickable rows. A click
 * closes the sheet first and then runs the feature's own open function on the widget that opened
 * the finder. Results are passed around as pointers into the list returned by features(), so that
 * list must stay in place while a finder is open.
 */
#include "features/game/feature_finder.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

#include "core/arabic_letters.h"
#include "core/theme/accent_colors.h"
#include "game/game_controller.h"
#include "game/services/audio_service.h"
#include "ui/game_sheet.h"
#include "ui/later.h"
#include "ui/navigator.h"
#include "ui/sheet_body.h"
#include "ui/widgets.h"

#include "model/game_state.h"
#include "rules/era.h"

namespace dravik {

// ---- The chains ---------------------------------------------------------------------------------

void findBuildSite(QWidget* context, GameController& controller, std::function<void()> done) {
  // The province is picked later, when the screen or the game may already be gone. QPointer turns
  // null when its object is destroyed, so the callback can test both before using them.
  const QPointer<QWidget> opener(context);
  const QPointer<GameController> target(&controller);
  navigate(context, &controller, PickOwnProvince{},
           [opener, target, done = std::move(done)](std::optional<std::int64_t> province) {
             // Without a choice, or with either object gone, the chain ends here and done runs at
             // once. Otherwise done is handed to the second navigation, so this function never
             // calls it on that path. An empty done is allowed.
             if (!province || !opener || !target) {
               if (done) done();
               return;
             }
             navigate(opener.data(), target.data(),
                      ShowProvinceSheet{.province = *province, .openBuild = true}, done);
           });
}

void findCountry(QWidget* context, GameController& controller, const QString& prompt,
                 std::function<void()> done) {
  const QPointer<QWidget> opener(context);
  const QPointer<GameController> target(&controller);
  navigate(context, &controller, PickCountry{.title = prompt},
           [opener, target, done = std::move(done)](std::optional<std::int64_t> country) {
             // The same rule as in findBuildSite: a chain that stops early reports done itself,
             // and one that goes on leaves it to the country sheet.
             if (!country || !opener || !target) {
               if (done) done();
               return;
             }
             navigate(opener.data(), target.data(), ShowCountrySheet{.country = *country}, done);
           });
}

void findCourt(QWidget* context, GameController& controller, std::function<void()> done) {
  // The court sheet is shown only in a medieval game; any other era gets a help topic instead, and
  // done is passed on either way.
  if (controller.state().medieval())
    navigate(context, &controller, ShowCourtSheet{}, std::move(done));
  else
    navigate(context, &controller, ShowHelpSheet{.topic = QStringLiteral("m_crown")}, std::move(done));
}

// ---- Search -------------------------------------------------------------------------------------

QString finderNormalized(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // These code points are the Arabic short vowel, tanwin, shadda and sukun marks. Dropping them
    // lets a word typed without marks match a vocalized one, provided both sides pass through this
    // function.
    if (u >= 0x064B && u <= 0x0652) continue;
    out += foldedLetter(c);
  }
  return out.toLower();
}

namespace {

QStringList words(const QString& text) {
  static const QRegularExpression space(QStringLiteral("\\s+"));
  // Skipping empty parts means a blank text gives an empty list, which searchFeatures relies on to
  // recognize a query with no words.
  return text.split(space, Qt::SkipEmptyParts);
}

}  // namespace

// Adds up the best match of each query word: 3 in the title, 2 for a whole word elsewhere, 1 for a
// mere fragment. A word that matches nothing adds 0 but does not rule the feature out, so extra
// words in a query do no harm.
int featureScore(const Feature& feature, const QString& query) {
  static const QRegularExpression pieceBreak(QStringLiteral("[\\s\\x{060C},\\x{2026}]+"));
  const QStringList asked = words(finderNormalized(query));
  const QString t = finderNormalized(feature.title);
  const QString all = t + QLatin1Char(' ') + finderNormalized(feature.subtitle) + QLatin1Char(' ') +
                      finderNormalized(feature.keywords);
  const QStringList pieces = all.split(pieceBreak, Qt::SkipEmptyParts);
  const QStringList titleWords = t.split(QLatin1Char(' '));
  int score = 0;
  for (const QString& w : asked) {
    // Short words must equal a whole title word to earn 3, because a few letters turn up inside
    // unrelated words. With the title "Peace offer", "offer" scores 3 as a fragment of four or
    // more letters, while "off" fails here and as a piece, and scores 1.
    if (t.contains(w) && (w.size() >= 4 || titleWords.contains(w)))
      score += 3;
    else if (pieces.contains(w))
      score += 2;
    else if (all.contains(w))
      score += 1;
  }
  return score;
}

std::vector<const Feature*> searchFeatures(const QString& query) {
  const std::vector<Feature>& list = features();
  std::vector<const Feature*> out;
  // With no words to score, every feature would get 0 and be dropped, so the whole catalogue is
  // returned in its own order instead.
  if (words(finderNormalized(query)).isEmpty()) {
    for (const Feature& f : list) out.push_back(&f);
    return out;
  }
  std::vector<std::pair<const Feature*, int>> ranked;
  for (const Feature& f : list)
    if (const int s = featureScore(f, query); s > 0) ranked.emplace_back(&f, s);
  // Equal scores keep catalogue order.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [f, s] : ranked) out.push_back(f);
  return out;
}

// ---- The finder sheet ---------------------------------------------------------------------------

namespace {

/// One result row: the tinted icon square, title over subtitle, and a chevron.
class FeatureTile : public EraCardButton {
 public:
  FeatureTile(const Feature& feature, std::function<void()> choose, QWidget* parent)
      : EraCardButton(std::move(choose), parent), color_(QColor::fromRgba(feature.color)) {
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    QColor tint = color_;
    tint.setAlphaF(0.16);
    // Painted: a style sheet on each of the finder's seventy squares made each a style of its own.
    auto* square = new RoundedFill(tint, 10, this);
    square->setFixedSize(40, 40);
    auto* inner = new QHBoxLayout(square);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(new IconView(feature.icon, 22, color_, square), 0, Qt::AlignCenter);
    row->addWidget(square);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(new LineText(feature.title, kitFont(14, 700), Qt::white, this));
    // The medieval subtitle is optional; when it is empty the ordinary one is shown even in a
    // medieval game.
    const QString& subtitle =
        isMedieval() && !feature.medievalSubtitle.isEmpty() ? feature.medievalSubtitle : feature.subtitle;
    text->addWidget(new LineText(subtitle, 11.5, 500, QColor::fromRgba(Kit::grey), this));
    row->addLayout(text, 1);
    row->addWidget(new IconView(iconNamed("chevron_left"), 20, QColor::fromRgba(Kit::grey), this));
  }

 private:
  QColor color_;
};

// The rows built before the results' first frame: more than the sheet shows at once in a tall
// window (a row takes some 80 px). Building all hundred and more first kept the click waiting.
constexpr std::size_t kFinderFirstRows = 20;

/// Rows from..to of the results into the list, above its closing stretch; a blank query heads each
/// category's run.
void addFinderRows(QWidget* list, const std::vector<const Feature*>& results, std::size_t from,
                   std::size_t to, bool headers, const std::function<void(const Feature*)>& choose) {
  AboveStretch below(list);
  // Compares with the previous entry of the full results, not of this batch, so a category that
  // crosses the batch boundary does not get a second header.
  const auto startsRun = [&results](std::size_t i) {
    return i == 0 || results[i - 1]->category != results[i]->category;
  };
  int runs = 0;
  // Counts the headers of earlier batches so that object names go on without repeats. If three
  // runs start before row 20, the first header added from there on is finder-header-3.
  for (std::size_t i = 0; headers && i < from; ++i) runs += startsRun(i);
  const Feature* first = features().data();
  for (std::size_t i = from; i < to; ++i) {
    const Feature* f = results[i];
    if (headers && startsRun(i)) {
      QLabel* header = plainLabel(f->category, 13, 900, QColor::fromRgba(Kit::grey), list);
      header->setObjectName(QStringLiteral("finder-header-%1").arg(runs++));
      below.add(header);
    }
    auto* tile = new FeatureTile(
        *f, [choose, f] { choose(f); }, list);
    // The number is the feature's position in the catalogue, not its row, so a tile keeps its name
    // however the results are ranked. The subtraction is valid only for pointers into the
    // features() list.
    tile->setObjectName(QStringLiteral("feature-%1").arg(f - first));
    below.add(tile);
  }
}

QWidget* resultsView(const QString& query, SheetRoute& sheet, const QPointer<QWidget>& opener,
                     const QPointer<GameController>& target) {
  std::vector<const Feature*> results = searchFeatures(query);
  const bool online = target && target->online().session();
  // Filtering after the search keeps the ranking. A missing controller counts as offline, and the
  // session is read anew for each query.
  std::erase_if(results, [online](const Feature* f) { return !featureOffered(*f, online); });
  if (results.empty()) {
    auto* hint =
        new EmptyHint(QStringLiteral("ما لقيت شي بهالاسم. جرّب كلمة ثانية."), iconNamed("search_off"));
    hint->setObjectName(QStringLiteral("finder-empty"));
    return hint;
  }
  const bool headers = query.trimmed().isEmpty();
  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("finder-results"));
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  // The stretch must exist before the first rows, which are inserted above it. It takes the spare
  // height, so a short list stays at the top.
  column->addStretch(1);
  QPointer<SheetRoute> route(&sheet);
  // Holds guarded pointers because a click can come long after the rows were built. The feature
  // opens from the original opener, since the sheet holding the tile is being closed, and it
  // receives an empty callback.
  const std::function<void(const Feature*)> choose = [route, opener, target](const Feature* f) {
    if (route) route->close();
    if (opener && target && f->open) f->open(opener.data(), *target, {});
  };
  const std::size_t first = std::min(results.size(), kFinderFirstRows);
  addFinderRows(list, results, 0, first, headers, choose);
  // The remainder follows once the list has been painted: 130 results give 20 rows now and 110
  // later, while 12 results need no second pass. The vector is moved into the callback, so it must
  // not be used here afterwards.
  if (first < results.size())
    afterFirstPaint(list, [list, results = std::move(results), first, headers, choose] {
      addFinderRows(list, results, first, results.size(), headers, choose);
    });
  return list;
}

}  // namespace

void showFeatureFinder(QWidget* context, GameController& controller, std::function<void()> done) {
  const QPointer<QWidget> opener(context);
  const QPointer<GameController> target(&controller);
  showGameSheetThen(
      context,
      [opener, target](SheetRoute& sheet) -> QWidget* {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(14, 4, 14, 12);
        column->setSpacing(10);
        QLineEdit* field =
            addSearchBox(column, body, QStringLiteral("finder-box"), QStringLiteral("finder-search"),
                         isMedieval() ? QStringLiteral("اكتب ما تريد: بناء، سلام، تحالف، حصار…")
                                      : QStringLiteral("اكتب ما تريد: مصنع، سلام، تحالف، صواريخ…"));
        auto* scroll = new QScrollArea(body);
        scroll->setObjectName(QStringLiteral("finder-scroll"));
        makeClearScroll(scroll);
        column->addWidget(scroll, 1);
        SheetRoute* route = &sheet;
        auto fill = [scroll, route, opener, target](const QString& query) {
          // takeWidget hands ownership back, so the old results have to be deleted here.
          // deleteLater puts that off until control returns to the event loop, and hiding keeps
          // them out of sight meanwhile.
          if (QWidget* old = scroll->takeWidget()) {
            old->hide();
            old->deleteLater();
          }
          scroll->setWidget(resultsView(query, *route, opener, target));
        };
        // The signal fires only when the text changes, so the first, unfiltered list has to be
        // built by hand.
        fill(QString());
        // With body as the context object, the connection ends when body is destroyed, which
        // matters because fill holds plain pointers to the scroll area and the route.
        QObject::connect(field, &QLineEdit::textChanged, body, fill);
        return new GameSheet({.title = QStringLiteral("ماذا تريد أن تفعل؟"),
                              .icon = iconNamed("manage_search"),
                              .iconColor = QColor::fromRgba(Kit::sky),
                              .child = body});
      },
      0.9, std::move(done));
}

}  // namespace dravik
