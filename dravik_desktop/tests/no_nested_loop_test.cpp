// Dialogs and sheets answer by callback: no client code may block in a nested
// event loop (a modal exec or a local QEventLoop) while the game runs on.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(NoNestedLoopTest, NoClientCodeRunsANestedEventLoop) {
  const QString root = QStringLiteral(DRAVIK_CLIENT_SOURCE_DIR);
  const QRegularExpression nested(QStringLiteral(R"(\bQEventLoop\b|\bexec\s*\(\s*\)|processEvents\s*\()"));
  int files = 0;
  QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = path.mid(root.size() + 1);
    // The tests and the real-window smoke test drive the loop by hand; main runs the one application loop.
    if (relative.startsWith(QLatin1String("tests/")) || relative.startsWith(QLatin1String("smoke/")) ||
        relative == QLatin1String("main.cpp"))
      continue;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    ++files;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
      EXPECT_FALSE(nested.match(lines[i]).hasMatch()) << relative.toStdString() << ":" << i + 1;
  }
  EXPECT_GT(files, 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
