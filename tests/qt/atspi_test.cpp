// VitrelWidget as a screen reader sees it through AT-SPI: on an X server of
// the test's own and a session bus of its own (ctest runs it under
// dbus-run-session), a client on the accessibility bus finds a QPushButton
// and a VitrelWidget beside it, and the two must read alike: role, name,
// actions with their key bindings; the widget's Press action clicks it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "tests/qt/xvfb.h"
#include <vitrel/host/qt/vitrel_widget.h>

namespace {

// An object on the accessibility bus.
struct Node {
  QString service;
  QDBusObjectPath path;
};

struct Action {
  QString name, description, keyBinding;
};

}  // namespace

Q_DECLARE_METATYPE(Node)
Q_DECLARE_METATYPE(Action)

QDBusArgument& operator<<(QDBusArgument& out, const Node& node) {
  out.beginStructure();
  out << node.service << node.path;
  out.endStructure();
  return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, Node& node) {
  in.beginStructure();
  in >> node.service >> node.path;
  in.endStructure();
  return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const Action& action) {
  out.beginStructure();
  out << action.name << action.description << action.keyBinding;
  out.endStructure();
  return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, Action& action) {
  in.beginStructure();
  in >> action.name >> action.description >> action.keyBinding;
  in.endStructure();
  return in;
}

namespace vitrel::qt {
namespace {

// What a client reads of one accessible object.
struct Seen {
  QString role;
  QString name;
  QStringList actions;  // name and key binding of each
  friend bool operator==(const Seen&, const Seen&) = default;
};

std::string Describe(const Seen& seen) {
  return (seen.role + " '" + seen.name + "' [" + seen.actions.join(", ") + "]").toStdString();
}

// The client: blocking calls on the accessibility bus, on a thread of its
// own while the application's event loop answers them.
class Client {
 public:
  explicit Client(const QString& address) : mBus(QDBusConnection::connectToBus(address, "vitrel-atspi-client")) {}
  ~Client() { QDBusConnection::disconnectFromBus("vitrel-atspi-client"); }

  [[nodiscard]] bool IsConnected() const { return mBus.isConnected(); }

  QList<Node> Children(const Node& node) {
    QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(), "org.a11y.atspi.Accessible",
                                                       "GetChildren");
    const QDBusReply<QList<Node>> reply = mBus.call(call, QDBus::Block, 2000);
    return reply.isValid() ? reply.value() : QList<Node>{};
  }

  QString Name(const Node& node) {
    QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(),
                                                       "org.freedesktop.DBus.Properties", "Get");
    call << QString("org.a11y.atspi.Accessible") << QString("Name");
    const QDBusReply<QDBusVariant> reply = mBus.call(call, QDBus::Block, 2000);
    return reply.isValid() ? reply.value().variant().toString() : QString();
  }

  Seen Read(const Node& node) {
    Seen seen;
    seen.name = Name(node);
    QDBusMessage role = QDBusMessage::createMethodCall(node.service, node.path.path(), "org.a11y.atspi.Accessible",
                                                       "GetRoleName");
    const QDBusReply<QString> roleName = mBus.call(role, QDBus::Block, 2000);
    seen.role = roleName.isValid() ? roleName.value() : "?";
    QDBusMessage actions =
        QDBusMessage::createMethodCall(node.service, node.path.path(), "org.a11y.atspi.Action", "GetActions");
    const QDBusReply<QList<Action>> list = mBus.call(actions, QDBus::Block, 2000);
    if (list.isValid()) {
      for (const Action& action : list.value()) seen.actions << action.name + " " + action.keyBinding;
    }
    return seen;
  }

  bool DoAction(const Node& node, int index) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(node.service, node.path.path(), "org.a11y.atspi.Action", "DoAction");
    call << index;
    const QDBusReply<bool> reply = mBus.call(call, QDBus::Block, 2000);
    return reply.isValid() && reply.value();
  }

  // The objects named `name` under `root`, depth first.
  void Find(const Node& root, const QString& name, QList<Node>& found, int depth = 0) {
    if (depth > 8) return;
    for (const Node& child : Children(root)) {
      if (Name(child) == name) found << child;
      Find(child, name, found, depth + 1);
    }
  }

 private:
  QDBusConnection mBus;
};

// Runs `work` on a thread while the event loop runs, so that the
// application answers the client's calls.
void OffTheMainThread(const std::function<void()>& work) {
  QThread* thread = QThread::create(work);
  thread->start();
  while (!thread->wait(QDeadlineTimer(5))) QCoreApplication::processEvents();
  delete thread;
}

std::optional<QString> AccessibilityBus() {
  QDBusMessage call = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
  const QDBusReply<QString> reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
  if (!reply.isValid()) return std::nullopt;
  return reply.value();
}

TEST(AtSpiTest, ReadsAsAQPushButtonAndPressClicks) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no X server";
  const std::optional<QString> address = AccessibilityBus();
  if (!address.has_value()) GTEST_SKIP() << "no accessibility bus";
  qDBusRegisterMetaType<Node>();
  qDBusRegisterMetaType<QList<Node>>();
  qDBusRegisterMetaType<Action>();
  qDBusRegisterMetaType<QList<Action>>();

  QWidget window;
  window.resize(400, 200);
  auto* push = new QPushButton("&Save", &window);
  push->setGeometry(10, 10, 120, 40);
  auto* widget = new VitrelWidget(&window);
  widget->setText("&Save");
  widget->setGeometry(200, 10, 120, 40);
  auto* checkablePush = new QPushButton("&Bold", &window);
  checkablePush->setCheckable(true);
  checkablePush->setGeometry(10, 100, 120, 40);
  auto* checkableWidget = new VitrelWidget(&window);
  checkableWidget->setText("&Bold");
  checkableWidget->setCheckable(true);
  checkableWidget->setGeometry(200, 100, 120, 40);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  int clicks = 0;
  QObject::connect(widget, &QAbstractButton::clicked, [&clicks] { ++clicks; });

  std::map<QString, QList<Seen>> seen;
  bool pressed = false;
  QString failure;
  OffTheMainThread([&] {
    Client client(*address);
    if (!client.IsConnected()) {
      failure = "no connection to the accessibility bus";
      return;
    }
    const Node registry{"org.a11y.atspi.Registry", QDBusObjectPath("/org/a11y/atspi/accessible/root")};
    // The application registers with the bus as its bridge starts.
    for (int attempt = 0; attempt < 100; ++attempt) {
      for (const QString& name : {QString("Save"), QString("Bold")}) {
        QList<Node> found;
        for (const Node& application : client.Children(registry)) {
          if (client.Name(application) == QCoreApplication::applicationName()) client.Find(application, name, found);
        }
        seen[name].clear();
        for (const Node& node : found) seen[name] << client.Read(node);
        if (name == "Save" && found.size() == 2 && !pressed) {
          // The second in the window's order is the VitrelWidget.
          pressed = client.DoAction(found[1], 0);
        }
      }
      if (seen["Save"].size() == 2 && seen["Bold"].size() == 2) return;
      QThread::msleep(50);
    }
    failure = "the buttons never appeared on the accessibility bus";
  });
  ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
  for (const auto& [name, pair] : seen) {
    ASSERT_EQ(pair.size(), 2) << name.toStdString();
    EXPECT_EQ(Describe(pair[1]), Describe(pair[0])) << name.toStdString();
  }
  EXPECT_EQ(seen["Bold"][1].role, "check box");
  EXPECT_TRUE(pressed);
  for (int i = 0; i < 100 && clicks == 0; ++i) QTest::qWait(10);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vitrel::qt

int main(int argc, char** argv) {
  // An X server of the test's own, and the accessibility bridge on.
  vitrel::test::Xvfb server;
  if (!server.Display().empty()) {
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  } else {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
