/*
 * Turns world values into the Qt texts, treaty draft and small widgets that the sheet's code puts
 * together. The text helpers read the game state on every call and keep nothing. The widget
 * helpers hand on the parent they are given, and build object names from the caller's key, so two
 * groups under one parent need different keys.
 */
#pragma once
// What the bases sheet's files share: the place names, the treaty a base asks for, and the pieces its
// cards and dialogs are built from.

#include <QLabel>
#include <QString>
#include <QWidget>

#include <vector>

#include "core/qt_text.h"
#include "core/theme/color_mix.h"
#include "features/navy_air/bases_sheet.h"
#include "ui/chip_wrap.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/war/deploy_system.h"
#include "model/game_state.h"

namespace dravik {

inline constexpr int kBasesTreatyYears = 30;
inline constexpr double kBasesMapZoom = 4;

// Gives a null QString for an index outside the atlas. The sign is tested before the cast, since
// -1 as size_t would become a huge number.
inline QString basesProvinceName(const GameState& s, int province) {
  if (province < 0 || static_cast<std::size_t>(province) >= s.atlasRef().provinces.size()) return {};
  return qtext(s.atlasRef().provinces[static_cast<std::size_t>(province)].nameAr);
}

inline QString basesKindName(BaseKind kind) {
  return qtext(DeploySystem::baseLabel(kind));
}

inline TreatyDraft basesDraft(TreatyType type, double fee) {
  TreatyDraft draft{.type = type, .years = kBasesTreatyYears, .terms = {}};
  draft.terms["feePerDay"] = fee;
  return draft;
}

inline QWidget* basesChips(const std::vector<BaseChip>& chips, const QString& key, QWidget* parent) {
  auto* wrap = new ChipWrap(6, parent);
  wrap->setObjectName(key + QStringLiteral("-chips"));
  int i = 0;
  for (const BaseChip& c : chips) {
    // Numbered names follow the vector: key "b7" with two chips gives b7-chip-0 and b7-chip-1.
    auto* chip = new EffectChip(c.text, false, !c.red, wrap);
    chip->setObjectName(key + QStringLiteral("-chip-") + QString::number(i++));
    chip->setAccessibleName(c.text);
  }
  return wrap;
}

/// A card's box: a coloured border around a column.
inline QWidget* basesCard(QWidget* body, unsigned int border, QWidget* parent) {
  return new GlassPanel(body, {.padding = 12, .border = argb(border)}, parent);
}

inline QLabel* basesDialogTitle(const QString& text, const QString& name, QWidget* box) {
  QLabel* title = plainLabel(text, 17, 900, Qt::white, box);
  title->setObjectName(name);
  title->setWordWrap(true);
  return title;
}

}  // namespace dravik
