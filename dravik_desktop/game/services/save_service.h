#pragma once
// Single-player games on disk: four fixed slots in one folder, each the
// gzipped world ("<slot>.sav") and a short summary ("<slot>.json") that the
// menus list without opening the world. Every file is written beside its
// target as "<name>.tmp", flushed and renamed over it, so a failed save leaves
// the previous one whole; writes to one slot run in the order they were asked
// for, whichever encoding finishes first.

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dravik {

class GameState;
struct WorldAtlas;

struct SaveInfo {
  QString slot;
  QString country;  // three-letter id of the player's country
  QString name;     // its Arabic name
  std::int64_t day = 0;
  QString date;  // calendar date as d/m/yyyy without padding
  QString scenario;
  QDateTime saved;  // local time of saving
  std::int64_t rank = 0;
  bool finished = false;  // the game had ended; summaries written before this field was kept say false

  /// The summary of a world saved into `slot` at `saved`.
  static SaveInfo of(const GameState& state, const QString& slot, const QDateTime& saved);

  /// The summary file's JSON text, keys in the fixed order.
  std::string toJsonText() const;
  /// Reads a summary file; throws (JsonFormatError or std::runtime_error) on any deviation.
  static SaveInfo fromJsonText(std::string_view text);
};

class SaveService {
 public:
  using Clock = std::function<QDateTime()>;

  /// A service over `folder` (created when needed); `now` gives the local time of saving.
  explicit SaveService(QString folder = defaultFolder(), Clock now = {});

  /// "saves" under the user's documents folder.
  static QString defaultFolder();
  /// "auto", "slot1", "slot2", "slot3".
  static const QStringList& slotNames();

  /// The summaries on disk of the filled slots, newest first; unreadable ones are left out.
  std::vector<SaveInfo> list() const;
  /// The slot's world read against the atlas of its era, or null when the slot has no world file.
  /// Fails with whatever reading, unpacking or building the world threw.
  QFuture<std::shared_ptr<GameState>> load(const QString& slot,
                                           std::shared_ptr<const WorldAtlas> atlas) const;
  /// Completes when both files are in place.
  QFuture<void> save(const GameState& state, const QString& slot) const;
  /// Completes when the slot's files are gone.
  QFuture<void> remove(const QString& slot) const;

 private:
  QString slotPath(const QString& slot) const;  // "<folder>/<slot>", creating the folder

  QString folder_;
  Clock now_;
};

}  // namespace dravik
