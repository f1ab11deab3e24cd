#pragma once
// The seven-day gift cycle on the main menu: which days are claimed, whether
// today's gift waits, and its claim. The cycle itself is the profile's.

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

namespace dravik {

class ProfileService;

/// The experience of the seven gift days, in cycle order.
inline constexpr std::array<int, 7> kGiftXp = {40, 50, 60, 80, 100, 120, 250};

struct GiftCell {
  enum class State { claimed, today, waiting };
  QString day;
  const char* icon = "";
  QString xp;
  State state = State::waiting;
};

struct GiftModel {
  bool ready = false;
  QString heading;
  std::array<GiftCell, 7> cells;
};

GiftModel giftModel(bool ready, std::int64_t giftDay);
/// The toast after a claim of `xp`.
QString giftToast(std::int64_t xp);

class DailyGiftCard : public QWidget {
  Q_OBJECT

 public:
  explicit DailyGiftCard(ProfileService& profile, QWidget* parent = nullptr);

  void claimToday();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild_();

  ProfileService& profile_;
  bool ready_ = false;
};

}  // namespace dravik
