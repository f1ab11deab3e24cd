#pragma once
// A DialogService that opens nothing: each question takes the next scripted
// answer and is kept by its title, so a test can drive a panel's dialogs.

#include <gtest/gtest.h>

#include <QVariant>

#include <deque>
#include <utility>
#include <vector>

#include "ui/dialog_service.h"

namespace dravik::test {

class ScriptedDialogs final : public DialogService {
 public:
  ScriptedDialogs() { DialogService::install(this); }
  ~ScriptedDialogs() override {
    DialogService::install(nullptr);
    EXPECT_TRUE(answers.empty()) << "answers left unasked";
  }

  /// The answers in order: a bool for a confirmation, an integer for a count or a choice, invalid for none.
  std::deque<QVariant> answers;
  QStringList asked;                 // the titles, in order
  std::vector<ConfirmAsk> confirms;  // each confirmation as asked
  QStringList choiceTexts;           // each choice's explanation, in order

  void confirm(QWidget*, const ConfirmAsk& ask, std::function<void(bool)> done) override {
    confirms.push_back(ask);
    const QVariant a = next(ask.title);
    if (done) done(a.isValid() && a.toBool());
  }
  void confirmTyped(QWidget*, const QStringList&, const QString& title, std::function<void(bool)> done,
                    const QString&) override {
    const QVariant a = next(title);
    if (done) done(a.isValid() && a.toBool());
  }
  void askCount(QWidget*, const QString& title, qint64, qint64,
                std::function<void(std::optional<qint64>)> done) override {
    const QVariant a = next(title);
    if (done) done(a.isValid() ? std::optional<qint64>(a.toLongLong()) : std::nullopt);
  }
  void choose(QWidget*, const QString& title, const QStringList&,
              std::function<void(std::optional<int>)> done, const QString& text) override {
    choiceTexts << text;
    const QVariant a = next(title);
    if (done) done(a.isValid() ? std::optional<int>(a.toInt()) : std::nullopt);
  }

 private:
  QVariant next(const QString& title) {
    asked << title;
    if (answers.empty()) {
      ADD_FAILURE() << "no answer scripted for " << title.toStdString();
      return {};
    }
    QVariant a = std::move(answers.front());
    answers.pop_front();
    return a;
  }
};

}  // namespace dravik::test
