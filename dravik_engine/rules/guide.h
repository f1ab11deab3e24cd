#pragma once
// Rewards of the beginner's guide, scaled to the size of the economy so that a
// small and a large country both notice them. Amounts in millions.

namespace dravik {

struct CountryState;

/// Paid for each completed step: GDP × 0.002, within 50..20000.
double guideStepMoney(const CountryState& country);
/// Paid once the whole guide is done: GDP × 0.01, at least 500.
double guideFinaleMoney(const CountryState& country);

}  // namespace dravik
