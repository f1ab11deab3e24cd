#pragma once
// The sign-up form's rules: its fields and what each accepts, the values it
// opens with from the last stored form, the check that enables sending, the
// request body, the summary rows, the residence list and the dialogs after a
// successful request.

#include <QString>
#include <QStringList>

#include <boost/json/object.hpp>

#include <functional>
#include <optional>
#include <vector>

#include "model/json_fwd.h"
#include "online/utc_time.h"

namespace dravik {

struct WorldAtlas;

enum class RegField { assistCode, realName, leaderName, phone, age, ref };

struct RegFieldSpec {
  RegField field;
  const char* key;  // the control key
  const char* label;
  const char* hint;  // empty: none
  int maxLength;
  const char* icon;
  bool leftToRight;
};
/// The fields in form order, the assist code first (assist mode only) and the referral code last (sign-up
/// only).
const std::vector<RegFieldSpec>& regFieldSpecs();
const RegFieldSpec& regFieldSpec(RegField field);
/// What stays of a typed text: the characters the field accepts, up to its length.
QString regFieldFilter(RegField field, const QString& typed);

struct RegistrationForm {
  QString assistCode;
  QString realName;
  QString leaderName;
  QString phone;
  QString age;
  QString ref;
  QString gender;  // "", "male" or "female"
  QString residence = QStringLiteral("SYR");
  bool consent = false;
};

struct RegistrationOpening {
  RegistrationForm form;
  bool summary = false;  // the stored form is shown as a summary first
};
/// The form as the screen opens it: from the stored form, the saved leader name, and whether the atlas knows
/// a country id.
RegistrationOpening openRegistration(const json::object& stored, const QString& savedName, bool assist,
                                     const std::function<bool(const QString&)>& knownCountry);
/// The form check that enables sending.
bool registrationReady(const RegistrationForm& form, bool assist);
/// The request body, keys in order; in assist mode with the assist code as "code".
json::object registrationBody(const RegistrationForm& form, const QString& device, bool assist);
/// What is stored after a successful request: the body without "device" and "code".
json::object storedRegistration(const json::object& body);

struct SummaryRow {
  QString caption;
  QString value;
};
std::vector<SummaryRow> registrationSummary(const RegistrationForm& form, const QString& residenceName);

struct ResidenceRow {
  QString id;
  QString name;
};
/// The atlas's countries whose Arabic name holds the trimmed search text (all for none), by name in code
/// order.
std::vector<ResidenceRow> residenceRows(const WorldAtlas& atlas, const QString& search);

struct SuccessDialog {
  const char* icon;
  unsigned int color;
  QString title;
  QString text;
  QString button;
};
SuccessDialog signUpDialog(bool registrationPhase, UtcTime start, UtcTime now);
SuccessDialog assistDialog(bool leader, const QString& countryAr);

}  // namespace dravik
