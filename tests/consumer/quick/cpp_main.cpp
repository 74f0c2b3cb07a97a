// The item from C++, as find_package(Vitrel COMPONENTS Quick) gives it.

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <cstdio>

#include <vitrel/host/quick/vitrel_quick_button.h>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QQuickWindow window;
  window.resize(200, 80);
  auto* button = new vitrel::quick::VitrelQuickButton(window.contentItem());
  button->setButtonStyle(vitrel::quick::VitrelQuickButton::Crystal);
  button->setText("&OK");
  button->setSize(button->implicitWidth() > 0 ? QSizeF(button->implicitWidth(), button->implicitHeight()) : QSizeF(80, 30));
  int clicks = 0;
  QObject::connect(button, &vitrel::quick::VitrelQuickButton::clicked, [&] { ++clicks; });
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  button->click();
  std::printf("quick C++ consumer: caption '%s', %d click, frame %dx%d\n", qPrintable(button->caption()), clicks,
              button->frame().width(), button->frame().height());
  return clicks == 1 && button->caption() == "OK" && !button->frame().isNull() ? 0 : 1;
}
