/*
 * Shows the registration form in two views over one state: an editable form and a summary of
 * stored data that can be sent with one tap. The constructor fills form_ from the preferences,
 * builds both views and calls refresh_, which maps form_, summary_, busy_ and error_ onto the
 * widgets. Input handlers write into form_, and submitForm builds the request from form_, never
 * from the widgets. The answer arrives later and ends in succeed_ or fail_, so its callbacks must
 * cope with a page that is already gone. The destructor reports the result to the opener.
 */
#include "features/online/registration_screen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <boost/json.hpp>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "data/world_atlas.h"
#include "features/online/online_answer.h"
#include "features/online/online_prefs.h"
#include "features/online/online_road.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/haptics.h"
#include "ui/page_stack.h"
#include "ui/sheet_body.h"
#include "ui/toast.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

// Without an atlas, or for an id it does not hold, the id itself is shown, so the label is never
// blank for a chosen country.
QString _residenceName(const WorldAtlas* atlas, const QString& id) {
  if (atlas) {
    const auto found = atlas->indexById.find(id.toStdString());
    if (found != atlas->indexById.end())
      return qtext(atlas->countries[static_cast<std::size_t>(found->second)].nameAr);
  }
  return id;
}

// Builds the label, the icon and the input from one spec and appends them to the column. The
// returned input is not connected to anything yet; formField_ does that.
QLineEdit* _regField(const RegFieldSpec& spec, QWidget* parent, QVBoxLayout* column) {
  auto* label = plainLabel(qtext(spec.label), 12.5, 700, argb(0xFFCBD5E1), parent);
  column->addWidget(label);
  auto* box = new QFrame(parent);
  box->setObjectName(QString::fromLatin1(spec.key) + QStringLiteral("-box"));
  // The selector names this one box by its object name, so the background and rounding do not
  // spread to the icon and input inside it.
  box->setStyleSheet(QStringLiteral("#%1 { background: rgba(148,163,184,0.14); border-radius: 12px; }")
                         .arg(box->objectName()));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(12, 4, 12, 4);
  row->addWidget(new IconView(iconNamed(spec.icon), 20, argb(Kit::grey), box));
  auto* field = new QLineEdit(box);
  field->setObjectName(QString::fromLatin1(spec.key));
  field->setFont(kitFont(14, 600));
  field->setFrame(false);
  field->setMaxLength(spec.maxLength);
  field->setStyleSheet(
      QStringLiteral("background: transparent; border: none; color: white; padding: 6px 0;"));
  // The spec marks "no hint" with an empty string, not a null pointer, so reading the first
  // character is enough.
  if (*spec.hint) field->setPlaceholderText(qtext(spec.hint));
  if (spec.leftToRight) field->setLayoutDirection(Qt::LeftToRight);
  // These are only hints for input methods such as on-screen keyboards. A hardware keyboard or a
  // paste can still bring other characters, which regFieldFilter removes.
  if (spec.field == RegField::assistCode || spec.field == RegField::ref)
    field->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText);
  else if (spec.field == RegField::phone)
    field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  else if (spec.field == RegField::age)
    field->setInputMethodHints(Qt::ImhDigitsOnly);
  row->addWidget(field, 1);
  column->addWidget(box);
  return field;
}

}  // namespace

// ---- RegistrationScreen --------------------------------------------------------------------------

RegistrationScreen::RegistrationScreen(OnlineApi api, std::shared_ptr<OnlinePrefs> prefs,
                                       std::shared_ptr<const WorldAtlas> atlas, RoundInfo round, bool assist,
                                       Done done, QWidget* parent)
    : OnlinePage(QStringLiteral("registration"),
                 assist ? qtext("الانضمام كمساعد لدولة") : qtext("التسجيل في الجولة"), parent),
      api_(std::move(api)),
      prefs_(std::move(prefs)),
      atlas_(std::move(atlas)),
      round_(std::move(round)),
      assist_(assist),
      done_(std::move(done)) {
  // The raw pointer is enough here: openRegistration calls the lambda before it returns and does
  // not keep it, and atlas_ holds the atlas meanwhile.
  const WorldAtlas* known = atlas_.get();
  const RegistrationOpening opening = openRegistration(
      prefs_->registration(), prefs_->name(), assist_,
      [known](const QString& id) { return known && known->indexById.contains(id.toStdString()); });
  // form_ has to be set before the views are built, because they copy their starting values from
  // it. refresh_ comes last, since it uses widgets of both views without checking for null.
  form_ = opening.form;
  summary_ = opening.summary;
  buildForm_();
  buildSummary_();
  refresh_();
}

// Every way of leaving the page ends here, so this is the one place that reports. token_ is still
// empty unless the success dialog was closed first. The callback runs inside a destructor and must
// not let an exception out.
RegistrationScreen::~RegistrationScreen() {
  if (done_) done_(token_);
}

void RegistrationScreen::buildForm_() {
  formView_ = new QWidget(body());
  formView_->setObjectName(QStringLiteral("reg-form"));
  auto* column = new QVBoxLayout(formView_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  auto* warning = new QWidget(formView_);
  warning->setObjectName(QStringLiteral("reg-warning"));
  warning->setStyleSheet(
      QStringLiteral("#reg-warning { background: rgba(245,158,11,0.12); border: 1px solid "
                     "rgba(245,158,11,0.6); border-radius: 12px; }"));
  auto* warningRow = new QHBoxLayout(warning);
  warningRow->setContentsMargins(12, 10, 12, 10);
  warningRow->addWidget(new IconView(iconNamed("warning_amber"), 22, argb(Kit::amber), warning), 0,
                        Qt::AlignTop);
  warningRow->addWidget(
      wrappedLabel(qtext("يرجى إدخال معلومات حقيقية، فهي تُستخدم لتسليم الجوائز عند الفوز. في حال لم تكن "
                         "المعلومات حقيقية لن يتم تسليم الجائزة."),
                   12.5, 600, 0xFFFDE68A, QStringLiteral("reg-warning-text"), warning),
      1);
  column->addWidget(warning);

  // The code field exists only in assist mode and the referral field only in sign-up, so fields_
  // does not hold an entry for every RegField.
  if (assist_) {
    column->addWidget(wrappedLabel(
        qtext("المساعد يدير دولة صديقه معه بالصلاحيات التي يعطيه إياها (الاقتصاد، الجيش، الدبلوماسية…)، "
              "ويشاركه الجائزة إن "
              "فاز. المساعد لا تكون له دولة خاصة في نفس الجولة. اطلب رمز الدعوة من صديقك: يجده في «فريق "
              "الحكم» داخل "
              "اللعبة. وإن أعطتك إدارة اللعبة «رمز قيادة» لدولة غاب قائدها، فاكتبه هنا لتصبح قائدها مباشرة."),
        12.5, 500, Kit::grey, QStringLiteral("assist-explain"), formView_));
    formField_(column, RegField::assistCode, form_.assistCode);
  }
  formField_(column, RegField::realName, form_.realName);
  formField_(column, RegField::leaderName, form_.leaderName);
  column->addWidget(
      wrappedLabel(qtext("اختر اسمك بعناية: لا يمكن تغييره بعد أول تسجيل، وتغييره فقط عن طريق إدارة اللعبة."),
                   11, 500, Kit::grey, QStringLiteral("reg-nick-note"), formView_));
  formField_(column, RegField::phone, form_.phone);
  formField_(column, RegField::age, form_.age);

  genderChips_(column);

  residenceButton_(column);

  if (!assist_) formField_(column, RegField::ref, form_.ref);
  formEnd_(column);
  // The local `column` hides the page's own column() here, hence the explicit `this`.
  this->column()->addWidget(formView_);
}

void RegistrationScreen::formField_(QVBoxLayout* column, RegField which, const QString& value) {
  QLineEdit* edit = _regField(regFieldSpec(which), formView_, column);
  // setText does not emit textEdited, so filling in the starting value does not run the handler.
  // The same holds for the corrected text set inside the handler, which therefore cannot call
  // itself again.
  edit->setText(value);
  fields_[which] = edit;
  connect(edit, &QLineEdit::textEdited, this, [this, edit, which](const QString& typed) {
    const QString kept = regFieldFilter(which, typed);
    if (kept != typed) {
      // Setting the text moves the cursor to the end, so its position is read first and put back,
      // limited to the shorter text. With "12a" typed in the age field the cursor is at 3, the
      // kept text is "12", and the cursor goes to 2.
      const int cursor = std::min<int>(edit->cursorPosition(), static_cast<int>(kept.size()));
      edit->setText(kept);
      edit->setCursorPosition(cursor);
    }
    // The filtered text is stored, not the typed one, so form_ matches what the field shows after
    // the correction.
    switch (which) {
      case RegField::assistCode:
        form_.assistCode = kept;
        break;
      case RegField::realName:
        form_.realName = kept;
        break;
      case RegField::leaderName:
        form_.leaderName = kept;
        break;
      case RegField::phone:
        form_.phone = kept;
        break;
      case RegField::age:
        form_.age = kept;
        break;
      case RegField::ref:
        form_.ref = kept;
        break;
    }
    // Any keystroke can complete or break the form, so the submit button is checked again each
    // time.
    refresh_();
  });
}

// "الجنس" and its two chips; the chosen one tapped again clears the choice.
void RegistrationScreen::genderChips_(QVBoxLayout* column) {
  column->addWidget(plainLabel(qtext("الجنس"), 12.5, 700, argb(0xFFCBD5E1), formView_));
  auto* genders = new QHBoxLayout;
  genders->setSpacing(8);
  // The lambda is used only within this method, so it may hold the row pointer; the click handler
  // below keeps its own copy of the value.
  auto chip = [this, genders](const char* name, const char* label, const QString& value) {
    auto* b = new QPushButton(qtext(label), formView_);
    b->setObjectName(QString::fromLatin1(name));
    b->setCheckable(true);
    b->setFont(kitFont(14, 700));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(
        QStringLiteral("QPushButton { background: rgba(148,163,184,0.14); color: white; border: 1px solid "
                       "rgba(148,163,184,0.3); "
                       "border-radius: 10px; padding: 9px; } QPushButton:checked { background: "
                       "rgba(56,189,248,0.28); border: 1px "
                       "solid #38bdf8; }"));
    // There is no button group: refresh_ sets both chips from form_.gender. With "male" chosen, a
    // tap on the other chip stores "female" and refresh_ then unchecks the first. The handler
    // listens to clicked, which setChecked does not emit, so refresh_ cannot trigger it.
    connect(b, &QPushButton::clicked, this, [this, value] {
      // The chosen one again clears the choice.
      form_.gender = form_.gender == value ? QString() : value;
      refresh_();
    });
    genders->addWidget(b, 1);
    return b;
  };
  male_ = chip("reg-male", "ذكر", QStringLiteral("male"));
  female_ = chip("reg-female", "أنثى", QStringLiteral("female"));
  column->addLayout(genders);
}

// The country of residence, a button that opens the picker.
void RegistrationScreen::residenceButton_(QVBoxLayout* column) {
  auto* residence = new QPushButton(formView_);
  residence->setObjectName(QStringLiteral("reg-residence"));
  residence->setCursor(Qt::PointingHandCursor);
  residence->setStyleSheet(
      QStringLiteral("#reg-residence { background: rgba(148,163,184,0.14); border: none; "
                     "border-radius: 12px; }"));
  auto* residenceRow = new QHBoxLayout(residence);
  residenceRow->setContentsMargins(14, 10, 14, 10);
  auto* residenceTexts = new QVBoxLayout;
  residenceTexts->setSpacing(2);
  residenceTexts->addWidget(plainLabel(qtext("بلد الإقامة"), 11.5, 600, argb(Kit::grey), residence));
  residenceName_ = plainLabel(_residenceName(atlas_.get(), form_.residence), 17, 800, Qt::white, residence);
  residenceName_->setObjectName(QStringLiteral("reg-residence-name"));
  residenceTexts->addWidget(residenceName_);
  residenceRow->addLayout(residenceTexts, 1);
  residenceRow->addWidget(plainLabel(qtext("تغيير"), 13, 700, argb(Kit::sky), residence));
  // A push button takes its size from its own text and icon, not from a layout placed inside it,
  // so the room for the two lines has to be set by hand.
  residence->setMinimumHeight(64);
  connect(residence, &QPushButton::clicked, this, [this] {
    // The picker answers later, when this page may have been destroyed; the QPointer then reads as
    // null. An answer without an id leaves the country as it was.
    QPointer<RegistrationScreen> self = this;
    pickResidence(this, atlas_, [self](std::optional<QString> id) {
      if (!self || !id) return;
      self->form_.residence = *id;
      // No refresh_ is needed, as the residence plays no part in registrationReady and only this
      // label shows it in the form.
      self->residenceName_->setText(_residenceName(self->atlas_.get(), *id));
    });
  });
  column->addWidget(residence);
}

// The privacy note, the consent, the error line and the submit button.
void RegistrationScreen::formEnd_(QVBoxLayout* column) {
  column->addWidget(
      wrappedLabel(qtext("خصوصيتك: هذه البيانات لا تظهر لأي لاعب، يراها صاحب الخادم فقط للتواصل معك وتسليم "
                         "الجوائز."),
                   11.5, 500, Kit::grey, QStringLiteral("reg-privacy"), formView_));
  consent_ = new QCheckBox(qtext("أقر بأن معلوماتي صحيحة وأوافق على شروط تسليم الجوائز"), formView_);
  consent_->setObjectName(QStringLiteral("reg-consent"));
  consent_->setFont(kitFont(13, 600));
  consent_->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
  // The starting state must be set before the connection below. toggled also fires for setChecked,
  // and its handler would call refresh_ while the error line and the submit button are still null.
  consent_->setChecked(form_.consent);
  connect(consent_, &QCheckBox::toggled, this, [this](bool on) {
    form_.consent = on;
    refresh_();
  });
  column->addWidget(consent_);
  formError_ = wrappedLabel({}, 13, 700, Kit::red, QStringLiteral("reg-error"), formView_);
  column->addWidget(formError_);
  // The label is left empty because refresh_ chooses it by mode and by whether a request is
  // running.
  submit_ = new PrimaryButton(
      {.label = {}, .action = [this] { submitForm(); }, .icon = iconNamed("how_to_reg"), .expand = true},
      formView_);
  submit_->setObjectName(QStringLiteral("reg-submit"));
  column->addWidget(submit_);
}

// Built even when the page opens on the form, because refresh_ updates the summary widgets in
// either case. Its rows are filled once and not updated: summary_ can only change from true to
// false, so edits made in the form never need to appear here.
void RegistrationScreen::buildSummary_() {
  summaryView_ = new QWidget(body());
  summaryView_->setObjectName(QStringLiteral("reg-summary"));
  auto* column = new QVBoxLayout(summaryView_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(wrappedLabel(qtext("بياناتك محفوظة من تسجيلك السابق: سجّل في هذه الجولة بضغطة واحدة."),
                                 13.5, 600, kRegText, QStringLiteral("reg-summary-intro"), summaryView_));
  auto* card = new QWidget;
  auto* rows = new QVBoxLayout(card);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(10);
  // Counts the rows, both to find the phone at index 2 and to name the value labels
  // "reg-summary-0" to "reg-summary-4". The phone is wrapped in the Unicode marks for a
  // left-to-right isolate, so its plus sign and digit groups keep their order.
  int i = 0;
  for (const SummaryRow& r : registrationSummary(form_, _residenceName(atlas_.get(), form_.residence))) {
    rows->addWidget(plainLabel(r.caption, 11.5, 600, argb(Kit::grey), card));
    // The phone reads left to right inside the right-to-left card.
    const QString shown = i == 2 ? QChar(0x2066) + r.value + QChar(0x2069) : r.value;
    QLabel* value = plainLabel(shown, 15, 800, Qt::white, card);
    // The count moves on here, after the phone test has used it.
    value->setObjectName(QStringLiteral("reg-summary-") + QString::number(i++));
    rows->addWidget(value);
  }
  column->addWidget(new GlassPanel(card, summaryView_));
  summaryError_ = wrappedLabel({}, 13, 700, Kit::red, QStringLiteral("reg-summary-error"), summaryView_);
  column->addWidget(summaryError_);
  // Sends form_ as it was opened. That is enough, because openRegistration chooses the summary
  // only for a complete form with consent.
  summarySubmit_ = new PrimaryButton({.label = qtext("سجّل ببياناتي المحفوظة"),
                                      .action = [this] { submitForm(); },
                                      .icon = iconNamed("how_to_reg"),
                                      .expand = true},
                                     summaryView_);
  summarySubmit_->setObjectName(QStringLiteral("reg-summary-submit"));
  column->addWidget(summarySubmit_);
  summaryEdit_ = new GhostButton({.label = qtext("تعديل البيانات"),
                                  .action =
                                      [this] {
                                        // The form's inputs were filled from the same form_, so
                                        // switching views needs no copying.
                                        summary_ = false;
                                        refresh_();
                                      },
                                  .icon = iconNamed("edit"),
                                  .expand = true},
                                 summaryView_);
  summaryEdit_->setObjectName(QStringLiteral("reg-summary-edit"));
  column->addWidget(summaryEdit_);
  this->column()->addWidget(summaryView_);
  // The stretch comes after both views and takes up the spare height, keeping whichever view is
  // visible at the top.
  this->column()->addStretch(1);
}

// Puts the whole state on the widgets and changes none of it, so it can be called after any
// change. Handlers that alter form_, summary_, busy_ or error_ rely on it instead of setting
// widgets themselves.
void RegistrationScreen::refresh_() {
  setTitle(assist_ && !summary_ ? qtext("الانضمام كمساعد لدولة") : qtext("التسجيل في الجولة"));
  formView_->setVisible(!summary_);
  summaryView_->setVisible(summary_);
  male_->setChecked(form_.gender == QLatin1String("male"));
  female_->setChecked(form_.gender == QLatin1String("female"));
  // The message goes to both views, so an error from a failed send in the summary is still
  // readable after switching to the form.
  formError_->setText(error_);
  formError_->setVisible(!error_.isEmpty());
  summaryError_->setText(error_);
  summaryError_->setVisible(!error_.isEmpty());
  submit_->setText(busy_ ? qtext("يسجّل…") : assist_ ? qtext("أرسل طلب الانضمام") : qtext("سجّلني في الجولة"));
  submit_->setEnabled(!busy_ && registrationReady(form_, assist_));
  // Only a running request blocks these two; completeness was already settled when the summary was
  // chosen.
  summarySubmit_->setEnabled(!busy_);
  summaryEdit_->setEnabled(!busy_);
  // The label may have changed its length, so the layout is told to ask for the button's size
  // again.
  submit_->updateGeometry();
  submit_->update();
}

// Only a second call during a running request is turned away here. The form's completeness is
// checked through the enabled state of the button, so any other caller has to make sure
// registrationReady holds first.
void RegistrationScreen::submitForm() {
  if (busy_) return;
  // The body is fixed before sending, and the same copy is stored on success. Edits made while
  // waiting therefore do not end up in the stored form.
  const json::object body = registrationBody(form_, prefs_->device(), assist_);
  busy_ = true;
  error_.clear();
  refresh_();
  QPointer<RegistrationScreen> self = this;
  // The stored form and name are kept even when the page is gone by the time the answer comes.
  const std::shared_ptr<OnlinePrefs> prefs = prefs_;
  // Copied out of the page, because the answer handler needs them without relying on `this`.
  const bool reg = round_.reg;
  const UtcTime start = round_.start;
  auto store = [prefs](const json::object& sent) {
    prefs->setRegistration(storedRegistration(sent));
    // The name in the body has already fallen back to the real name if no leader name was given,
    // so that is what gets saved as the player's name.
    const json::value* name = sent.if_contains("name");
    if (name && name->is_string()) prefs->setName(qtext(std::string_view(name->get_string())));
  };
  auto fail = [self](const QString& message) {
    if (self) self->fail_(message);
  };
  if (assist_) {
    onAnswer(
        api_.assist(body),
        [self, store, body](AssistResult r) {
          // Storing comes before the check of the page. The assist code is not part of what is
          // kept, but the rest is, so a later sign-up can open with the summary.
          store(body);
          if (self) self->succeed_(r.token, r.recovery, assistDialog(r.leader, r.countryAr));
        },
        fail);
    return;
  }
  onAnswer(
      api_.registerAccount(body),
      [self, store, body, reg, start](RegisterResult r) {
        store(body);
        // The time is taken when the answer arrives, not when the request was sent, so the
        // remaining time in the dialog is current.
        if (self) self->succeed_(r.token, r.recovery, signUpDialog(reg, start, onlineNow()));
      },
      fail);
}

// Ends the waiting state and shows the dialog; the page itself closes only from the dialog's
// callback. The recovery value is just passed on to the dialog and not kept here.
void RegistrationScreen::succeed_(const QString& token, const std::optional<QString>& recovery,
                                  const SuccessDialog& dialog) {
  busy_ = false;
  refresh_();
  haptic(Haptic::heavy);
  QPointer<RegistrationScreen> self = this;
  showSuccessDialog(this, dialog, recovery, [self, token] {
    if (!self) return;
    // Must be set before the pop, because the destructor hands token_ to the opener.
    self->token_ = token;
    if (PageStack* stack = PageStack::of(self)) {
      // Pops only while this page is on top; otherwise the pop would close some other page lying
      // above it.
      if (stack->top() == self) stack->pop();
    }
  });
}

// form_ is left untouched, so the player can correct it or send it again. The message stays until
// the next submitForm clears it.
void RegistrationScreen::fail_(const QString& message) {
  busy_ = false;
  error_ = message;
  refresh_();
}

}  // namespace dravik
