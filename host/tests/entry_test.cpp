// The client's entry point as the host calls it, in this process and offscreen: the arguments the game
// gets, the window it opens at the screen's pixel ratio (QT_SCALE_FACTOR, set per CTest run), and the exit
// code once that window is closed. Each case runs the entry in a process of its own (forked before any Qt
// object exists), as the host does once per process, and reports what it saw through a pipe.
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/app_arguments.h"
#include "desktop/desktop_frame.h"
#include "main.h"

namespace dravik {
namespace {

// What the running program showed, read from inside its event loop just before its window is closed.
struct Seen {
  bool window = false;
  std::vector<std::string> arguments;
  QString title;
  QPoint origin;   // of the frame, as a window manager places it
  QRect geometry;  // of the inside
  qreal ratio = 0;
  QSize grabbed;
  QSize shrunkTo;
  bool iconNull = true;
  bool rootFills = false;
  bool rootFocused = false;
  QString name, version, settingsFile;
};
Seen gSeen;

DesktopFrame* _shownFrame() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* frame = qobject_cast<DesktopFrame*>(w);
    if (frame && frame->isVisible()) return frame;
  }
  return nullptr;
}

// Waits in the program's loop for its window to be shown and active, notes what it shows, then closes it
// as a player would; the entry must then return on its own.
void _inspectThenClose() {
  auto* poll = new QTimer(qApp);
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(poll, &QTimer::timeout, qApp, [poll, clock] {
    DesktopFrame* frame = _shownFrame();
    const bool ready =
        frame && frame->isActiveWindow() && frame->windowHandle() && frame->windowHandle()->isExposed();
    if (!ready && clock->elapsed() < 10000) return;
    poll->stop();
    delete clock;
    gSeen.arguments = appArguments();
    gSeen.name = QCoreApplication::applicationName();
    gSeen.version = QCoreApplication::applicationVersion();
    gSeen.settingsFile = QSettings().fileName();
    if (!frame) return QCoreApplication::exit(7);  // no window: the case fails on the exit code
    gSeen.window = true;
    gSeen.title = frame->windowTitle();
    gSeen.origin = frame->frameGeometry().topLeft();
    gSeen.geometry = frame->windowHandle()->geometry();
    gSeen.ratio = frame->windowHandle()->devicePixelRatio();
    gSeen.grabbed = frame->grab().size();
    gSeen.iconNull = frame->windowIcon().isNull();
    gSeen.rootFills = frame->child()->geometry() == frame->rect();
    gSeen.rootFocused = QApplication::focusWidget() == frame->child();
    frame->resize(10, 10);
    gSeen.shrunkTo = frame->size();
    frame->close();
  });
  poll->start(10);
}

void _whenAnApplicationIsMade() {
  QMetaObject::invokeMethod(qApp, &_inspectThenClose, Qt::QueuedConnection);
}
Q_COREAPP_STARTUP_FUNCTION(_whenAnApplicationIsMade)

QJsonObject _toJson(const Seen& seen, int code) {
  QJsonArray arguments;
  for (const std::string& a : seen.arguments)
    arguments.append(QString::fromLatin1(QByteArray::fromStdString(a).toHex()));
  const auto rect = [](QRect r) { return QJsonArray{r.x(), r.y(), r.width(), r.height()}; };
  const auto size = [](QSize z) { return QJsonArray{z.width(), z.height()}; };
  return {{"code", code},
          {"window", seen.window},
          {"arguments", arguments},
          {"title", seen.title},
          {"origin", QJsonArray{seen.origin.x(), seen.origin.y()}},
          {"geometry", rect(seen.geometry)},
          {"ratio", seen.ratio},
          {"grabbed", size(seen.grabbed)},
          {"shrunkTo", size(seen.shrunkTo)},
          {"iconNull", seen.iconNull},
          {"rootFills", seen.rootFills},
          {"rootFocused", seen.rootFocused},
          {"name", seen.name},
          {"version", seen.version},
          {"settingsFile", seen.settingsFile}};
}

struct EntryRun {
  int code = -1;
  Seen seen;
};

EntryRun _fromJson(const QJsonObject& o) {
  EntryRun run;
  run.code = o.value("code").toInt(-1);
  Seen& s = run.seen;
  s.window = o.value("window").toBool();
  for (const QJsonValue& a : o.value("arguments").toArray())
    s.arguments.push_back(QByteArray::fromHex(a.toString().toLatin1()).toStdString());
  s.title = o.value("title").toString();
  const QJsonArray at = o.value("origin").toArray();
  s.origin = QPoint(at[0].toInt(), at[1].toInt());
  const QJsonArray g = o.value("geometry").toArray();
  s.geometry = QRect(g[0].toInt(), g[1].toInt(), g[2].toInt(), g[3].toInt());
  s.ratio = o.value("ratio").toDouble();
  const auto size = [&](const char* key) {
    const QJsonArray z = o.value(QLatin1String(key)).toArray();
    return QSize(z[0].toInt(), z[1].toInt());
  };
  s.grabbed = size("grabbed");
  s.shrunkTo = size("shrunkTo");
  s.iconNull = o.value("iconNull").toBool(true);
  s.rootFills = o.value("rootFills").toBool();
  s.rootFocused = o.value("rootFocused").toBool();
  s.name = o.value("name").toString();
  s.version = o.value("version").toString();
  s.settingsFile = o.value("settingsFile").toString();
  return run;
}

// Runs the entry with `arguments`, after a program path that is not the program's usual name, in a child
// process; what the child saw comes back through a pipe.
EntryRun _runEntryOnce(const std::vector<std::string>& arguments) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    std::vector<std::string> words = {"/opt/games/bin/dravik-launcher"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int code = dravik_app_main(static_cast<int>(words.size()), argv.data());
    const QByteArray report = QJsonDocument(_toJson(gSeen, code)).toJson(QJsonDocument::Compact);
    for (qsizetype written = 0; written < report.size();) {
      const ssize_t n =
          write(channel[1], report.constData() + written, static_cast<size_t>(report.size() - written));
      if (n <= 0) break;
      written += n;
    }
    close(channel[1]);
    _exit(0);
  }
  close(channel[1]);
  QByteArray report;
  char buffer[4096];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the program's process ended abnormally (status " << status << ")";
    return {};
  }
  return _fromJson(QJsonDocument::fromJson(report).object());
}

// One run for each list of arguments, shared by the cases that read it.
const EntryRun& _runEntry(const std::vector<std::string>& arguments) {
  static std::map<std::vector<std::string>, EntryRun> runs;
  auto found = runs.find(arguments);
  if (found == runs.end()) found = runs.emplace(arguments, _runEntryOnce(arguments)).first;
  return found->second;
}

// Unsets a variable for one case and puts it back afterwards.
class WithoutVariable {
 public:
  explicit WithoutVariable(const char* name) : name_(name), saved_(qgetenv(name)) { qunsetenv(name); }
  ~WithoutVariable() {
    if (!saved_.isNull()) qputenv(name_, saved_);
  }

 private:
  const char* name_;
  QByteArray saved_;
};

TEST(ProgramEntryTest, TheGameGetsTheArgumentsAfterTheProgramPathAsUtf8) {
  struct Case {
    const char* name;
    std::vector<std::string> given;
    std::vector<std::string> expected;
    bool platformFromArguments;
  };
  const std::string commander = "\xd9\x82\xd8\xa7\xd8\xa6\xd8\xaf";  // "قائد"
  const Case cases[] = {
      {"none", {}, {}, false},
      {"an option and an Arabic word keep their bytes", {"--a", commander}, {"--a", commander}, false},
      {"bytes that are not UTF-8 become the empty text", {"\xff\xfe"}, {""}, false},
      {"a broken argument leaves its neighbours alone", {"x", "\xc3", "y"}, {"x", "", "y"}, false},
      {"Qt's own platform option is Qt's, not the game's", {"-platform", "offscreen", "--a"}, {"--a"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Qt's option must be the only thing that names the platform, so the entry has to accept it as a display.
    std::optional<WithoutVariable> noPlatform;
    if (c.platformFromArguments) noPlatform.emplace("QT_QPA_PLATFORM");
    WithoutVariable noDisplay("DISPLAY");
    WithoutVariable noWayland("WAYLAND_DISPLAY");
    const EntryRun& run = _runEntry(c.given);
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.seen.window);
    EXPECT_EQ(run.seen.arguments, c.expected);
  }
}

TEST(ProgramEntryTest, TheWindowKeepsItsLogicalSizesAtTheScreensPixelRatio) {
  struct Expected {
    double scale;
    QPoint origin;  // device pixels
    QSize size;     // device pixels
    QSize minimum;  // device pixels
  };
  const Expected table[] = {
      {1.0, {60, 40}, {1280, 800}, {480, 640}},
      {1.5, {90, 60}, {1920, 1200}, {720, 960}},
  };
  const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
  const Expected* row = nullptr;
  for (const Expected& e : table) {
    if (qFuzzyCompare(e.scale, scale)) row = &e;
  }
  ASSERT_NE(row, nullptr) << "no expected sizes for QT_SCALE_FACTOR " << scale;

  const EntryRun& run = _runEntry({});
  const Seen& seen = run.seen;
  ASSERT_EQ(run.code, 0);
  ASSERT_TRUE(seen.window);
  EXPECT_EQ(seen.title, QString::fromUtf8("زنتار"));
  EXPECT_FALSE(seen.iconNull);
  EXPECT_DOUBLE_EQ(seen.ratio, row->scale);
  const auto device = [&seen](int logical) { return qRound(logical * seen.ratio); };
  EXPECT_EQ(QPoint(device(seen.origin.x()), device(seen.origin.y())), row->origin);
  EXPECT_EQ(QSize(device(seen.geometry.width()), device(seen.geometry.height())), row->size);
  // The window's pixels, as Qt renders them.
  EXPECT_EQ(seen.grabbed, row->size);
  // Made as small as it will go.
  EXPECT_EQ(QSize(device(seen.shrunkTo.width()), device(seen.shrunkTo.height())), row->minimum);
  EXPECT_TRUE(seen.rootFills);
  EXPECT_TRUE(seen.rootFocused);
}

TEST(ProgramEntryTest, TheProfileKeepsItsFileWhateverTheProgramIsCalled) {
  const EntryRun& run = _runEntry({});
  ASSERT_EQ(run.code, 0);
  EXPECT_EQ(run.seen.name, QStringLiteral("dravik"));
  EXPECT_EQ(run.seen.version, QStringLiteral("1.8.2+31"));
  EXPECT_EQ(run.seen.settingsFile,
            qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Unknown Organization/dravik.conf"));
}

}  // namespace
}  // namespace dravik

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The player's own profile and settings stay untouched.
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
  qputenv("DRAVIK_TESTING", "1");  // silent audio
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return RUN_ALL_TESTS();
}
