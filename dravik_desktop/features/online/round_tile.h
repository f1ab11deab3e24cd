#pragma once
// A round's tile in the server hub: the server, its count and bar, the time line and the tile's button.

#include <QString>
#include <QWidget>

#include <functional>

#include "online/utc_time.h"

namespace dravik {

struct RoundListing;

class RoundTile : public QWidget {
 public:
  RoundTile(const RoundListing& listing, UtcTime now, const QString& label, const char* icon,
            unsigned int color, std::function<void()> action, const QString& buttonName, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  unsigned int color_;
};

}  // namespace dravik
