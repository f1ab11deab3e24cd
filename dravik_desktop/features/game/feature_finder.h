#pragma once
// The feature finder: a fixed catalogue of everything the player can do or
// learn in a running game, each entry with the words it is found by and the
// screen it opens, and the ranked search over it. Entries open their screens
// through the Navigator with the context of the screen the finder was opened
// from, never the finder's own.

#include <QString>

#include <functional>
#include <vector>

#include "ui/icons.h"

class QWidget;

namespace dravik {

class GameController;

/// Completes once the opened screen, or the last screen of a chain, is done.
using FeatureOpen =
    std::function<void(QWidget* context, GameController& controller, std::function<void()> done)>;

struct Feature {
  QString category;
  Icon icon;
  unsigned int color = 0;
  QString title;
  QString subtitle;
  QString keywords;  // only searched, never shown
  FeatureOpen open;
  bool modernOnly = false;   // a system the 1200 world does not run
  bool onlineOnly = false;   // a feature of the online rounds
  QString medievalSubtitle;  // empty: the subtitle serves in 1200 too
};

/// Whether the finder offers `feature` in this game: not a modern system in 1200, nor an online one offline.
bool featureOffered(const Feature& feature, bool online);

/// The catalogue: 145 entries in a fixed order, built on first use and never changed.
const std::vector<Feature>& features();

/// Picks one of the player's provinces on the map, then opens its sheet with the build menu.
void findBuildSite(QWidget* context, GameController& controller, std::function<void()> done = {});
/// Picks a country under `prompt`, then opens its dossier.
void findCountry(QWidget* context, GameController& controller, const QString& prompt,
                 std::function<void()> done = {});
/// The royal court in a 1200 game; its help entry in the modern era.
void findCourt(QWidget* context, GameController& controller, std::function<void()> done = {});

/// The form matching works on: hamza alefs bare, teh marbuta as heh, alef maksura as yeh,
/// short vowels and shadda gone, lower case. Nothing is trimmed.
QString finderNormalized(const QString& text);
/// The entries matching `query`, best first, equal scores in catalogue order; the whole
/// catalogue in its order when the query holds no word.
std::vector<const Feature*> searchFeatures(const QString& query);
/// The score of one entry for `query` (0: no match).
int featureScore(const Feature& feature, const QString& query);

/// Opens the finder in a sheet of at most 0.9 of the window; `done` when it closes.
void showFeatureFinder(QWidget* context, GameController& controller, std::function<void()> done = {});

}  // namespace dravik
