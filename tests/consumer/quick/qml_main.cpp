// A QML application that imports Vitrel as any QML module, links nothing
// of Vitrel, and drives every style: each button clicked by the pointer and
// by Enter, each drawn (its face differs from the window around it).

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cstdio>

// The item named `name` in the scene under `item`.
static QQuickItem* Find(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = Find(child, name); found != nullptr) return found;
  }
  return nullptr;
}

static const char kQml[] = R"(
import QtQuick
import Vitrel

Window {
    width: 560; height: 80; visible: true; color: "#203040"
    property int clicks: 0
    Row {
        x: 10; y: 10; spacing: 10
        Repeater {
            model: [VitrelButton.XP_Button, VitrelButton.XP_ToolBarButton, VitrelButton.Crystal, VitrelButton.IceBlock]
            VitrelButton {
                objectName: "button" + index
                width: 120; height: 40
                style: modelData
                text: "&Save"
                checkable: true
                onClicked: clicks++
            }
        }
    }
}
)";

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QQmlApplicationEngine engine;
  engine.loadData(kQml);
  if (engine.rootObjects().isEmpty()) {
    std::fprintf(stderr, "quick consumer: the QML did not load\n");
    return 1;
  }
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
  if (window == nullptr || !QTest::qWaitForWindowExposed(window)) {
    std::fprintf(stderr, "quick consumer: no window shown\n");
    return 1;
  }
  const QImage shot = window->grabWindow();
  for (int i = 0; i < 4; ++i) {
    QQuickItem* button = Find(window->contentItem(), QString("button%1").arg(i));
    if (button == nullptr) {
      std::fprintf(stderr, "quick consumer: no button %d\n", i);
      return 1;
    }
    const QPointF centre = button->mapToScene(QPointF(60, 20));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    button->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Return);
    // The toolbar style's face is its container's colour at rest: its
    // caption still shows.
    int drawn = 0;
    const QRect rect = button->mapRectToScene(QRectF(0, 0, 120, 40)).toRect();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = rect.left(); x <= rect.right(); ++x) drawn += shot.pixelColor(x, y) != QColor("#203040") ? 1 : 0;
    }
    if (drawn < 40) {
      std::fprintf(stderr, "quick consumer: button %d drew nothing\n", i);
      return 1;
    }
    if (button->property("checked").toBool()) {
      std::fprintf(stderr, "quick consumer: button %d is checked after two clicks\n", i);
      return 1;
    }
  }
  const int clicks = window->property("clicks").toInt();
  std::printf("quick consumer: %d clicks on 4 styles\n", clicks);
  return clicks == 8 ? 0 : 1;
}
