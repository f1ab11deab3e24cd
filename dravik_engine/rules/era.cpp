#include "rules/era.h"

namespace dravik {

namespace {
// Read by nearly every catalogue lookup. The engine is linked into programs and
// into the client library they load at start, never opened later with dlopen, so
// the initial-exec access holds; position-independent code would otherwise make
// every read a call.
thread_local Era tCurrentEra __attribute__((tls_model("initial-exec"))) = Era::modern;
}  // namespace

Era eraOfScenario(std::string_view scenarioId) {
  return scenarioId == "medieval1200" ? Era::medieval : Era::modern;
}

Era currentEra() {
  return tCurrentEra;
}
void setCurrentEra(Era era) {
  tCurrentEra = era;
}
bool isMedieval() {
  return tCurrentEra == Era::medieval;
}

std::chrono::sys_days epochOf(Era era) {
  using namespace std::chrono;
  return era == Era::medieval ? sys_days{year{1200} / January / 1} : sys_days{year{2026} / January / 1};
}

std::chrono::sys_days eraEpoch() {
  return epochOf(tCurrentEra);
}

std::string_view currencyWordOf(Era era) {
  return era == Era::medieval ? "دينار" : "$";
}
std::string_view currencyWord() {
  return currencyWordOf(tCurrentEra);
}

std::chrono::year_month_day dateOfDay(Era era, std::int64_t day) {
  return std::chrono::year_month_day{epochOf(era) + std::chrono::days{day}};
}

}  // namespace dravik
