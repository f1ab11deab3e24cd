/*
 * Holds the rules of the sign-up form as free functions that touch no widget. One table of field
 * specs feeds both the input widgets and the typing filter. openRegistration turns a stored object
 * back into a form, registrationReady decides whether a form may be sent, registrationBody builds
 * the request, and storedRegistration cuts that request down to the object a later
 * openRegistration is given. These functions share JSON key names and minimum lengths, so a change
 * to one has to be carried into the others.
 */
#include "features/online/registration_model.h"

#include <boost/json.hpp>

#include <algorithm>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "data/world_atlas.h"
#include "ui/format.h"

namespace dravik {
namespace {

// Compares against ASCII ranges rather than asking for any Unicode letter or digit, so
// Arabic-Indic digits and accented letters are refused in codes, phone and age. The two name
// fields take every character.
bool _regAccepts(RegField field, QChar c) {
  switch (field) {
    case RegField::assistCode:
    case RegField::ref:
      return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
             (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
             (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    case RegField::phone:
      return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
             c == QLatin1Char(' ');
    case RegField::age:
      return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    case RegField::realName:
    case RegField::leaderName:
      return true;
  }
  return true;
}

// A missing key and a value of another type both read as an empty string, so damaged stored data
// leaves a field blank instead of throwing.
QString _regText(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? qtext(std::string_view(v->get_string())) : QString();
}

}  // namespace

const std::vector<RegFieldSpec>& regFieldSpecs() {
  // Built once and kept for the life of the program, which is what lets regFieldSpec hand out
  // references into it.
  static const std::vector<RegFieldSpec> specs = {
      {RegField::assistCode, "assist-code", "رمز الدعوة أو رمز القيادة (6 أحرف)", "", 6, "key", true},
      {RegField::realName, "reg-realname", "الاسم الكامل الحقيقي", "الاسم والكنية كما في الهوية", 40, "badge",
       false},
      {RegField::leaderName, "reg-nick", "اسمك في اللعبة (يراه اللاعبون)", "", 24, "person", false},
      {RegField::phone, "reg-phone", "رقم الجوال مع رمز الدولة", "+963 9xx xxx xxx", 18, "phone", true},
      {RegField::age, "reg-age", "العمر", "", 3, "cake", false},
      {RegField::ref, "reg-ref", "رمز دعوة من صديق (اختياري)", "بعد 3 أيام لعب تربح أنت وصديقك ذهباً", 6,
       "card_giftcard", true},
  };
  return specs;
}

const RegFieldSpec& regFieldSpec(RegField field) {
  for (const RegFieldSpec& spec : regFieldSpecs())
    if (spec.field == field) return spec;
  // A field without a row gets the first spec, so the returned reference is valid in every case.
  return regFieldSpecs().front();
}

QString regFieldFilter(RegField field, const QString& typed) {
  const int most = regFieldSpec(field).maxLength;
  QString kept;
  for (QChar c : typed) {
    // The limit counts kept characters, not typed ones: for the age field "1a2b34" gives "123",
    // because the two letters use up none of the three places.
    if (kept.size() >= most) break;
    if (_regAccepts(field, c)) kept += c;
  }
  return kept;
}

RegistrationOpening openRegistration(const json::object& stored, const QString& savedName, bool assist,
                                     const std::function<bool(const QString&)>& knownCountry) {
  RegistrationOpening o;
  RegistrationForm& f = o.form;
  // The saved name is used only when the stored object has no "name" key at all; a stored empty
  // name stays empty.
  f.leaderName = stored.contains("name") ? _regText(stored, "name") : savedName;
  f.realName = _regText(stored, "realName");
  f.phone = _regText(stored, "phone");
  // registrationBody writes the age as a number, while the form edits it as text, so each JSON
  // number kind is turned back into a string here. A value of any other type leaves the age empty.
  if (const json::value* age = stored.if_contains("age")) {
    if (age->is_int64())
      f.age = QString::number(age->get_int64());
    else if (age->is_uint64())
      f.age = QString::number(age->get_uint64());
    else if (age->is_double())
      f.age = QString::number(age->get_double());
    else if (age->is_string())
      f.age = _regText(stored, "age");
  }
  const QString gender = _regText(stored, "gender");
  // Any other stored text is dropped, because the rest of the code treats a non-empty gender as a
  // choice made.
  if (gender == QLatin1String("male") || gender == QLatin1String("female")) f.gender = gender;
  const QString residence = _regText(stored, "residence");
  // An unknown or missing country keeps the form's default residence. The callback itself may be
  // empty, in which case no stored country is taken over.
  if (!residence.isEmpty() && knownCountry && knownCountry(residence)) f.residence = residence;
  const json::value* consent = stored.if_contains("consent");
  // The same minimums as in registrationReady; if they drift apart, the summary could offer a form
  // that the check would refuse.
  const bool complete = f.realName.trimmed().size() >= 5 && f.phone.trimmed().size() >= 8 &&
                        !f.age.trimmed().isEmpty() && !f.gender.isEmpty();
  // The summary skips the form, so it needs complete data and a stored consent of true. Otherwise
  // consent stays off and has to be given again. Assist mode always opens the form, since its code
  // is not stored.
  if (!assist && complete && consent && consent->is_bool() && consent->get_bool()) {
    f.consent = true;
    o.summary = true;
  }
  return o;
}

// Lengths are taken after trimming, so padding with spaces does not help; inner spaces and the
// plus sign do count, and "+963 912" just reaches the 8 needed for a phone. The leader name is not
// required, because registrationBody can fall back to the real name.
bool registrationReady(const RegistrationForm& form, bool assist) {
  return form.realName.trimmed().size() >= 5 && form.phone.trimmed().size() >= 8 &&
         !form.age.trimmed().isEmpty() && !form.gender.isEmpty() && form.consent &&
         (!assist || form.assistCode.trimmed().size() == 6);
}

json::object registrationBody(const RegistrationForm& form, const QString& device, bool assist) {
  const QString realName = form.realName.trimmed();
  const QString leader = form.leaderName.trimmed();
  bool number = false;
  const int age = form.age.trimmed().toInt(&number);
  json::object body;
  body["device"] = device.toStdString();
  // The server is always sent a name: the leader name if there is one, else the real name.
  body["name"] = (leader.isEmpty() ? realName : leader).toStdString();
  body["realName"] = realName.toStdString();
  body["phone"] = form.phone.trimmed().toStdString();
  // Text that does not parse as an int, such as an empty one, is sent as 0.
  body["age"] = number ? age : 0;
  body["gender"] = form.gender.toStdString();
  body["residence"] = form.residence.toStdString();
  body["consent"] = form.consent;
  const QString ref = form.ref.trimmed().toUpper();
  // A referral belongs to sign-up and a code to assist mode, so a body never carries both. Each is
  // sent in upper case, "ab12cd" as "AB12CD", and an empty referral is left out entirely.
  if (!assist && !ref.isEmpty()) body["ref"] = ref.toStdString();
  if (assist) body["code"] = form.assistCode.trimmed().toUpper().toStdString();
  return body;
}

json::object storedRegistration(const json::object& body) {
  json::object kept;
  // The kept keys are the ones openRegistration looks up, so renaming one in the body also needs a
  // change there.
  for (const auto& [key, value] : body)
    if (key != "device" && key != "code") kept[key] = value;
  return kept;
}

std::vector<SummaryRow> registrationSummary(const RegistrationForm& form, const QString& residenceName) {
  const QString realName = form.realName.trimmed();
  const QString leader = form.leaderName.trimmed();
  // The row order matters to the screen, which picks out the phone by its position, index 2, to
  // set its reading direction.
  return {{qtext("الاسم"), realName},
          {qtext("اسم اللاعب"), leader.isEmpty() ? realName : leader},
          {qtext("الجوال"), form.phone.trimmed()},
          {qtext("العمر"), form.age.trimmed()},
          {qtext("بلد الإقامة"), residenceName}};
}

std::vector<ResidenceRow> residenceRows(const WorldAtlas& atlas, const QString& search) {
  const QString needle = search.trimmed();
  std::vector<ResidenceRow> rows;
  for (const CountryDef& c : atlas.countries) {
    const QString name = qtext(c.nameAr);
    if (needle.isEmpty() || name.contains(needle)) rows.push_back({qtext(c.id), name});
  }
  // Plain code order, as the names are written: no language collation.
  std::stable_sort(rows.begin(), rows.end(), [](const ResidenceRow& a, const ResidenceRow& b) {
    // The sort is stable, so countries with equal names stay in atlas order.
    return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
  });
  return rows;
}

// The current time is passed in rather than read here. Before the round starts the text tells how
// long is left; afterwards the button leads into the round and `start` and `now` are not used.
SuccessDialog signUpDialog(bool registrationPhase, UtcTime start, UtcTime now) {
  if (registrationPhase)
    return {
        "verified", Kit::green, qtext("تم تسجيلك!"),
        qtext("تبدأ الجولة لكل اللاعبين في نفس اللحظة بعد ") + remainingText(start - now) +
            qtext(" تقريباً. عندها تحصل على دولة عشوائية متوازنة مع الجميع.") + QStringLiteral("\n\n") +
            qtext("لا تحتاج لفعل شيء آخر الآن: ارجع للعبة عند موعد البدء واضغط «لعب أونلاين» ← «المحاكاة»."),
        qtext("تمام")};
  return {"verified", Kit::green, qtext("تم تسجيلك!"),
          qtext("الجولة بدأت، وستدخلها الآن بدولة عشوائية متوازنة مع الجميع."), qtext("ادخل الجولة")};
}

// The two outcomes of an assist request: a leadership code makes the player leader at once, while
// an invitation only sends a request that the country's owner still has to accept.
SuccessDialog assistDialog(bool leader, const QString& countryAr) {
  if (leader)
    return {"workspace_premium", Kit::amber, qtext("أصبحت قائد ") + countryAr + QLatin1Char('!'),
            qtext("سلّمتك إدارة اللعبة قيادة ") + countryAr +
                qtext(" بعد غياب قائدها. تستلمها كما هي بجيشها وخزينتها ونقاطها. افتح «لعب أونلاين» ← "
                      "«المحاكاة» لتبدأ."),
            qtext("تمام")};
  return {
      "groups", 0xFF7DD3FC, qtext("أُرسل طلبك!"),
      qtext("وصل طلب انضمامك إلى صاحب دولة ") + countryAr +
          qtext(". حين يقبلك ويحدد صلاحياتك افتح «لعب أونلاين» ← «المحاكاة» لتدخل وتساعده في إدارة الدولة."),
      qtext("تمام")};
}

}  // namespace dravik
