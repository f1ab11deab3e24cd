#pragma once
// The theme's filled button, for the places that ask for a filled button of no
// colour of their own (a dialog's accept): its fill, text, corner and disabled
// look are the applied theme's, where the kit's primary button keeps its own.

#include "ui/widgets.h"

namespace dravik {

class FilledButton : public PrimaryButton {
  Q_OBJECT

 public:
  explicit FilledButton(const ButtonOptions& options, QWidget* parent = nullptr);

 protected:
  /// The label and icon; the box is painted with the theme's corner.
  Look look() const override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace dravik
