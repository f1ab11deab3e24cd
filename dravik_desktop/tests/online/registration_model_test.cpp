// The sign-up form's rules: field filters, the opening values, the check, the body, the summary, the
// residence list and the dialogs.

#include <boost/json.hpp>

#include <gtest/gtest.h>

#include "core/qt_text.h"
#include "data/world_atlas.h"
#include "features/online/registration_model.h"
#include "ui/format.h"

namespace dravik {
// Checks the sign-up rules as plain functions, with no window and no server. The tests follow a
// form's life: typed text is filtered into fields, the form is judged ready or not, it becomes a
// request body, a reduced copy of that body is what gets stored, and a stored copy decides whether
// the next opening shows the summary or the form. The summary rows, the residence search and the
// closing dialogs are checked on their own. Several tests start from one complete form and change
// only what they are about.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// A form that passes the check outside assist mode. Residence, referral and assist code are left
// at their defaults, so a test that depends on one of them sets it.
RegistrationForm completeForm() {
  RegistrationForm f;
  f.realName = QStringLiteral("سامر علي");
  f.leaderName = QStringLiteral("الصقر");
  f.phone = QStringLiteral("+963 912345678");
  f.age = QStringLiteral("27");
  f.gender = QStringLiteral("male");
  f.consent = true;
  return f;
}

TEST(RegistrationModel, FieldFilters) {
  struct Case {
    RegField field;
    const char* typed;
    const char* kept;
  };
  // Characters that do not belong are dropped before the length is cut: "2a7x1" gives "271", where
  // cutting to three first would leave only "27". Letter case is kept here; capitals are made
  // later, in the body.
  const Case cases[] = {
      {RegField::phone, "+963 9ab12-3", "+963 9123"},
      {RegField::phone, "1234567890123456789", "123456789012345678"},  // the 19th refused
      {RegField::age, "2a7x1", "271"},
      {RegField::age, "1234", "123"},
      {RegField::assistCode, "ab-c 12!3", "abc123"},
      {RegField::assistCode, "ABCDEFG", "ABCDEF"},
      {RegField::ref, "x_y9", "xy9"},
      {RegField::leaderName, "أبو علي 7!", "أبو علي 7!"},
      {RegField::leaderName, "123456789012345678901234567", "123456789012345678901234"},
      {RegField::realName, "ا", "ا"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(regFieldFilter(c.field, qtext(c.typed)), qtext(c.kept));
  }
  // The filter only caps the length. The shortest accepted name is the form check's concern, which
  // is why a single letter passes above.
  EXPECT_EQ(regFieldSpec(RegField::realName).maxLength, 40);
  EXPECT_STREQ(regFieldSpec(RegField::phone).key, "reg-phone");
}

TEST(RegistrationModel, FormCheck) {
  struct Case {
    const char* name;
    std::function<void(RegistrationForm&)> change;
    bool assist;
    bool ready;
  };
  // Lengths are counted after trimming, so the pairs sit on each side of a limit: 4 and 5 letters
  // for the full name, 7 and 8 characters for the phone. The padded four-letter name is 8
  // characters long and still refused.
  const Case cases[] = {
      {"complete", [](RegistrationForm&) {}, false, true},
      {"full name of 4 after trimming", [](RegistrationForm& f) { f.realName = QStringLiteral("  abcd  "); },
       false, false},
      {"full name of 5", [](RegistrationForm& f) { f.realName = QStringLiteral(" abcde "); }, false, true},
      {"phone of 7 after trimming", [](RegistrationForm& f) { f.phone = QStringLiteral("  1234567 "); },
       false, false},
      {"phone of 8", [](RegistrationForm& f) { f.phone = QStringLiteral(" 12345678 "); }, false, true},
      {"blank age", [](RegistrationForm& f) { f.age = QStringLiteral("  "); }, false, false},
      {"no gender", [](RegistrationForm& f) { f.gender.clear(); }, false, false},
      {"no consent", [](RegistrationForm& f) { f.consent = false; }, false, false},
      {"leader name and referral are optional",
       [](RegistrationForm& f) {
         f.leaderName.clear();
         f.ref.clear();
       },
       false, true},
      {"assist code of 5", [](RegistrationForm& f) { f.assistCode = QStringLiteral("ABCDE"); }, true, false},
      {"assist code of 6 in small letters",
       [](RegistrationForm& f) { f.assistCode = QStringLiteral(" abcdef "); }, true, true},
      {"assist code ignored outside assist mode", [](RegistrationForm& f) { f.assistCode.clear(); }, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh form for each case, so that one change never carries over into the next.
    RegistrationForm f = completeForm();
    c.change(f);
    EXPECT_EQ(registrationReady(f, c.assist), c.ready);
  }
}

// Whole serialized strings are compared, and Boost.JSON writes keys in the order they were
// inserted, so moving a key in the body fails here as surely as a wrong value.
TEST(RegistrationModel, BodyKeysInOrder) {
  RegistrationForm f = completeForm();
  f.realName = QStringLiteral("  سامر علي ");
  // A leader name of spaces counts as none, and the trimmed real name is sent as "name" in its
  // place.
  f.leaderName = QStringLiteral("   ");
  // The age travels as a number, so the leading zeros go and 7 is sent.
  f.age = QStringLiteral("007");
  f.phone = QStringLiteral(" +963 9123 ");
  f.ref = QStringLiteral(" ab12cd ");
  // Both the referral and the assist code are filled in, to show that each mode sends only its
  // own: "ref" for a sign-up, "code" for an assist request, both in capitals.
  f.assistCode = QStringLiteral("qw12er");
  f.residence = QStringLiteral("EGY");
  const json::object signUp = registrationBody(f, QStringLiteral("dev1"), false);
  EXPECT_EQ(json::serialize(signUp),
            R"({"device":"dev1","name":"سامر علي","realName":"سامر علي","phone":"+963 9123","age":7,)"
            R"("gender":"male","residence":"EGY","consent":true,"ref":"AB12CD"})");
  const json::object assist = registrationBody(f, QStringLiteral("dev1"), true);
  EXPECT_EQ(json::serialize(assist),
            R"({"device":"dev1","name":"سامر علي","realName":"سامر علي","phone":"+963 9123","age":7,)"
            R"("gender":"male","residence":"EGY","consent":true,"code":"QW12ER"})");
  // What is stored leaves out the device and the one-time "code", and keeps the remaining keys in
  // their order.
  EXPECT_EQ(json::serialize(storedRegistration(assist)),
            R"({"name":"سامر علي","realName":"سامر علي","phone":"+963 9123","age":7,)"
            R"("gender":"male","residence":"EGY","consent":true})");

  f.ref.clear();
  // An age that is not a number becomes 0 rather than failing, and an empty referral leaves its
  // key out altogether.
  f.age = QStringLiteral("x");
  f.leaderName = QStringLiteral(" الصقر ");
  const json::object plain = registrationBody(f, QStringLiteral("dev1"), false);
  EXPECT_FALSE(plain.contains("ref"));
  EXPECT_EQ(plain.at("age"), 0);
  EXPECT_EQ(plain.at("name"), "الصقر");
}

TEST(RegistrationModel, OpeningFromTheStoredForm) {
  // Stands in for the list of countries: only these two ids are known, so "XXX" falls back to
  // "SYR".
  const auto known = [](const QString& id) {
    return id == QLatin1String("EGY") || id == QLatin1String("SYR");
  };
  const char* complete =
      R"({"name":"الصقر","realName":"سامر علي","phone":"+963 912345","age":27,"gender":"female","residence":"EGY","consent":true})";
  struct Case {
    const char* name;
    const char* stored;
    bool assist;
    bool summary;
    const char* leader;
    const char* residence;
    const char* age;
  };
  // The summary needs three things together: a complete form, a stored consent of true, and not
  // being in assist mode. The leader name passed to the call is used only when the stored form has
  // no "name", and a missing age opens as an empty field, not as 0.
  const Case cases[] = {
      {"complete with consent opens the summary", complete, false, true, "الصقر", "EGY", "27"},
      {"never in assist mode", complete, true, false, "الصقر", "EGY", "27"},
      {"consent false opens the form",
       R"({"realName":"سامر علي","phone":"+963 912345","age":27,"gender":"male","consent":false})", false,
       false, "محفوظ", "SYR", "27"},
      {"consent missing opens the form",
       R"({"realName":"سامر علي","phone":"+963 912345","age":27,"gender":"male"})", false, false, "محفوظ",
       "SYR", "27"},
      {"a short phone is not complete",
       R"({"realName":"سامر علي","phone":"1234567","age":27,"gender":"male","consent":true})", false, false,
       "محفوظ", "SYR", "27"},
      {"an unknown residence is Syria", R"({"residence":"XXX","name":"ن"})", false, false, "ن", "SYR", ""},
      {"nothing stored", "{}", false, false, "محفوظ", "SYR", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RegistrationOpening o =
        openRegistration(json::parse(c.stored).as_object(), qtext("محفوظ"), c.assist, known);
    EXPECT_EQ(o.summary, c.summary);
    // Consent is carried over only together with the summary. In the assist case the stored
    // consent is true, yet the form opens with it unset, so the player has to give it again.
    EXPECT_EQ(o.form.consent, c.summary);
    EXPECT_EQ(o.form.leaderName, qtext(c.leader));
    EXPECT_EQ(o.form.residence, qtext(c.residence));
    EXPECT_EQ(o.form.age, qtext(c.age));
  }
}

TEST(RegistrationModel, SummaryRows) {
  RegistrationForm f = completeForm();
  // Without a leader name the player row repeats the real name, which is why that value stands
  // twice in the expected list.
  f.leaderName.clear();
  // The form holds only a country id, so the caller supplies the name to show.
  const std::vector<SummaryRow> rows = registrationSummary(f, qtext("سوريا"));
  // Stops the test on a wrong count, since the loop below indexes two arrays of five.
  ASSERT_EQ(rows.size(), 5u);
  const char* captions[] = {"الاسم", "اسم اللاعب", "الجوال", "العمر", "بلد الإقامة"};
  const QString values[] = {f.realName, f.realName, f.phone, f.age, qtext("سوريا")};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].caption, qtext(captions[i]));
    EXPECT_EQ(rows[i].value, values[i]);
  }
}

TEST(RegistrationModel, ResidenceSearch) {
  WorldAtlas atlas;
  for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
           {"SYR", "سوريا"}, {"EGY", "مصر"}, {"SUR", "سورينام"}, {"ALG", "الجزائر"}, {"BAS", "باسور"}})
    atlas.countries.push_back(CountryDef{.id = id, .nameAr = name});
  auto ids = [](const std::vector<ResidenceRow>& rows) {
    QStringList out;
    for (const ResidenceRow& r : rows) out << r.id;
    return out;
  };
  // The search text is trimmed and may match anywhere in a name, so "BAS" is found by its ending.
  // It also comes first: rows are ordered by name, not by where the match lies. "SYR" precedes
  // "SUR" because their names share four letters and then differ, alef before noon.
  EXPECT_EQ(ids(residenceRows(atlas, qtext(" سور "))), (QStringList{"BAS", "SYR", "SUR"}));
  // All of them in character-code order: alef (0627) before beh (0628) before seen (0633) before meem (0645).
  EXPECT_EQ(ids(residenceRows(atlas, {})), (QStringList{"ALG", "BAS", "SYR", "SUR", "EGY"}));
  EXPECT_TRUE(residenceRows(atlas, qtext("فرنسا")).empty());
}

// The first argument chooses between waiting for the start and entering a round under way. Times
// are given relative to a fixed moment, so the result does not depend on the real clock.
TEST(RegistrationModel, SuccessDialogs) {
  const UtcTime now = *parseUtcTime("2026-05-01T12:00:00Z");
  const SuccessDialog waiting = signUpDialog(true, now + 50h, now);
  EXPECT_EQ(waiting.title, qtext("تم تسجيلك!"));
  // The expected text is built with the same formatter, so a change in how durations are worded
  // does not break this test.
  EXPECT_TRUE(waiting.text.startsWith(qtext("تبدأ الجولة لكل اللاعبين في نفس اللحظة بعد ") +
                                      remainingText(50h) + qtext(" تقريباً.")));
  EXPECT_TRUE(waiting.text.contains(QStringLiteral("\n\n")));
  EXPECT_EQ(waiting.button, qtext("تمام"));
  // The start lies five hours back, and the text mentions no remaining time.
  const SuccessDialog running = signUpDialog(false, now - 5h, now);
  EXPECT_EQ(running.text, qtext("الجولة بدأت، وستدخلها الآن بدولة عشوائية متوازنة مع الجميع."));
  EXPECT_EQ(running.button, qtext("ادخل الجولة"));
  // True means the player leads the country at once; false means the request still waits for that
  // country's owner, and both texts name the country.
  const SuccessDialog leader = assistDialog(true, qtext("مصر"));
  EXPECT_EQ(leader.title, qtext("أصبحت قائد مصر!"));
  EXPECT_EQ(leader.color, 0xFFF59E0B);
  const SuccessDialog pending = assistDialog(false, qtext("مصر"));
  EXPECT_EQ(pending.title, qtext("أُرسل طلبك!"));
  EXPECT_TRUE(pending.text.startsWith(qtext("وصل طلب انضمامك إلى صاحب دولة مصر. ")));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
