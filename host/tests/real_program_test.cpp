// The built program itself, as a player starts it: on an X server (xvfb-run) its window is where and as big
// as it should be at each pixel ratio, carries the title and the icon, and closing it the way a window
// manager does (WM_DELETE_WINDOW) ends the process with 0; without any display it ends with 1 and one line.
//   real_program_tests <path of dravik>     (DRAVIK_HOST_SHOTS=<folder> also saves the window as PNG)
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

QString gProgram;

// A property of `window` as its raw bytes; empty when it is not set.
QByteArray _property(xcb_connection_t* x, xcb_window_t window, xcb_atom_t name) {
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(x, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(x, cookie, nullptr), &std::free);
  if (!reply) return {};
  const int bytes = xcb_get_property_value_length(reply.get());
  return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), bytes);
}

xcb_atom_t _atom(xcb_connection_t* x, const char* name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name),
                            nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

struct Display {
  xcb_connection_t* x = nullptr;
  xcb_window_t root = 0;

  Display() {
    int screenIndex = 0;
    x = xcb_connect(nullptr, &screenIndex);
    if (xcb_connection_has_error(x)) return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screenIndex; ++i) xcb_screen_next(&it);
    root = it.data->root;
  }
  ~Display() { xcb_disconnect(x); }
  bool ok() const { return root != 0; }

  // The mapped top-level window of the process `pid`, if there is one yet.
  std::optional<xcb_window_t> windowOf(qint64 pid) const {
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr), &std::free);
    if (!tree) return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const xcb_atom_t pidAtom = _atom(x, "_NET_WM_PID");
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      const QByteArray owner = _property(x, children[i], pidAtom);
      uint32_t ownerPid = 0;
      if (owner.size() != 4) continue;
      std::memcpy(&ownerPid, owner.constData(), 4);
      if (ownerPid != pid) continue;
      std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
          xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, children[i]), nullptr), &std::free);
      if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) return children[i];
    }
    return std::nullopt;
  }

  QRect geometry(xcb_window_t window) const {
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
        xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr), &std::free);
    return g ? QRect(g->x, g->y, g->width, g->height) : QRect();
  }

  // The window's pixels as the X server holds them (24-bit depth, 32 bits a pixel).
  QImage image(xcb_window_t window) const {
    const QRect g = geometry(window);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(
            x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, g.width(), g.height(), ~0u),
            nullptr),
        &std::free);
    if (!reply || xcb_get_image_data_length(reply.get()) < g.width() * g.height() * 4) return {};
    return QImage(xcb_get_image_data(reply.get()), g.width(), g.height(), QImage::Format_RGB32).copy();
  }

  // What a window manager's close button sends.
  void askToClose(xcb_window_t window) const {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = _atom(x, "WM_PROTOCOLS");
    event.data.data32[0] = _atom(x, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(x);
  }
};

// The program with a home of its own, so the player's profile is never touched.
QProcessEnvironment _environment(const QTemporaryDir& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
  env.insert(QStringLiteral("DRAVIK_TESTING"), QStringLiteral("1"));  // silent audio
  return env;
}

TEST(RealProgramTest, ItsWindowOpensAtTheScreensRatioAndClosingItEndsWithZero) {
  struct Case {
    const char* scale;
    QRect geometry;  // X pixels
    QSize minimum;
  };
  const Case cases[] = {
      {"1", {60, 40, 1280, 800}, {480, 640}},
      {"1.5", {90, 60, 1920, 1200}, {720, 960}},
  };
  Display display;
  ASSERT_TRUE(display.ok()) << "no X server: run this under xvfb-run";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    QTemporaryDir home;
    QProcessEnvironment env = _environment(home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(c.scale));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    program.start(gProgram, {QStringLiteral("--a"), QString::fromUtf8("قائد")});
    ASSERT_TRUE(program.waitForStarted(10000));

    std::optional<xcb_window_t> window;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(window = display.windowOf(program.processId())) && std::chrono::steady_clock::now() < deadline &&
           program.state() == QProcess::Running) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(window) << "the program showed no window";

    EXPECT_EQ(display.geometry(*window), c.geometry);
    EXPECT_EQ(QString::fromUtf8(_property(display.x, *window, _atom(display.x, "_NET_WM_NAME"))),
              QString::fromUtf8("زنتار"));
    // WM_NORMAL_HINTS: flags, x, y, width, height, then the minimum width and height.
    const QByteArray hints = _property(display.x, *window, XCB_ATOM_WM_NORMAL_HINTS);
    ASSERT_GE(hints.size(), 7 * 4);
    int32_t words[7];
    std::memcpy(words, hints.constData(), sizeof words);
    EXPECT_TRUE(words[0] & 16) << "no minimum size";  // PMinSize
    EXPECT_EQ(QSize(words[5], words[6]), c.minimum);
    // _NET_WM_ICON: width, height, then the pixels, for each size.
    const QByteArray icon = _property(display.x, *window, _atom(display.x, "_NET_WM_ICON"));
    ASSERT_GE(icon.size(), 3 * 4) << "no window icon";

    // Once painted, the window shows the menu, not an empty surface.
    QImage shown;
    const auto paintDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      shown = display.image(*window);
      QSet<QRgb> colours;
      for (int y = 0; y < shown.height() && colours.size() < 50; y += 7) {
        for (int x = 0; x < shown.width() && colours.size() < 50; x += 7) colours.insert(shown.pixel(x, y));
      }
      if (colours.size() >= 50 || std::chrono::steady_clock::now() > paintDeadline) {
        EXPECT_GE(colours.size(), 50) << "the window stayed nearly blank";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const QString shots = qEnvironmentVariable("DRAVIK_HOST_SHOTS");
    if (!shots.isEmpty())
      shown.save(shots + QStringLiteral("/program-scale-%1.png").arg(QString::fromLatin1(c.scale)));

    display.askToClose(*window);
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program kept running after its window was closed";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
  }
}

TEST(RealProgramTest, WithoutADisplayItEndsWithOneAndOneLine) {
  QTemporaryDir home;
  QProcessEnvironment env = _environment(home);
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    env.remove(QString::fromLatin1(name));
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(gProgram, {});
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 1);
  EXPECT_EQ(
      program.readAllStandardError().toStdString(),
      "dravik: no display; start it under xvfb-run (xvfb-run -a scripts/run) or on a desktop session\n");
  EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: real_program_tests <path of dravik>\n");
    return 2;
  }
  gProgram = QString::fromLocal8Bit(argv[1]);
  return RUN_ALL_TESTS();
}
