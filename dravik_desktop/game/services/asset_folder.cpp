/*
 * Lets an environment variable override the folder compiled into the program; an empty variable
 * counts as unset.
 */
#include "game/services/asset_folder.h"

#include <QtGlobal>

namespace dravik {

QString assetFolder() {
  const QString fromEnv = qEnvironmentVariable("DRAVIK_ASSETS");
  if (!fromEnv.isEmpty()) return fromEnv;
  return QStringLiteral(DRAVIK_ASSET_FOLDER);
}

}  // namespace dravik
